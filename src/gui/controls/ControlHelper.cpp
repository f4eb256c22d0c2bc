/*
 * Gives a widget fades, flashes and shakes through one TUXAni helper kept among its children,
 * found or made by UXAni. Fades go through AnimateFloat, while flashing and swinging reuse two
 * long-lived TFloatAnimation objects that belong to the widget. A brief shake is a looping swing
 * whose end angles are themselves animated to 0, and one timer either starts the next shake or
 * brings the rotation to rest. Every path that starts an animation first checks AnimationAllowed,
 * which turns false once the widget or the helper is going away.
 */
#include "gui/controls/ControlHelper.h"

#include "gui/controls/Animator.h"
#include "gui/controls/FloatAnimation.h"
#include "gui/controls/WidgetOpacity.h"

#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

const QByteArray OpacityProperty = QByteArrayLiteral("Opacity");
const QByteArray RotationProperty = QByteArrayLiteral("RotationAngle");
// These two are properties of TFloatAnimation itself, so one animation can shrink the swing of
// another while it runs.
const QByteArray SwingStartProperty = QByteArrayLiteral("StartValue");
const QByteArray SwingStopProperty = QByteArrayLiteral("StopValue");

constexpr qreal FlashHighOpacity = 1.0;
constexpr qreal FlashLowOpacity = 0.2;
constexpr qreal FlashEndTime = 0.2;
constexpr qreal SwingDegrees = 30.0;
constexpr qreal SwingTime = 0.12;
constexpr qreal SwingDecayTime = 1.0;
constexpr qreal ShakeEndTime = 0.1;
// A brief shake still arms the restart timer; this far away it only tidies up.
constexpr int BriefShakeRestartMsec = 1000000;
constexpr qreal EasedInThreshold = 0.0001;

} // namespace

// TEventHandler

TEventHandler::TEventHandler(QObject *Owner)
    : QObject(Owner)
{
}

TNotifyEvent TEventHandler::Init(QObject *Owner, TNotifyEvent Handler)
{
    return (new TEventHandler(Owner))->Attach(std::move(Handler));
}

TNotifyEvent TEventHandler::Attach(TNotifyEvent Handler)
{
    FHandler = std::move(Handler);
    return [adapter = QPointer<TEventHandler>(this)](QObject *Sender) {
        if (adapter)
            adapter->OnEvent(Sender);
    };
}

void TEventHandler::OnEvent(QObject *Sender)
{
    if (FHandler)
        FHandler(Sender);
}

// TControlChildrenHelper

QObject *TControlChildrenHelper::FindChildByClass(const QMetaObject &Class) const
{
    for (QObject *child : FControl->children()) {
        if (Class.cast(child))
            return child;
    }
    return nullptr;
}

TUXAni *TControlChildrenHelper::UXAni() const
{
    if (auto *helper = qobject_cast<TUXAni *>(FindChildByClass(TUXAni::staticMetaObject)))
        return helper;
    return new TUXAni(FControl);
}

TUXAni *UXAni(QWidget *Control)
{
    return TControlChildrenHelper(Control).UXAni();
}

// TUXAni

QWidget *TUXAni::RequireControl(QObject *AOwner)
{
    auto *control = qobject_cast<QWidget *>(AOwner);
    if (!control)
        throw std::invalid_argument("TUXAni Owner must be a TControl");
    return control;
}

// RequireControl runs first, so an owner that is null or no widget throws before the cast below
// relies on it. The animations are children of the control, because a TFloatAnimation drives a
// property of its parent; the timer belongs to the helper.
TUXAni::TUXAni(QObject *AOwner)
    : QObject(RequireControl(AOwner))
    , FParentControl(static_cast<QWidget *>(AOwner))
    , FOpacityAnimation(new TFloatAnimation(FParentControl))
    , FPosAnimation(new TFloatAnimation(FParentControl))
    , FShakeRestartTimer(new QTimer(this))
{
    // The flag must be set before Notification: StopAllAnimation would otherwise start new fades,
    // which become children of a control that is being destroyed.
    connect(FParentControl, &QObject::destroyed, this, [this](QObject *control) {
        FFreeNotification = true;
        Notification(control, TOperation::opRemove);
    });
    // QPointer is already null when destroyed is emitted, so the stop that follows skips the lost
    // animation and still ends the other one.
    for (TFloatAnimation *animation : {FOpacityAnimation.data(), FPosAnimation.data()}) {
        connect(animation, &QObject::destroyed, this,
                [this](QObject *gone) { Notification(gone, TOperation::opRemove); });
    }

    FShakeRestartTimer->setSingleShot(false);
    const TNotifyEvent onTimer =
        TEventHandler::Init(FShakeRestartTimer, [this](QObject *) { ShakeRestartStep(); });
    connect(FShakeRestartTimer, &QTimer::timeout, FShakeRestartTimer,
            [onTimer, timer = FShakeRestartTimer] { onTimer(timer); });
}

TUXAni::~TUXAni()
{
    FDestroying = true;
    FShakeRestartTimer->stop();
}

TFloatAnimation *TUXAni::OpacityAnimation() const
{
    return FOpacityAnimation;
}

TFloatAnimation *TUXAni::PosAnimation() const
{
    return FPosAnimation;
}

void TUXAni::Notification(QObject *AComponent, TOperation Operation)
{
    Q_UNUSED(AComponent);
    if (Operation == TOperation::opRemove)
        StopAllAnimation();
}

bool TUXAni::AnimationAllowed() const
{
    return !FDestroying && !FFreeNotification;
}

void TUXAni::EaseIn(qreal StopOpacity, qreal Duration)
{
    // Opacity goes to 0 before show() so the control does not appear at its old opacity for a
    // moment, and show() comes before AnimateFloat because a hidden widget does not animate.
    if (FParentControl->isHidden()) {
        SetWidgetOpacity(FParentControl, 0.0);
        FParentControl->show();
    }
    if (AnimationAllowed())
        AnimateFloat(FParentControl, OpacityProperty, StopOpacity, Duration);
    else
        SetWidgetOpacity(FParentControl, 1.0);
}

void TUXAni::EaseInForHit(qreal StopOpacity, qreal Duration)
{
    EaseIn(StopOpacity, Duration);
    FParentControl->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TUXAni::EaseOut(qreal Duration)
{
    if (AnimationAllowed())
        AnimateFloat(FParentControl, OpacityProperty, 0.0, Duration);
    else
        SetWidgetOpacity(FParentControl, 0.0);
    FParentControl->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

bool TUXAni::IsEasedIn() const
{
    return !FParentControl->isHidden() && WidgetOpacity(FParentControl) > EasedInThreshold;
}

void TUXAni::StartFlashing(qreal Period)
{
    Flash(Period, true);
}

void TUXAni::FlashOnce(qreal Period)
{
    Flash(Period, false);
}

void TUXAni::Flash(qreal Period, bool Loop)
{
    if (!AnimationAllowed() || !FOpacityAnimation)
        return;
    // StartFlashing and FlashOnce share this animation, so each setting is written anew; a
    // leftover loop flag would keep a single flash going. With a Period of 0.5 the opacity is 0.2
    // after half a second and 1.0 again after one.
    FOpacityAnimation->SetDuration(Period);
    FOpacityAnimation->SetLoop(Loop);
    FOpacityAnimation->SetAutoReverse(true);
    FOpacityAnimation->SetPropertyName(OpacityProperty);
    FOpacityAnimation->SetStartValue(FlashHighOpacity);
    FOpacityAnimation->SetStopValue(FlashLowOpacity);
    FOpacityAnimation->Start();
}

void TUXAni::StopFlashing()
{
    // Stopping here first keeps the current opacity as the start of the fade. AnimateFloat ends a
    // running flash at its end value, so one caught at 0.7 would drop to 0.2 before rising to 1.0.
    if (FOpacityAnimation)
        FOpacityAnimation->StopAtCurrent();
    if (AnimationAllowed())
        AnimateFloat(FParentControl, OpacityProperty, FlashHighOpacity, FlashEndTime);
}

void TUXAni::StartShaking()
{
    if (!AnimationAllowed() || !FPosAnimation)
        return;
    FPosAnimation->SetDuration(SwingTime);
    FPosAnimation->SetLoop(true);
    FPosAnimation->SetAutoReverse(true);
    FPosAnimation->SetPropertyName(RotationProperty);
    FPosAnimation->SetStartValue(-SwingDegrees);
    FPosAnimation->SetStopValue(SwingDegrees);
    FPosAnimation->Start();
}

void TUXAni::DoShakeBriefly()
{
    if (!AnimationAllowed() || !FPosAnimation)
        return;
    // A decay still running from the previous shake would otherwise be ended at 0 by the new
    // decay below, after the swing was widened again, and the new shake would not move at all.
    StopPropertyAnimation(FPosAnimation, SwingStartProperty);
    StopPropertyAnimation(FPosAnimation, SwingStopProperty);
    StartShaking();
    const QEasingCurve decay(QEasingCurve::InSine);
    // The swing reads its end angles each frame, so easing them from -30 and 30 to 0 makes it die
    // away. With InSine, half a second in, the swing still reaches about 21 degrees either way.
    for (const QByteArray &property : {SwingStartProperty, SwingStopProperty}) {
        if (TFloatAnimation *fade = AnimateFloat(FPosAnimation, property, 0.0, SwingDecayTime, decay))
            connect(fade, &TFloatAnimation::Finished, this, &TUXAni::EndSwingOnceStill);
    }
}

// Called as each of the two decays finishes. The first may leave the other angle short of 0, so
// both are tested before the swing ends.
void TUXAni::EndSwingOnceStill()
{
    // A brief shake that has died away would otherwise keep its swing running at zero amplitude
    // until the far-off restart step, repainting the control for nothing.
    if (FRepeatShake || !FPosAnimation || !FPosAnimation->Running())
        return;
    // Ended where the still swing would keep it: at rest, rotation 0.
    if (qFuzzyIsNull(FPosAnimation->StartValue()) && qFuzzyIsNull(FPosAnimation->StopValue()))
        FPosAnimation->StopAtEnd();
}

void TUXAni::ShakeBriefly(int RepeatMsec)
{
    if (!AnimationAllowed())
        return;
    FRepeatShake = RepeatMsec > 0;
    DoShakeBriefly();
    FShakeRestartTimer->setInterval(FRepeatShake ? RepeatMsec : BriefShakeRestartMsec);
    FShakeRestartTimer->start();
}

void TUXAni::ShakePeriodically(int RepeatMsec)
{
    ShakeBriefly(RepeatMsec);
}

void TUXAni::ShakeRestartStep()
{
    // The timer is a repeating one, so it is stopped by hand; start() below reuses the interval
    // set in ShakeBriefly.
    FShakeRestartTimer->stop();
    if (FPosAnimation)
        FPosAnimation->StopAtCurrent();
    if (FRepeatShake) {
        DoShakeBriefly();
        FShakeRestartTimer->start();
    } else if (AnimationAllowed()) {
        AnimateFloat(FParentControl, RotationProperty, 0.0, ShakeEndTime);
    }
}

void TUXAni::StopShaking()
{
    if (!AnimationAllowed())
        return;
    FShakeRestartTimer->stop();
    // Freezes the swing at its present angle, so the turn back to 0 starts there and not from the
    // end angle.
    if (FPosAnimation)
        FPosAnimation->StopAtCurrent();
    AnimateFloat(FParentControl, RotationProperty, 0.0, ShakeEndTime);
}

void TUXAni::StopAllAnimation()
{
    StopFlashing();
    StopShaking();
}
