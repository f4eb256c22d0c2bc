/*
 * Flies a rectangle from one area of a window to another and checks its place and opacity at the
 * start, between the phases and at the end. Both directions share the start and the end but differ
 * in the middle: animateIn brightens while it moves, animateOut brightens in place, pauses and
 * then moves. Phase times are stretched or shortened in each test so that a state can be seen
 * while it lasts. The last tests check how the main window sets the rectangle up, and in whose
 * coordinates areas are measured.
 */
#include "gui/controls/AniRectangle.h"
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "common/WindowProbe.h"
#include "gui/controls/WidgetOpacity.h"
#include "gui/window/MainWindow.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFrame>
#include <QTest>

namespace {

// A window with two areas to fly between, shown so that animations run.
struct Stage {
    Stage()
    {
        // The window and both areas have the sizes that windowFliesFromTheNewButtonOntoTheWorkArea
        // finds in the real window: 81 for the top strip and 464 below it make 545.
        window.resize(615, 545);
        start = new QWidget(&window);
        start->setGeometry(8, 0, 78, 81);
        stop = new QWidget(&window);
        stop->setGeometry(0, 81, 615, 464);
        // Made after both areas, so it is stacked above them while it flies.
        rectangle = new TAniRectangle(&window);
        rectangle->setGeometry(0, 0, 50, 50);
        rectangle->setStartOpacity(0.43);
        rectangle->setMidOpacity(0.8);
        rectangle->setFadeInTime(0.38);
        // This and the next two times differ from the defaults of 0.1, 0.1 and 0.2 seconds; the
        // opacities and the fade-in time are the same as the defaults.
        rectangle->setFadeOutDelay(0.05);
        rectangle->setFadeOutTime(0.2);
        rectangle->setShapeshiftTime(0.3);
        window.show();
    }
    QWidget window;
    QWidget *start;
    QWidget *stop;
    TAniRectangle *rectangle;
};

} // namespace

class AniRectangleTest : public QObject
{
    Q_OBJECT

private slots:
    void startsHiddenWithItsDefaults()
    {
        QWidget window;
        TAniRectangle rectangle(&window);
        // Showing a window also shows its children unless they were hidden explicitly, so the
        // rectangle must have hidden itself.
        window.show();
        QVERIFY(rectangle.isHidden());
        QVERIFY(rectangle.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(rectangle.startOpacity(), 0.43);
        QCOMPARE(rectangle.midOpacity(), 0.8);
        QCOMPARE(rectangle.fadeInTime(), 0.38);
        QCOMPARE(rectangle.fadeOutDelay(), 0.1);
        QCOMPARE(rectangle.fadeOutTime(), 0.1);
        QCOMPARE(rectangle.shapeshiftTime(), 0.2);
        QCOMPARE(rectangle.fillColor(), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(rectangle.strokeColor(), QColor(0xD3, 0xD3, 0xD3));
    }

    void flightStartsOverTheStartControlAndEndsInvisibleOverTheStopControl_data()
    {
        // Both directions must agree on where a flight starts and ends; the tests after this one
        // look at what lies between.
        QTest::addColumn<bool>("in");
        QTest::newRow("AnimateInControls") << true;
        QTest::newRow("AnimateOutControls") << false;
    }

    void flightStartsOverTheStartControlAndEndsInvisibleOverTheStopControl()
    {
        QFETCH(bool, in);
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        if (in)
            stage.rectangle->animateInControls(stage.start, stage.stop);
        else
            stage.rectangle->animateOutControls(stage.start, stage.stop);

        // Read before the event loop runs again: the call itself shows the rectangle, puts it on
        // the start area and gives it the start opacity.
        QVERIFY(stage.rectangle->isVisible());
        QCOMPARE(stage.rectangle->geometry(), QRect(8, 0, 78, 81));
        QCOMPARE(widgetOpacity(stage.rectangle), 0.43);

        QTRY_COMPARE_WITH_TIMEOUT(stage.rectangle->geometry(), QRect(0, 81, 615, 464), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.rectangle), 0.0, 10000);
        // The rectangle is not hidden after the flight, only at opacity 0. It then covers the
        // whole stop area, so it must go on letting the mouse through.
        QVERIFY(stage.rectangle->isVisible());
        QVERIFY(stage.rectangle->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void animateInBrightensWhileMovingThenFades()
    {
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        // Long phases, so the state between them can be seen without tight timing.
        stage.rectangle->setShapeshiftTime(0.2);
        stage.rectangle->setFadeInTime(0.2);
        // Moving and brightening take 0.2 seconds and the pause 3 seconds. Each wait below allows
        // 2.5 seconds, less than the pause, so the bright state can be seen before the final fade.
        stage.rectangle->setFadeOutDelay(3.0);
        stage.rectangle->animateIn(QRectF(10, 10, 20, 20), QRectF(100, 200, 300, 100));

        // Moved and brightened, and still waiting for the final fade.
        QTRY_COMPARE_WITH_TIMEOUT(stage.rectangle->geometry(), QRect(100, 200, 300, 100), 2500);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.rectangle), 0.8, 2500);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.rectangle), 0.0, 10000);
    }

    void animateOutBrightensInPlaceBeforeMoving()
    {
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        stage.rectangle->setFadeOutTime(0.2);
        // The long pause lies between brightening and moving here, which leaves time to find the
        // rectangle bright and still on its start area.
        stage.rectangle->setFadeOutDelay(3.0);
        stage.rectangle->animateOut(QRectF(10, 10, 20, 20), QRectF(100, 200, 300, 100));

        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.rectangle), 0.8, 2500);
        // Brightened on the start area; the move waits for the pause to pass.
        QCOMPARE(stage.rectangle->geometry(), QRect(10, 10, 20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(stage.rectangle->geometry(), QRect(100, 200, 300, 100), 10000);
        // The final fade comes after the move in this direction too.
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.rectangle), 0.0, 10000);
    }

    void secondFlightMovesOnFromTheFirstFlightsTarget()
    {
        Stage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        // Five seconds, so the first move has hardly begun when the second call comes.
        stage.rectangle->setShapeshiftTime(5.0);
        stage.rectangle->animateIn(QRectF(0, 0, 10, 10), QRectF(100, 100, 50, 50));
        // The second call ends the first move at its target, and the new move starts there.
        stage.rectangle->setShapeshiftTime(0.1);
        stage.rectangle->animateIn(QRectF(20, 20, 10, 10), QRectF(300, 300, 40, 40));
        // The start area given to the second call, (20, 20, 10, 10), is not used, because a move
        // was still under way: the rectangle stands on the first flight's target.
        QCOMPARE(stage.rectangle->geometry(), QRect(100, 100, 50, 50));
        QTRY_COMPARE_WITH_TIMEOUT(stage.rectangle->geometry(), QRect(300, 300, 40, 40), 10000);
    }

    void windowFliesFromTheNewButtonOntoTheWorkArea()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\nproject_extension=abc\n");
        MainWindow form(edition.baseDir(), std::make_unique<ScriptedDialogs>());
        // The layouts place the controls once the window is shown.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TAniRectangle *rectangle = WindowProbe(form).attentionRectangle();
        // The areas are measured in the parent's coordinates, so the rectangle has to be a child
        // of the form itself for them to fit.
        QCOMPARE(rectangle->parentWidget(), &form);
        QCOMPARE(rectangle->fadeOutDelay(), 0.05);
        QCOMPARE(rectangle->fadeOutTime(), 0.2);
        QCOMPARE(rectangle->shapeshiftTime(), 0.3);
        // These places come from the form's layouts, not from the test. Stage repeats the numbers,
        // so a change of layout concerns both.
        QCOMPARE(rectangle->absoluteRectOf(WindowProbe(form).newProjectButton()), QRectF(8, 0, 78, 81));
        QCOMPARE(rectangle->absoluteRectOf(WindowProbe(form).workArea()), QRectF(0, 81, 615, 464));
    }

    void controlsAreMeasuredInTheRectanglesParent()
    {
        QWidget window;
        auto *frame = new QWidget(&window);
        frame->setGeometry(30, 40, 200, 200);
        auto *inner = new QWidget(frame);
        inner->setGeometry(5, 6, 70, 80);
        TAniRectangle rectangle(&window);
        // The offsets of the nested parents add up: 30 + 5 = 35 and 40 + 6 = 46, while the size
        // stays 70 x 80. The window is never shown, so geometry alone is enough for this.
        QCOMPARE(rectangle.absoluteRectOf(inner), QRectF(35, 46, 70, 80));
    }
};

PELKO_TEST(AniRectangleTest)
#include "AniRectangleTest.moc"
