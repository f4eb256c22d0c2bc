#include "gui/controls/KitIcons.h"
#include "common/TestRegistry.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {

// The lightness of the lightest grey (unsaturated, opaque) pixel of an icon: its outline.
int outlineLightness(const QIcon &icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    int lightest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 200 && colour.hslSaturation() < 60)
                lightest = std::max(lightest, colour.lightness());
        }
    return lightest;
}

} // namespace

// The kit's icons stand out from the window they are shown on, light or dark.
class KitIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void outlinesFollowThePalette()
    {
        const QPalette original = QApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        QApplication::setPalette(dark);
        const int onDark = outlineLightness(kitIcon(QStringLiteral("next")));
        QApplication::setPalette(original);
        const int onLight = outlineLightness(kitIcon(QStringLiteral("next")));
        QVERIFY2(onDark >= 180, qPrintable(QString::number(onDark)));
        QVERIFY2(onLight >= 0 && onLight <= 120, qPrintable(QString::number(onLight)));
    }
};

PELKO_TEST(KitIconsTest)
#include "KitIconsTest.moc"
