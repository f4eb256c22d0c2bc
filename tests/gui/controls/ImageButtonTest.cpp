/*
 * Checks how a TImageButton shares its area between a picture and a caption, and how it passes its
 * own state on to that picture. The layout tests build a bare button with a TImage child, set a
 * margin, an alignment or a size, then compare the caption margins and picture geometry that
 * result. The others cover mouse and keyboard clicks, dimming, the style name, and the real
 * buttons of a shown MainWindow. A function ending in _data fills the table from which the test of
 * the same name draws its rows.
 */
#include "gui/controls/ImageButton.h"
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "common/WindowProbe.h"
#include "gui/controls/Image.h"
#include "gui/controls/WidgetOpacity.h"
#include "gui/window/MainWindow.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

// QTest columns and QFETCH pass values through Qt's meta-type system, so the enum has to be known
// there before a table can hold it.
Q_DECLARE_METATYPE(TImageAlign)

class ImageButtonTest : public QObject
{
    Q_OBJECT

private slots:
    // The caption starts below the picture's height of 32 plus a gap of half the image margin, in
    // whole numbers: 14 gives 7, 5 gives 2 and 1 gives 0. The margin itself is not added in, so a
    // margin of 14 means a caption margin of 39, not 53.
    void captionIsPushedClearOfTheTopPicture_data()
    {
        QTest::addColumn<int>("imageMargin");
        QTest::addColumn<int>("captionTop");
        QTest::newRow("tool bar") << 14 << 32 + 7;
        QTest::newRow("navigation") << 10 << 32 + 5;
        QTest::newRow("default 5, gap 2") << 5 << 32 + 2;
        QTest::newRow("1, gap 0") << 1 << 32;
    }

    void captionIsPushedClearOfTheTopPicture()
    {
        QFETCH(int, imageMargin);
        QFETCH(int, captionTop);
        TImageButton button;
        button.resize(78, 81);
        // The button is the parent and so owns the image. The image must exist before
        // setImageMargin() here, as the checks follow at once with no show or polish in between.
        auto *image = new TImage(&button);
        button.setImageMargin(imageMargin);

        QCOMPARE(button.textMargins(), QMargins(0, captionTop, 0, 0));
        QCOMPARE(button.imageMargins(), QMargins(0, imageMargin, 0, 0));
        // The picture takes the button's full width of 78 but keeps its own height of 32, starting
        // at the image margin.
        QCOMPARE(image->geometry(), QRect(0, imageMargin, 78, 32));
    }

    void eachSideTakesItsOwnMargin_data()
    {
        QTest::addColumn<TImageAlign>("align");
        QTest::addColumn<QMargins>("textMargins");
        QTest::addColumn<QRect>("imageGeometry");
        // Button 100 x 80, picture 32 x 32, imageMargin 12 (gap 6).
        QTest::newRow("left") << TImageAlign::Left << QMargins(38, 0, 0, 0) << QRect(12, 0, 32, 80);
        // Counted from the far edge: 100 - 32 - 12 puts the picture at x = 56, and the caption
        // gives up 32 + 6 = 38 on that side.
        QTest::newRow("right") << TImageAlign::Right << QMargins(0, 0, 38, 0) << QRect(56, 0, 32, 80);
        // Likewise from the lower edge: 80 - 32 - 12 = 36.
        QTest::newRow("bottom") << TImageAlign::Bottom << QMargins(0, 0, 0, 38) << QRect(0, 36, 100, 32);
        // The caption keeps what the first layout (picture at the top) gave it.
        QTest::newRow("client") << TImageAlign::Client << QMargins(0, 38, 0, 0) << QRect(0, 0, 100, 80);
    }

    void eachSideTakesItsOwnMargin()
    {
        QFETCH(TImageAlign, align);
        QFETCH(QMargins, textMargins);
        QFETCH(QRect, imageGeometry);
        TImageButton button;
        button.resize(100, 80);
        auto *image = new TImage(&button);
        button.setImageMargin(12);
        // The margin was laid out for a picture at the top first. Changing the side must clear
        // that top margin again, or the left, right and bottom rows would show 38 in two places.
        button.setImageAlign(align);

        QCOMPARE(button.textMargins(), textMargins);
        QCOMPARE(image->geometry(), imageGeometry);
    }

    // Centring keeps the picture's own size and ignores the image margin: (100 - 20) / 2 = 40
    // across and (80 - 20) / 2 = 30 down. The caption margins stay as the previous layout left
    // them, which is why they are saved before the change.
    void centredPictureOnlyLosesItsMargins()
    {
        TImageButton button;
        button.resize(100, 80);
        auto *image = new TImage(&button);
        button.setImageMargin(14);
        const QMargins captionBefore = button.textMargins();
        image->resize(20, 20);
        button.setImageAlign(TImageAlign::Center);

        QCOMPARE(button.imageMargins(), QMargins());
        QCOMPARE(button.textMargins(), captionBefore);
        QCOMPARE(image->geometry(), QRect(40, 30, 20, 20));
    }

    void pictureFollowsTheButtonsSize()
    {
        TImageButton button;
        button.resize(78, 81);
        auto *image = new TImage(&button);
        button.setImageMargin(14);
        // A hidden widget hears of its new size only when shown.
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.resize(61, 73);
        // Only the width follows, from 78 to 61; the height of 32 and the top margin of 14 stay.
        QCOMPARE(image->geometry(), QRect(0, 14, 61, 32));
    }

    void pictureAddedLaterIsLaidOutWhenPolished()
    {
        TImageButton button;
        button.resize(78, 73);
        // With no picture yet there is nothing to lay out, so this margin has to be remembered
        // until polishing, when the image is found.
        button.setImageMargin(10);
        auto *image = new TImage(&button);
        button.ensurePolished();
        QCOMPARE(image->geometry(), QRect(0, 10, 78, 32));
        QCOMPARE(button.textMargins().top(), 37);
    }

    // Without a picture the image margin must not push the caption down, whatever its value.
    void buttonWithoutPictureKeepsItsCaptionArea()
    {
        TImageButton button;
        button.resize(78, 81);
        button.setImageMargin(14);
        QVERIFY(!button.firstImage());
        QCOMPARE(button.textMargins(), QMargins());
    }

    void clicksOnThePictureReachTheButton()
    {
        TImageButton button;
        button.resize(78, 81);
        auto *image = new TImage(&button);
        button.setImageMargin(14);
        QVERIFY(image->testAttribute(Qt::WA_TransparentForMouseEvents));
        // childAt() passes over children that are transparent for mouse events, so a null result
        // means that the button itself gets the click at the picture's centre.
        QCOMPARE(button.childAt(image->geometry().center()), nullptr);
    }

    void disablingDimsEveryPictureAndEnablingRestoresThem()
    {
        TImageButton button;
        auto *first = new TImage(&button);
        auto *second = new TImage(&button);
        // A starting value other than 1.0 shows that dimming sets the opacity to 0.5 outright and
        // does not scale it, which would give 0.15. Enabling then sets 1.0; the earlier 0.3 is not
        // brought back.
        setWidgetOpacity(second, 0.3);

        button.setEnabled(false);
        QCOMPARE(widgetOpacity(first), 0.5);
        QCOMPARE(widgetOpacity(second), 0.5);

        button.setEnabled(true);
        QCOMPARE(widgetOpacity(first), 1.0);
        QCOMPARE(widgetOpacity(second), 1.0);
    }

    void keyboardActivatesTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    void keyboardActivatesTheButton()
    {
        QFETCH(int, key);
        TImageButton button;
        button.setText(QStringLiteral("Next"));
        QVERIFY(button.focusPolicy() & Qt::TabFocus);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::keyClick(&button, Qt::Key(key));
        // Waits up to five seconds, so a click that is delivered later through the event loop
        // counts too.
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
    }

    void windowButtonsCarryTheirPictures()
    {
        // Declared before the window so that it is destroyed after it. The configuration is
        // written before the window is constructed on that directory.
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\nproject_extension=abc\n");
        MainWindow form(edition.baseDir(), std::make_unique<ScriptedDialogs>());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        struct Expected {
            QAbstractButton *button;
            QSize size;
            int imageMargin;
        };
        const QList<Expected> buttons{
            {WindowProbe(form).newProjectButton(), {78, 81}, 14},
            {WindowProbe(form).openProjectButton(), {78, 81}, 14},
            {WindowProbe(form).saveProjectButton(), {78, 81}, 14},
            {WindowProbe(form).buildButton(), {78, 81}, 14},
            {WindowProbe(form).supportButton(), {78, 81}, 14},
            {WindowProbe(form).faqButton(), {78, 81}, 14},
            {WindowProbe(form).tutorialsButton(), {78, 81}, 14},
            {WindowProbe(form).previousButton(), {78, 73}, 10},
            {WindowProbe(form).nextButton(), {78, 73}, 10},
        };
        for (const Expected &expected : buttons) {
            // The probe returns plain QAbstractButton pointers. The cast gives null for another
            // kind of button, and the check below then names the culprit.
            auto *button = qobject_cast<TImageButton *>(expected.button);
            QVERIFY2(button, qPrintable(expected.button->objectName()));
            QCOMPARE(button->size(), expected.size);
            QCOMPARE(button->imageMargin(), expected.imageMargin);
            QCOMPARE(button->styleLookup(), QStringLiteral("toolbutton"));
            QVERIFY2(button->firstImage() && !button->firstImage()->picture().isNull(),
                     qPrintable(button->objectName()));
            QCOMPARE(button->firstImage()->geometry(),
                     QRect(0, expected.imageMargin, expected.size.width(), 32));
        }
        // The icon the window exposes by name must be the very object the button finds as its
        // first image, not a second picture with the same look.
        QCOMPARE(WindowProbe(form).saveProjectIcon(),
                 qobject_cast<TImageButton *>(WindowProbe(form).saveProjectButton())->firstImage());
        QCOMPARE(WindowProbe(form).buildIcon(),
                 qobject_cast<TImageButton *>(WindowProbe(form).buildButton())->firstImage());
        // Build starts disabled, its picture dimmed.
        QCOMPARE(widgetOpacity(WindowProbe(form).buildIcon()), 0.5);
    }

    void styleLookupFallsBackToTheDefaultLook()
    {
        TImageButton button;
        QCOMPARE(button.property("StyleLookup").toString(), QStringLiteral("Buttonstyle"));
        button.setStyleLookup(QStringLiteral("toolbutton"));
        QCOMPARE(button.property("StyleLookup").toString(), QStringLiteral("toolbutton"));
        // A null name does not leave the lookup empty: it brings back the name a new button starts
        // with.
        button.setStyleLookup(QString());
        QCOMPARE(button.property("StyleLookup").toString(), QStringLiteral("Buttonstyle"));
    }
};

// The .moc include below is needed because a Q_OBJECT class declared in a .cpp file has its
// meta-object code there.
PELKO_TEST(ImageButtonTest)
#include "ImageButtonTest.moc"
