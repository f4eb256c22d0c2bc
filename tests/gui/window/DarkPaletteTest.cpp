#include "WizardWindow.h"
#include "common/TestRegistry.h"

#include <memory>

#include <QAbstractAnimation>
#include <QStyleFactory>

namespace {

double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// The contrast ratio of WCAG 2.1, from 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour in `area` of `image` that stands out most from `background`.
QColor strongestAgainst(const QImage &image, const QRect &area, const QColor &background)
{
    QColor strongest = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (contrast(colour, background) > contrast(strongest, background))
                strongest = colour;
        }
    return strongest;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Mid, QColor(0x5A, 0x5A, 0x5A));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Fusion with the given palette for as long as the object lives.
class ApplicationLook
{
public:
    explicit ApplicationLook(const QPalette &palette)
        : m_palette(QApplication::palette())
        , m_style(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(palette);
    }
    ~ApplicationLook()
    {
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }

private:
    QPalette m_palette;
    QString m_style;
};

} // namespace

// The window reads as well under a dark palette as under a light one, and whatever has the focus
// shows it clearly against its surroundings.
class DarkPaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void answersReadableAndFocusSeen_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void answersReadableAndFocusSeen()
    {
        QFETCH(bool, dark);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        ApplicationLook look(dark ? darkPalette() : fusion->standardPalette());
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        w.type(QStringLiteral("WWWW MMMM"));
        w.waitForAnimations();

        // The answer box: its typed text against its own surface.
        QPlainTextEdit *answer = w.ui().answerBox();
        const QImage box = answer->grab().toImage();
        const QColor surface = box.pixelColor(box.width() / 2, box.height() - 6);
        const QColor text = strongestAgainst(box, QRect(4, 2, box.width() / 2, 24), surface);
        QVERIFY2(contrast(text, surface) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(text.name(), surface.name())));
        if (dark)
            QVERIFY2(relativeLuminance(surface) < 0.2, qPrintable(surface.name()));

        // Its focus frame against the work area around it.
        QWidget *area = w.ui().workArea();
        const QImage around = area->grab().toImage();
        const QPoint boxOnArea = answer->mapTo(area, QPoint(0, answer->height() / 2));
        const QColor outside = around.pixelColor(boxOnArea.x() - 4, boxOnArea.y());
        const QColor frame = around.pixelColor(boxOnArea);
        QVERIFY2(contrast(frame, outside) >= 3.0, qPrintable(frame.name() + " by " + outside.name()));

        // The jump strip between Previous and Next, which shows the focus by its line.
        QWidget *strip = w.ui().questionJumpStrip();
        strip->setFocus(Qt::TabFocusReason);
        w.waitForAnimations();
        const QImage focused = strip->grab().toImage();
        const QColor stripSurface = focused.pixelColor(1, focused.height() / 2);
        const QColor line = strongestAgainst(focused, focused.rect(), stripSurface);
        QVERIFY2(contrast(line, stripSurface) >= 3.0, qPrintable(line.name() + " by " + stripSurface.name()));

        // Without the focus the answer box still stands out: its frame keeps 3:1 on the work area.
        const QImage unfocused = area->grab().toImage();
        const QColor plainFrame = unfocused.pixelColor(boxOnArea);
        QVERIFY2(contrast(plainFrame, outside) >= 3.0,
                 qPrintable(plainFrame.name() + " by " + outside.name()));
    }
};

PELKO_TEST(DarkPaletteTest)
#include "DarkPaletteTest.moc"
