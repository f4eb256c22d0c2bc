#pragma once

#include <QLabel>

// A label of simple HTML that wraps its text and whose links the keyboard reaches at once: when
// Tab brings the focus, its first link is marked (its last, with Shift+Tab), so the focus always
// shows; Tab goes on from link to link and then leaves. Return opens the marked link, reported
// by linkActivated like a click.
class THtmlLabel : public QLabel
{
    Q_OBJECT

public:
    explicit THtmlLabel(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
