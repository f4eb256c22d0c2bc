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

TNotifyEvent TEventHandler::init(QObject *Owner, TNotifyEvent Handler)
{
    return (new TEventHandler(Owner))->attach(std::move(Handler));
}

TNotifyEvent TEventHandler::attach(TNotifyEvent Handler)
{
    FHandler = std::move(Handler);
    return [adapter = QPointer<TEventHandler>(this)](QObject *Sender) {
        if (adapter)
            adapter->onEvent(Sender);
    };
}

void TEventHandler::onEvent(QObject *Sender)
{
    if (FHandler)
        FHandler(Sender);
}

// TControlChildrenHelper

QObject *TControlChildrenHelper::findChildByClass(const QMetaObject &metaClass) const
{
    for (QObject *child : FControl->children()) {
        if (metaClass.cast(child))
            return child;
    }
    return nullptr;
}

TUXAni *TControlChildrenHelper::uxAni() const
{
    if (auto *helper = qobject_cast<TUXAni *>(findChildByClass(TUXAni::staticMetaObject)))
        return helper;
    return new TUXAni(FControl);
}

TUXAni *uxAni(QWidget *Control)
{
    return TControlChildrenHelper(Control).uxAni();
}

// TUXAni

QWidget *TUXAni::requireControl(QObject *AOwner)
{
    auto *control = qobject_cast<QWidget *>(AOwner);
    if (!control)
        throw std::invalid_argument("TUXAni Owner must be a TControl");
    return control;
}

TUXAni::TUXAni(QObject *AOwner)
    : QObject(requireControl(AOwner))
    , FParentControl(static_cast<QWidget *>(AOwner))
    , FOpacityAnimation(new TFloatAnimation(FParentControl))
    , FPosAnimation(new TFloatAnimation(FParentControl))
    , FShakeRestartTimer(new QTimer(this))
{
    connect(FParentControl, &QObject::destroyed, this, [this](QObject *control) {
        FFreeNotification = true;
        notification(control, TOperation::opRemove);
    });
    for (TFloatAnimation *animation : {FOpacityAnimation.data(), FPosAnimation.data()}) {
        connect(animation, &QObject::destroyed, this,
                [this](QObject *gone) { notification(gone, TOperation::opRemove); });
    }

    FShakeRestartTimer->setSingleShot(false);
    const TNotifyEvent onTimer =
        TEventHandler::init(FShakeRestartTimer, [this](QObject *) { shakeRestartStep(); });
    connect(FShakeRestartTimer, &QTimer::timeout, FShakeRestartTimer,
            [onTimer, timer = FShakeRestartTimer] { onTimer(timer); });
}

TUXAni::~TUXAni()
{
    FDestroying = true;
    FShakeRestartTimer->stop();
}

TFloatAnimation *TUXAni::opacityAnimation() const
{
    return FOpacityAnimation;
}

TFloatAnimation *TUXAni::posAnimation() const
{
    return FPosAnimation;
}

void TUXAni::notification(QObject *AComponent, TOperation Operation)
{
    Q_UNUSED(AComponent);
    if (Operation == TOperation::opRemove)
        stopAllAnimation();
}

bool TUXAni::animationAllowed() const
{
    return !FDestroying && !FFreeNotification;
}

void TUXAni::easeIn(qreal StopOpacity, qreal Duration)
{
    if (FParentControl->isHidden()) {
        setWidgetOpacity(FParentControl, 0.0);
        FParentControl->show();
    }
    if (animationAllowed())
        animateFloat(FParentControl, OpacityProperty, StopOpacity, Duration);
    else
        setWidgetOpacity(FParentControl, 1.0);
}

void TUXAni::easeInForHit(qreal StopOpacity, qreal Duration)
{
    easeIn(StopOpacity, Duration);
    FParentControl->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TUXAni::easeOut(qreal Duration)
{
    if (animationAllowed())
        animateFloat(FParentControl, OpacityProperty, 0.0, Duration);
    else
        setWidgetOpacity(FParentControl, 0.0);
    FParentControl->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

bool TUXAni::isEasedIn() const
{
    return !FParentControl->isHidden() && widgetOpacity(FParentControl) > EasedInThreshold;
}

void TUXAni::startFlashing(qreal Period)
{
    flash(Period, true);
}

void TUXAni::flashOnce(qreal Period)
{
    flash(Period, false);
}

void TUXAni::flash(qreal Period, bool Loop)
{
    if (!animationAllowed() || !FOpacityAnimation)
        return;
    FOpacityAnimation->setDuration(Period);
    FOpacityAnimation->setLoop(Loop);
    FOpacityAnimation->setAutoReverse(true);
    FOpacityAnimation->setPropertyName(OpacityProperty);
    FOpacityAnimation->setStartValue(FlashHighOpacity);
    FOpacityAnimation->setStopValue(FlashLowOpacity);
    FOpacityAnimation->start();
}

void TUXAni::stopFlashing()
{
    if (FOpacityAnimation)
        FOpacityAnimation->stopAtCurrent();
    if (animationAllowed())
        animateFloat(FParentControl, OpacityProperty, FlashHighOpacity, FlashEndTime);
}

void TUXAni::startShaking()
{
    if (!animationAllowed() || !FPosAnimation)
        return;
    FPosAnimation->setDuration(SwingTime);
    FPosAnimation->setLoop(true);
    FPosAnimation->setAutoReverse(true);
    FPosAnimation->setPropertyName(RotationProperty);
    FPosAnimation->setStartValue(-SwingDegrees);
    FPosAnimation->setStopValue(SwingDegrees);
    FPosAnimation->start();
}

void TUXAni::doShakeBriefly()
{
    if (!animationAllowed() || !FPosAnimation)
        return;
    // A decay still running from the previous shake would otherwise be ended at 0 by the new
    // decay below, after the swing was widened again, and the new shake would not move at all.
    stopPropertyAnimation(FPosAnimation, SwingStartProperty);
    stopPropertyAnimation(FPosAnimation, SwingStopProperty);
    startShaking();
    const QEasingCurve decay(QEasingCurve::InSine);
    for (const QByteArray &property : {SwingStartProperty, SwingStopProperty}) {
        if (TFloatAnimation *fade = animateFloat(FPosAnimation, property, 0.0, SwingDecayTime, decay))
            connect(fade, &TFloatAnimation::finished, this, &TUXAni::endSwingOnceStill);
    }
}

void TUXAni::endSwingOnceStill()
{
    // A brief shake that has died away would otherwise keep its swing running at zero amplitude
    // until the far-off restart step, repainting the control for nothing.
    if (FRepeatShake || !FPosAnimation || !FPosAnimation->running())
        return;
    // Ended where the still swing would keep it: at rest, rotation 0.
    if (qFuzzyIsNull(FPosAnimation->startValue()) && qFuzzyIsNull(FPosAnimation->stopValue()))
        FPosAnimation->stopAtEnd();
}

void TUXAni::shakeBriefly(int RepeatMsec)
{
    if (!animationAllowed())
        return;
    FRepeatShake = RepeatMsec > 0;
    doShakeBriefly();
    FShakeRestartTimer->setInterval(FRepeatShake ? RepeatMsec : BriefShakeRestartMsec);
    FShakeRestartTimer->start();
}

void TUXAni::shakePeriodically(int RepeatMsec)
{
    shakeBriefly(RepeatMsec);
}

void TUXAni::shakeRestartStep()
{
    FShakeRestartTimer->stop();
    if (FPosAnimation)
        FPosAnimation->stopAtCurrent();
    if (FRepeatShake) {
        doShakeBriefly();
        FShakeRestartTimer->start();
    } else if (animationAllowed()) {
        animateFloat(FParentControl, RotationProperty, 0.0, ShakeEndTime);
    }
}

void TUXAni::stopShaking()
{
    if (!animationAllowed())
        return;
    FShakeRestartTimer->stop();
    if (FPosAnimation)
        FPosAnimation->stopAtCurrent();
    animateFloat(FParentControl, RotationProperty, 0.0, ShakeEndTime);
}

void TUXAni::stopAllAnimation()
{
    stopFlashing();
    stopShaking();
}
