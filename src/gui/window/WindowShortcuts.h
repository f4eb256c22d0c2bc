#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

// Keyboard shortcuts of the main window's buttons.

// "Action (Ctrl+N or Alt+Right)": the keys in the platform's own spelling.
QString tooltipWithKeys(const QString &action, const QList<QKeySequence> &keys);

// True while one of the window's pop-up panels is open: it locks the window behind it, so the
// window's shortcuts wait until it is closed.
bool anyCalloutOpen(const QWidget *window);

// Makes `keys` (anywhere in the window of `window`, which owns the shortcut) press `button`, except while a
// pop-up panel is open; a disabled button ignores them. The tooltip names the action and the first of `keys`.
void connectButtonShortcut(QWidget *window, QAbstractButton *button, const QList<QKeySequence> &keys,
                           const QString &action);
