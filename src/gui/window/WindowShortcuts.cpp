/*
 * Joins keys to buttons by clicking the button, so that a key takes the same path as the mouse.
 * Whether a pop-up is open is asked at each key press, not when the shortcut is made.
 */
#include "gui/window/WindowShortcuts.h"

#include "gui/controls/AniCallout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcut>
#include <QStringList>

QString tooltipWithKeys(const QString &action, const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        names.append(key.toString(QKeySequence::NativeText));
    // Both texts go in with one call, so a "%2" inside the action's name is not taken for a place
    // to fill.
    return QCoreApplication::translate("WindowShortcuts", "%1 (%2)")
        .arg(action, names.join(QCoreApplication::translate("WindowShortcuts", " or ")));
}

bool anyCalloutOpen(const QWidget *window)
{
    for (const TAniCallout *callout : window->findChildren<TAniCallout *>())
        if (callout->isVisible())
            return true;
    return false;
}

void connectButtonShortcut(QWidget *window, QAbstractButton *button, const QList<QKeySequence> &keys,
                           const QString &action)
{
    auto *shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    // The button is the connection's context: once it is destroyed, the keys do nothing.
    QObject::connect(shortcut, &QShortcut::activated, button, [window, button] {
        // The owner may be a part of the window: the pop-ups are the whole window's.
        if (!anyCalloutOpen(window->window()))
            button->click();
    });
    button->setToolTip(tooltipWithKeys(action, keys.mid(0, 1)));
}
