/*
 * Drives the animation helper that UXAni attaches to a widget, together with the child lookup and
 * the event handler beside it, against real Qt widgets. The animation tests build a Stage, start
 * an effect through UXAni(control), then read the TFloatAnimation behind it or its result, which
 * is the widget's opacity or the image's rotation. Values that an effect sets when it starts are
 * compared at once. Values reached over time need a running event loop, so they are awaited with
 * the QTRY macros, which process events while they poll.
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

// Upper bound in milliseconds for the QTRY waits. The macros return as soon as their condition
// holds, so a large value costs time only when a test fails.
constexpr int Generous = 5000;

// A shown window holding a button and, above it, the control under test.
struct Stage {
    // Held by value: destroying the Stage destroys the window, and the window deletes the two
    // children. The pointers below own nothing.
    QWidget window;
    QPushButton *button;
    QWidget *control;

    // A lambda without captures converts to a plain function pointer, so the default needs no
    // named function. The shake tests pass makeImage instead, because they read a rotation that a
    // bare QWidget does not have.
    explicit Stage(QWidget *(*make)(QWidget *) = [](QWidget *parent) { return new QWidget(parent); })
    {
        window.resize(200, 200);
        button = new QPushButton(QStringLiteral("under"), &window);
        button->setGeometry(0, 0, 100, 100);
        // Created after the button, so it is stacked above it. Both fill the same 100 x 100
        // square, and childAt(50, 50) therefore tells which of them would get a click.
        control = make(&window);
        control->setGeometry(0, 0, 100, 100);
        window.show();
    }
};

QWidget *makeImage(QWidget *parent)
{
    return new TImage(parent);
}

// The cast is unchecked, so this may be used only on a Stage built with makeImage.
qreal rotationOf(const QWidget *control)
{
    return static_cast<const TImage *>(control)->RotationAngle();
}

// The one-shot animation of `property` that is running on `control`, if any.
TFloatAnimation *runningAnimation(QObject *control, const QByteArray &property)
{
    // Only direct children count, so an animation owned by an object further down is not found.
    // One that has stopped or drives another property is passed over, and null means that nothing
    // matches at this moment.
    for (TFloatAnimation *animation : control->findChildren<TFloatAnimation *>(Qt::FindDirectChildrenOnly)) {
        if (animation->Running() && animation->PropertyName() == property)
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
        TUXAni *first = UXAni(&control);
        // The second call has to hand back the existing helper. The count that follows rules out a
        // spare one left among the control's children, since findChildren searches recursively.
        QCOMPARE(UXAni(&control), first);
        QCOMPARE(control.findChildren<TUXAni *>().size(), 1);
        QCOMPARE(TControlChildrenHelper(&control).FindChildByClass(TUXAni::staticMetaObject), first);
    }

    void helperNeedsAWidgetOwner()
    {
        QObject owner;
        try {
            TUXAni helper(&owner);
            QFAIL("a helper was made for an object that is no widget");
        } catch (const std::invalid_argument &error) {
            // The message text is compared exactly, so a change to its wording has to be made here
            // too.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("TUXAni Owner must be a TControl"));
        }
        // When a constructor throws, the base parts already built are destroyed again, and a
        // QObject leaves its parent's child list when destroyed. The owner must end up with no
        // trace of the failed helper.
        QVERIFY(owner.children().isEmpty());
    }

    void childLookupFindsDerivedClassesInChildOrder()
    {
        QWidget control;
        auto *plain = new QWidget(&control);
        auto *first = new QLabel(QStringLiteral("first"), &control);
        new QLabel(QStringLiteral("second"), &control);
        const TControlChildrenHelper helper(&control);
        // QLabel derives from QFrame, so a frame lookup finds the first label, not the widget.
        QCOMPARE(helper.FindChildByClass(QFrame::staticMetaObject), first);
        // The labels are widgets as well, so creation order decides here: the plain widget was
        // made first.
        QCOMPARE(helper.FindChildByClass(QWidget::staticMetaObject), plain);
        // A class without a match gives null, and RunForChild below then skips its callback
        // instead of passing null to it.
        QCOMPARE(helper.FindChildByClass(QPushButton::staticMetaObject), nullptr);

        QString seen;
        helper.RunForChild<QLabel>([&](QLabel *label) { seen = label->text(); });
        QCOMPARE(seen, QStringLiteral("first"));
        bool called = false;
        helper.RunForChild<QPushButton>([&](QPushButton *) { called = true; });
        QVERIFY(!called);
    }

    void eventHandlerCallsItsProcedureWhileItLives()
    {
        // Held by pointer so that the owner can be destroyed halfway through while the handler
        // copy lives on.
        auto owner = std::make_unique<QObject>();
        QObject *sender = nullptr;
        const TNotifyEvent handler = TEventHandler::Init(owner.get(), [&](QObject *s) { sender = s; });
        handler(owner.get());
        QCOMPARE(sender, owner.get());

        // Cleared because the first call left it pointing at the owner. If the handler still ran
        // its procedure after the owner's end, sender would become &other and the last comparison
        // would fail.
        sender = nullptr;
        QObject other;
        owner.reset();
        handler(&other);
        QCOMPARE(sender, nullptr);
    }

    void easeInShowsAHiddenControlFromZero()
    {
        Stage stage;
        stage.control->hide();
        // The arguments are the opacity to reach and the duration, as the stop value and duration
        // read from the fade confirm.
        UXAni(stage.control)->EaseIn(1, 0.2);

        QVERIFY(!stage.control->isHidden());
        // Looked up straight after the start, because the helper function finds only running
        // animations and this one ends by itself.
        TFloatAnimation *fade = runningAnimation(stage.control, "Opacity");
        QVERIFY(fade);
        QCOMPARE(fade->StartValue(), 0.0);
        QCOMPARE(fade->StopValue(), 1.0);
        QCOMPARE(fade->Duration(), 0.2);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 1.0, Generous);
        QVERIFY(UXAni(stage.control)->IsEasedIn());
    }

    void easeOutLeavesTheControlShownButClickThrough()
    {
        Stage stage;
        // Establishes the starting point: before the fade the control covers the button, so the
        // change seen below comes from EaseOut.
        QCOMPARE(stage.window.childAt(50, 50), stage.control);

        UXAni(stage.control)->EaseOut(0.2);
        // Clicks pass through from the moment the fade starts, not only once the control has
        // become transparent.
        QCOMPARE(stage.window.childAt(50, 50), stage.button);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 0.0, Generous);
        // Fading out is not hiding. The control stays shown at opacity 0, and IsEasedIn still
        // reports false because it looks at the opacity too.
        QVERIFY(!stage.control->isHidden());
        QVERIFY(!UXAni(stage.control)->IsEasedIn());

        // Plain EaseIn fades back from 0 but leaves clicks passing through; EaseInForHit takes them.
        UXAni(stage.control)->EaseIn(1, 0.2);
        // The result is used without a null check, which relies on the fade started just above
        // still running.
        QCOMPARE(runningAnimation(stage.control, "Opacity")->StartValue(), 0.0);
        QCOMPARE(stage.window.childAt(50, 50), stage.button);
        // Called while the plain fade may still be under way. Hit testing has to change at once,
        // while the opacity is again awaited.
        UXAni(stage.control)->EaseInForHit(1, 0.2);
        QCOMPARE(stage.window.childAt(50, 50), stage.control);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 1.0, Generous);
    }

    void isEasedInThresholds_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<bool>("easedIn");
        QTest::newRow("shown, opaque") << false << 1.0 << true;
        // The limit is exclusive: 0.0002 counts as eased in, but exactly 0.0001 does not. A hidden
        // control is not eased in, even at opacity 1.
        QTest::newRow("shown, just above the threshold") << false << 0.0002 << true;
        QTest::newRow("shown, at the threshold") << false << 0.0001 << false;
        QTest::newRow("shown, transparent") << false << 0.0 << false;
        QTest::newRow("hidden, opaque") << true << 1.0 << false;
    }

    void isEasedInThresholds()
    {
        QFETCH(bool, hidden);
        QFETCH(qreal, opacity);
        QFETCH(bool, easedIn);
        Stage stage;
        // The Stage has already shown its window, so this hides a control that was visible, or
        // leaves it shown.
        stage.control->setHidden(hidden);
        SetWidgetOpacity(stage.control, opacity);
        QCOMPARE(UXAni(stage.control)->IsEasedIn(), easedIn);
    }

    void stopAllAnimationMakesAnEasedOutControlOpaque()
    {
        Stage stage;
        UXAni(stage.control)->EaseOut(0.05);
        // The fade has to finish first. Only from 0 does the later return to 1 prove that
        // StopAllAnimation restores the opacity.
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 0.0, Generous);
        UXAni(stage.control)->StopAllAnimation();
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 1.0, Generous);
    }

    void briefShakeComesToRestAndDoesNotRepeat()
    {
        Stage stage(makeImage);
        TUXAni *ani = UXAni(stage.control);
        // A period of 0 asks for a single shake, hence RepeatShake() is false below.
        ani->ShakeBriefly(0);

        TFloatAnimation *swing = ani->PosAnimation();
        QVERIFY(swing->Running());
        QCOMPARE(swing->PropertyName(), QByteArray("RotationAngle"));
        QCOMPARE(swing->Duration(), 0.12);
        QVERIFY(swing->Loop());
        QVERIFY(swing->AutoReverse());
        QVERIFY(!ani->RepeatShake());
        QVERIFY(ani->ShakeRestartTimer()->isActive());
        // The restart timer runs even without repetition, but at 1000000 ms, over 16 minutes, it
        // does not fire during the test.
        QCOMPARE(ani->ShakeRestartTimer()->interval(), 1000000);

        // The condition updates widest each time the macro polls, so it keeps the largest swing
        // sampled so far. More than 2 degrees shows that the image really turned before it came to
        // rest.
        qreal widest = 0.0;
        QTRY_VERIFY_WITH_TIMEOUT((widest = std::max(widest, std::abs(rotationOf(stage.control)))) > 2.0,
                                 Generous);
        QTRY_VERIFY_WITH_TIMEOUT(!swing->Running(), Generous);
        QCOMPARE(rotationOf(stage.control), 0.0);
        // The swing loops, so it does not end by finishing a cycle. It narrows until both ends are
        // 0 and is then stopped.
        QCOMPARE(swing->StartValue(), 0.0);
        QCOMPARE(swing->StopValue(), 0.0);
        // Bounds the sampled swing by the widest range a shake starts with, -30 to 30.
        QVERIFY(widest <= 30.0);
    }

    void repeatingShakeRestartsUntilStopped()
    {
        Stage stage(makeImage);
        TUXAni *ani = UXAni(stage.control);
        ani->ShakeBriefly(1200);
        TFloatAnimation *swing = ani->PosAnimation();
        QVERIFY(ani->RepeatShake());
        QCOMPARE(ani->ShakeRestartTimer()->interval(), 1200);

        // The first shake dies away within a second, and the next one swings at full width again.
        QTRY_VERIFY_WITH_TIMEOUT(qFuzzyIsNull(swing->StopValue()), Generous);
        // The first shake has just narrowed to 0, so a stop value above 20 can only come from a
        // restart. The 1200 ms period has to outlast that decay, or the zero awaited before would
        // not be seen.
        QTRY_VERIFY_WITH_TIMEOUT(swing->StopValue() > 20.0, Generous);
        QVERIFY(swing->Running());
        QVERIFY(ani->ShakeRestartTimer()->isActive());

        // Timer and swing stop at once, whereas the rotation is awaited, which leaves room for a
        // gradual return to upright.
        ani->StopShaking();
        QVERIFY(!ani->ShakeRestartTimer()->isActive());
        QVERIFY(!swing->Running());
        QTRY_COMPARE_WITH_TIMEOUT(rotationOf(stage.control), 0.0, Generous);
    }

    void secondBriefShakeSwingsAgain()
    {
        Stage stage(makeImage);
        TUXAni *ani = UXAni(stage.control);
        ani->ShakeBriefly(0);
        // Waits until the swing has visibly narrowed, below 25. The full -30 to 30 checked next
        // then proves a fresh start and not a value left from the first shake.
        QTRY_VERIFY_WITH_TIMEOUT(ani->PosAnimation()->StopValue() < 25.0, Generous);
        ani->ShakeBriefly(0);
        QCOMPARE(ani->PosAnimation()->StartValue(), -30.0);
        QCOMPARE(ani->PosAnimation()->StopValue(), 30.0);
        QVERIFY(ani->PosAnimation()->Running());
    }

    void flashOnceEndsOpaque()
    {
        Stage stage;
        TUXAni *ani = UXAni(stage.control);
        ani->FlashOnce(0.5);
        TFloatAnimation *flash = ani->OpacityAnimation();
        QVERIFY(flash->Running());
        QCOMPARE(flash->PropertyName(), QByteArray("Opacity"));
        QCOMPARE(flash->StartValue(), 1.0);
        QCOMPARE(flash->StopValue(), 0.2);
        QCOMPARE(flash->Duration(), 0.5);
        // Reversing without looping means one trip from 1.0 down to 0.2 and back up to 1.0, after
        // which the animation stops on its own.
        QVERIFY(flash->AutoReverse());
        QVERIFY(!flash->Loop());

        // The dip is awaited before the end. Opacity 1.0 is also the starting value, so the last
        // check alone would pass if nothing had faded.
        QTRY_VERIFY_WITH_TIMEOUT(WidgetOpacity(stage.control) < 0.8, Generous);
        QTRY_VERIFY_WITH_TIMEOUT(!flash->Running(), Generous);
        QCOMPARE(WidgetOpacity(stage.control), 1.0);
    }

    void fadeStartedWhileFlashingStartsFromTheFlashEnd()
    {
        Stage stage;
        TUXAni *ani = UXAni(stage.control);
        // A looping flash does not end by itself, so it is certain to be running when EaseIn
        // interrupts it.
        ani->StartFlashing(0.3);
        QVERIFY(ani->OpacityAnimation()->Loop());
        QTRY_VERIFY_WITH_TIMEOUT(WidgetOpacity(stage.control) < 0.9, Generous);

        ani->EaseIn(1.0, 0.5);
        QVERIFY(!ani->OpacityAnimation()->Running());
        // Interrupting the flash moves the opacity to the flash's stop value, 0.2, wherever it
        // happened to be. That has to come before the fade reads its start value, which is why the
        // fade runs from 0.2 to 1.0.
        QCOMPARE(WidgetOpacity(stage.control), 0.2);
        TFloatAnimation *fade = runningAnimation(stage.control, "Opacity");
        QVERIFY(fade);
        QCOMPARE(fade->StartValue(), 0.2);
        QCOMPARE(fade->StopValue(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.control), 1.0, Generous);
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
        image->SetPicture(QIcon(red));
        // Both levels are dimmed, so their opacities multiply: 0.5 x 0.5 = 0.25.
        SetWidgetOpacity(image, 0.5);
        SetWidgetOpacity(panel, 0.5);
        window.show();

        // A quarter of red over white: the picture is drawn, faded twice.
        const QColor centre = window.grab().toImage().pixelColor(32, 32);
        // White and red both have full red, so this value holds with or without the picture. Green
        // carries the proof: 255 x 0.75 is about 191, while undrawn white would give 255. The
        // tolerance of 2 absorbs rounding.
        QCOMPARE(centre.red(), 255);
        QVERIFY(qAbs(centre.green() - 191) <= 2);

        // Back at full opacity the parent keeps no effect that could disturb its children.
        SetWidgetOpacity(panel, 1.0);
        QCOMPARE(panel->graphicsEffect(), nullptr);
        QCOMPARE(WidgetOpacity(panel), 1.0);
    }

    void controlMayGoWhileAnimating()
    {
        auto stage = std::make_unique<Stage>(makeImage);
        TUXAni *ani = UXAni(stage->control);
        // Flash, repeating shake and fade are all started, so the control is deleted while several
        // animations and a timer are pending.
        ani->StartFlashing(0.1);
        ani->ShakeBriefly(100);
        ani->EaseOut(0.5);
        // A QPointer turns null when its object is destroyed, which makes the helper's end
        // observable without touching freed memory.
        QPointer<TUXAni> helper(ani);
        QTest::qWait(150);
        delete stage->control;
        QVERIFY(helper.isNull());
        // Gives a leftover timer or animation time to fire on the deleted control. The search
        // afterwards covers the whole window, in case an animation had been given another parent
        // there.
        QTest::qWait(150);
        QVERIFY(stage->window.findChildren<TFloatAnimation *>().isEmpty());
    }
};

PELKO_TEST(ControlHelperTest)
#include "ControlHelperTest.moc"
