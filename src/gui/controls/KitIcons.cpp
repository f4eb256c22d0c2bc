#include "gui/controls/KitIcons.h"

// The icons live in a static library, where nothing else would pull their resource in.
static void EnsureKitIconsLoaded()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(controls_icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

QIcon KitIcon(const QString &name)
{
    EnsureKitIconsLoaded();
    return QIcon(QStringLiteral(":/controls/icons/%1.svg").arg(name));
}
