#pragma once

#include <QToolButton>

// A small flat button with the kit's cross, for closing a pop-up panel: tinted under the pointer,
// ringed while it has the focus, and named "Close" for screen readers. It draws the same with or
// without a desktop theme or a style sheet around it.
class TCloseButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TCloseButton(QWidget *parent = nullptr);
};
