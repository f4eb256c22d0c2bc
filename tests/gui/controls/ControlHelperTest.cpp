/*
 * Checks the helper object that uxAni attaches to a widget and that fades, flashes and shakes it,
 * along with the child lookup and the guarded event handler beside it. Tests start an effect, read
 * the animation's settings at once, and then wait for the opacity or angle it leaves behind. Fades
 * are found among the control's child animations, while flashing and shaking are read from the
 * helper's own opacityAnimation and posAnimation. Later tests start one effect during another, or
 * delete the control while several are running.
 */
#include "gui/controls/ControlHelper.h"
#include "common/TestRegistry.h"
#include "gui/controls/FloatAnimation.h"
#include "gui/controls/Image.h"
#include "gui/controls/WidgetOpacity.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// In milliseconds, against passes of at most half a second, so only an effect that hangs runs into
// it.
constexpr int Generous = 5000;

// A shown window holding a button and, above it, the control under test.
struct Stage {
    QWidget window;
    QPushButton *button;
    QWidget *control;

    // Takes a plain function that makes the control, so a test can ask for another class. A lambda
    // without captures converts to such a pointer, which allows the default.
    explicit Stage(QWidget *(*make)(QWidget *) = [](QWidget *parent) { return new QWidget(parent); })
    {
        window.resize(200, 200);
        button = new QPushButton(QStringLiteral("under"), &window);
        button->setGeometry(0, 0, 100, 100);
        // Made after the button and given the same place, so childAt(50, 50) finds the control
        // until it lets clicks through, and the button from then on.
        control = make(&window);
        control->setGeometry(0, 0, 100, 100);
        window.show();
    }
};

// Passed to Stage by the shaking tests: a shake animates RotationAngle, which a plain QWidget does
// not have.
QWidget *makeImage(QWidget *parent)
{
    return new TImage(parent);
}

qreal rotationOf(const QWidget *control)
{
    // The cast is not checked, so this may be used only on a control that makeImage has made.
    return static_cast<const TImage *>(control)->rotationAngle();
}

// The one-shot animation of `property` that is running on `control`, if any.
TFloatAnimation *runningAnimation(QObject *control, const QByteArray &property)
{
    // Searches direct children only, so animations of nested controls are left out, and skips
    // those that exist but are not running.
    for (TFloatAnimation *animation : control->findChildren<TFloatAnimation *>(Qt::FindDirectChildrenOnly)) {
        if (animation->running() && animation->propertyName() == property)
            return animation;
    }
    return nullptr;
}

} // namespace

class ControlHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void uxAniTwiceGivesOneHelper()
    {
        QWidget control;
        // The first call makes the helper as a child of the control; later calls find that child
        // again. Two helpers could run rival animations on one property.
        TUXAni *first = uxAni(&control);
        QCOMPARE(uxAni(&control), first);
        QCOMPARE(control.findChildren<TUXAni *>().size(), 1);
        QCOMPARE(TControlChildrenHelper(&control).findChildByClass(TUXAni::staticMetaObject), first);
    }

    void helperNeedsAWidgetOwner()
    {
        QObject owner;
        try {
            // The constructor throws, but its QObject base is already built with a parent by then.
            // C++ destroys that base again, which takes it off the owner's list, as the check
            // after the catch confirms.
            TUXAni helper(&owner);
            QFAIL("a helper was made for an object that is no widget");
        } catch (const std::invalid_argument &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("TUXAni Owner must be a TControl"));
        }
        QVERIFY(owner.children().isEmpty());
    }

    void childLookupFindsDerivedClassesInChildOrder()
    {
        QWidget control;
        // The order in which the children are made matters here, since the lookup gives the first
        // match in that order.
        auto *plain = new QWidget(&control);
        auto *first = new QLabel(QStringLiteral("first"), &control);
        new QLabel(QStringLiteral("second"), &control);
        const TControlChildrenHelper helper(&control);
        // QLabel derives from QFrame, so a frame lookup finds the first label, not the widget.
        QCOMPARE(helper.findChildByClass(QFrame::staticMetaObject), first);
        // Labels are widgets too, but the plain one was made first.
        QCOMPARE(helper.findChildByClass(QWidget::staticMetaObject), plain);
        QCOMPARE(helper.findChildByClass(QPushButton::staticMetaObject), nullptr);

        QString seen;
        // Runs for the first match only; if it ran for both labels, seen would end as "second".
        helper.runForChild<QLabel>([&](QLabel *label) { seen = label->text(); });
        QCOMPARE(seen, QStringLiteral("first"));
        bool called = false;
        // No child is a button, so the function is not called at all, rather than called with
        // null.
        helper.runForChild<QPushButton>([&](QPushButton *) { called = true; });
        QVERIFY(!called);
    }

    void eventHandlerCallsItsProcedureWhileItLives()
    {
        auto owner = std::make_unique<QObject>();
        QObject *sender = nullptr;
        // The handler is tied to the owner's lifetime but is held by the test, so it can still be
        // called after the owner has gone.
        const TNotifyEvent handler = TEventHandler::init(owner.get(), [&](QObject *s) { sender = s; });
        handler(owner.get());
        QCOMPARE(sender, owner.get());

        // Cleared so that a call that gets through below would show, and so that no pointer to the
        // deleted owner is left.
        sender = nullptr;
        QObject other;
        owner.reset();
        // With its owner deleted the handler does nothing: sender stays null although a living
        // object is passed.
        handler(&other);
        QCOMPARE(sender, nullptr);
    }

    void easeInShowsAHiddenControlFromZero()
    {
        Stage stage;
        stage.control->hide();
        // The arguments are the opacity to reach and the time in seconds. A hidden control is
        // shown by this call, and its fade starts at 0, so it does not flash up first.
        uxAni(stage.control)->easeIn(1, 0.2);

        QVERIFY(!stage.control->isHidden());
        TFloatAnimation *fade = runningAnimation(stage.control, "Opacity");
        QVERIFY(fade);
        QCOMPARE(fade->startValue(), 0.0);
        QCOMPARE(fade->stopValue(), 1.0);
        QCOMPARE(fade->duration(), 0.2);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 1.0, Generous);
        QVERIFY(uxAni(stage.control)->isEasedIn());
    }

    void easeOutLeavesTheControlShownButClickThrough()
    {
        Stage stage;
        QCOMPARE(stage.window.childAt(50, 50), stage.control);

        // Clicks pass through from the moment of the call, not only once the control has faded
        // away.
        uxAni(stage.control)->easeOut(0.2);
        QCOMPARE(stage.window.childAt(50, 50), stage.button);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 0.0, Generous);
        // An eased-out control is transparent, not hidden. Whether it counts as there must be
        // asked of isEasedIn, since isHidden gives false in both states.
        QVERIFY(!stage.control->isHidden());
        QVERIFY(!uxAni(stage.control)->isEasedIn());

        // Plain easeIn fades back from 0 but leaves clicks passing through; easeInForHit takes them.
        uxAni(stage.control)->easeIn(1, 0.2);
        QCOMPARE(runningAnimation(stage.control, "Opacity")->startValue(), 0.0);
        QCOMPARE(stage.window.childAt(50, 50), stage.button);
        // Called while the plain fade is still running. Taking clicks again works at once, before
        // the opacity reaches 1.
        uxAni(stage.control)->easeInForHit(1, 0.2);
        QCOMPARE(stage.window.childAt(50, 50), stage.control);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 1.0, Generous);
    }

    void isEasedInThresholds_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<bool>("easedIn");
        QTest::newRow("shown, opaque") << false << 1.0 << true;
        QTest::newRow("shown, just above the threshold") << false << 0.0002 << true;
        // The opacity has to be above 0.0001: exactly 0.0001 counts as eased out, while 0.0002
        // counts as eased in.
        QTest::newRow("shown, at the threshold") << false << 0.0001 << false;
        QTest::newRow("shown, transparent") << false << 0.0 << false;
        // Being hidden outweighs the opacity, so even 1 does not count as eased in.
        QTest::newRow("hidden, opaque") << true << 1.0 << false;
    }

    void isEasedInThresholds()
    {
        QFETCH(bool, hidden);
        QFETCH(qreal, opacity);
        QFETCH(bool, easedIn);
        Stage stage;
        stage.control->setHidden(hidden);
        setWidgetOpacity(stage.control, opacity);
        QCOMPARE(uxAni(stage.control)->isEasedIn(), easedIn);
    }

    void stopAllAnimationMakesAnEasedOutControlOpaque()
    {
        Stage stage;
        uxAni(stage.control)->easeOut(0.05);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 0.0, Generous);
        // Does more than halt what runs: the control, already at rest at 0, comes back to full
        // opacity.
        uxAni(stage.control)->stopAllAnimation();
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 1.0, Generous);
    }

    void briefShakeComesToRestAndDoesNotRepeat()
    {
        Stage stage(makeImage);
        TUXAni *ani = uxAni(stage.control);
        // An interval of 0 asks for a single shake.
        ani->shakeBriefly(0);

        TFloatAnimation *swing = ani->posAnimation();
        QVERIFY(swing->running());
        QCOMPARE(swing->propertyName(), QByteArray("RotationAngle"));
        QCOMPARE(swing->duration(), 0.12);
        QVERIFY(swing->loop());
        QVERIFY(swing->autoReverse());
        QVERIFY(!ani->repeatShake());
        QVERIFY(ani->shakeRestartTimer()->isActive());
        // The restart timer runs even for a single shake, but with an interval of 1,000,000
        // milliseconds, over a quarter of an hour, so repeatShake is what tells the two kinds
        // apart.
        QCOMPARE(ani->shakeRestartTimer()->interval(), 1000000);

        qreal widest = 0.0;
        // The condition is evaluated again at each poll, so widest gathers the largest angle seen
        // so far. Passing 2 degrees proves that the picture really moved before the rest is
        // checked.
        QTRY_VERIFY_WITH_TIMEOUT((widest = std::max(widest, std::abs(rotationOf(stage.control)))) > 2.0,
                                 Generous);
        QTRY_VERIFY_WITH_TIMEOUT(!swing->running(), Generous);
        QCOMPARE(rotationOf(stage.control), 0.0);
        // The swing dies away by drawing in both of its ends until they meet at 0, so the looping
        // animation stops with the picture upright.
        QCOMPARE(swing->startValue(), 0.0);
        QCOMPARE(swing->stopValue(), 0.0);
        // Polling sees only samples of the swing, so this is an upper bound: no sample may pass
        // the full width of 30 degrees.
        QVERIFY(widest <= 30.0);
    }

    void repeatingShakeRestartsUntilStopped()
    {
        Stage stage(makeImage);
        TUXAni *ani = uxAni(stage.control);
        ani->shakeBriefly(1200);
        TFloatAnimation *swing = ani->posAnimation();
        QVERIFY(ani->repeatShake());
        QCOMPARE(ani->shakeRestartTimer()->interval(), 1200);

        // The first shake dies away within a second, and the next one swings at full width again.
        QTRY_VERIFY_WITH_TIMEOUT(qFuzzyIsNull(swing->stopValue()), Generous);
        // The end of the swing only shrinks during one shake, so a value above 20 after it reached
        // 0 means that the timer has started another.
        QTRY_VERIFY_WITH_TIMEOUT(swing->stopValue() > 20.0, Generous);
        QVERIFY(swing->running());
        QVERIFY(ani->shakeRestartTimer()->isActive());

        ani->stopShaking();
        QVERIFY(!ani->shakeRestartTimer()->isActive());
        QVERIFY(!swing->running());
        // Timer and swing stop within the call, but the angle may be anywhere then and is given
        // time to come back to 0.
        QTRY_COMPARE_WITH_TIMEOUT(rotationOf(stage.control), 0.0, Generous);
    }

    void secondBriefShakeSwingsAgain()
    {
        Stage stage(makeImage);
        TUXAni *ani = uxAni(stage.control);
        ani->shakeBriefly(0);
        // Waits until the first shake has visibly weakened from its 30 degrees. Otherwise the full
        // width found below would prove nothing about the second call.
        QTRY_VERIFY_WITH_TIMEOUT(ani->posAnimation()->stopValue() < 25.0, Generous);
        ani->shakeBriefly(0);
        QCOMPARE(ani->posAnimation()->startValue(), -30.0);
        QCOMPARE(ani->posAnimation()->stopValue(), 30.0);
        QVERIFY(ani->posAnimation()->running());
    }

    void flashOnceEndsOpaque()
    {
        Stage stage;
        TUXAni *ani = uxAni(stage.control);
        // The time is that of one pass, from 1 down to 0.2. With autoReverse the animation then
        // runs back, which is why it ends opaque although its stop value is 0.2.
        ani->flashOnce(0.5);
        TFloatAnimation *flash = ani->opacityAnimation();
        QVERIFY(flash->running());
        QCOMPARE(flash->propertyName(), QByteArray("Opacity"));
        QCOMPARE(flash->startValue(), 1.0);
        QCOMPARE(flash->stopValue(), 0.2);
        QCOMPARE(flash->duration(), 0.5);
        QVERIFY(flash->autoReverse());
        QVERIFY(!flash->loop());

        // Sees the control dimmed first; without this, an animation that never touched the opacity
        // would pass the check for 1 at the end.
        QTRY_VERIFY_WITH_TIMEOUT(widgetOpacity(stage.control) < 0.8, Generous);
        QTRY_VERIFY_WITH_TIMEOUT(!flash->running(), Generous);
        QCOMPARE(widgetOpacity(stage.control), 1.0);
    }

    void fadeStartedWhileFlashingStartsFromTheFlashEnd()
    {
        Stage stage;
        TUXAni *ani = uxAni(stage.control);
        ani->startFlashing(0.3);
        QVERIFY(ani->opacityAnimation()->loop());
        // Makes sure the flash has begun to dim the control before the fade cuts in.
        QTRY_VERIFY_WITH_TIMEOUT(widgetOpacity(stage.control) < 0.9, Generous);

        ani->easeIn(1.0, 0.5);
        // The fade is a separate animation from the flashing one, and both write the same
        // property. The flash must stop first, or the two would overwrite each other.
        QVERIFY(!ani->opacityAnimation()->running());
        // Stopping puts the flash at its stop value, 0.2, wherever it was in its cycle, and the
        // new fade carries on from there.
        QCOMPARE(widgetOpacity(stage.control), 0.2);
        TFloatAnimation *fade = runningAnimation(stage.control, "Opacity");
        QVERIFY(fade);
        QCOMPARE(fade->startValue(), 0.2);
        QCOMPARE(fade->stopValue(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.control), 1.0, Generous);
    }

    void dimmedImageInsideAFadingParentIsDrawn()
    {
        QWidget window;
        window.resize(64, 64);
        window.setStyleSheet(QStringLiteral("background: white;"));
        auto *panel = new QWidget(&window);
        panel->setGeometry(0, 0, 64, 64);
        auto *image = new TImage(panel);
        image->setGeometry(0, 0, 64, 64);
        QPixmap red(32, 32);
        red.fill(Qt::red);
        image->setPicture(QIcon(red));
        setWidgetOpacity(image, 0.5);
        // Parent and child are both dimmed, so the effect of one is drawn inside the other: 0.5 x
        // 0.5 leaves a quarter of the red.
        setWidgetOpacity(panel, 0.5);
        window.show();

        // A quarter of red over white: the picture is drawn, faded twice.
        const QColor centre = window.grab().toImage().pixelColor(32, 32);
        // Red is 255 in the white ground and in the picture alike, so this says only that the
        // ground is right; the green value shows the fading.
        QCOMPARE(centre.red(), 255);
        // 255 x 0.75 is about 191, with 2 allowed for rounding. A picture that was not drawn would
        // leave 255, and one faded only once about 128.
        QVERIFY(qAbs(centre.green() - 191) <= 2);

        // Back at full opacity the parent keeps no effect that could disturb its children.
        setWidgetOpacity(panel, 1.0);
        QCOMPARE(panel->graphicsEffect(), nullptr);
        QCOMPARE(widgetOpacity(panel), 1.0);
    }

    void controlMayGoWhileAnimating()
    {
        auto stage = std::make_unique<Stage>(makeImage);
        TUXAni *ani = uxAni(stage->control);
        // Flash, shake and fade are started together, with a shake interval of 100 milliseconds,
        // so the restart timer comes due within the first wait.
        ani->startFlashing(0.1);
        ani->shakeBriefly(100);
        ani->easeOut(0.5);
        QPointer<TUXAni> helper(ani);
        QTest::qWait(150);
        // The helper is a child of the control and goes with it, while its animations and timer
        // are still in use.
        delete stage->control;
        QVERIFY(helper.isNull());
        // Gives a timer or animation that outlived the control the chance to fire, which would
        // touch a deleted widget.
        QTest::qWait(150);
        // Searches the whole tree below the window, so an animation moved to another parent would
        // be found as well.
        QVERIFY(stage->window.findChildren<TFloatAnimation *>().isEmpty());
    }
};

PELKO_TEST(ControlHelperTest)
#include "ControlHelperTest.moc"
