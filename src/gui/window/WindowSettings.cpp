/*
 * Opens the same per-user store at each call.
 */
#include "gui/window/WindowSettings.h"

QSettings windowSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Pelko"), QStringLiteral("window"));
}
