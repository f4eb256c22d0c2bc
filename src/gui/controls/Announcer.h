#pragma once

#include <QWidget>

// Says a text to screen readers without showing it: a widget of no size that assistive tools
// meet as a notification, named by what it says. Each announce() shows it anew, which is what a
// screen reader speaks a notification on.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};
