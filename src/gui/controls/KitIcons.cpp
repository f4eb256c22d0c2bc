#include "gui/controls/KitIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

// The icons live in a static library, where nothing else would pull their resource in.
static void ensureKitIconsLoaded()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(controls_icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// The icons' outlines are drawn in a dark grey that a dark window would swallow; on a dark
// palette they take a light grey instead. Their accent colours read on either.
const QByteArray OutlineColour = QByteArrayLiteral("#4b5563");
const QByteArray OutlineOnDark = QByteArrayLiteral("#c9ced6");

bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QIcon recolouredIcon(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon(path);
    QByteArray svg = file.readAll();
    svg.replace(OutlineColour, OutlineOnDark);
    QSvgRenderer renderer(svg);
    QIcon icon;
    // Sharp at the sizes the kit shows (16 and 32) on ordinary and doubled pixel densities.
    for (const int side : {16, 32, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon kitIcon(const QString &name)
{
    ensureKitIconsLoaded();
    const QString path = QStringLiteral(":/controls/icons/%1.svg").arg(name);
    return paletteIsDark() ? recolouredIcon(path) : QIcon(path);
}
