/*
 * Runs fades, flashes and swings on a widget through a helper object that is stored as the
 * widget's child and found again by its class. Two reusable animations carry the flash and the
 * swing, while one-off changes go through animateFloat. A brief shake is an endless swing whose
 * two end angles are themselves animated to 0, and a timer either starts the next shake or tidies
 * up. Nothing new starts once the control or the helper is going away, and the animations may
 * vanish first, so they are checked before use.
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

TEventHandler::TEventHandler(QObject *owner)
    : QObject(owner)
{
}

TNotifyEvent TEventHandler::init(QObject *owner, TNotifyEvent handler)
{
    return (new TEventHandler(owner))->attach(std::move(handler));
}

TNotifyEvent TEventHandler::attach(TNotifyEvent handler)
{
    m_handler = std::move(handler);
    // The returned function holds a guarded pointer and not the handler itself, so a later
    // attach() also changes what handlers returned earlier will call.
    return [adapter = QPointer<TEventHandler>(this)](QObject *sender) {
        if (adapter)
            adapter->onEvent(sender);
    };
}

void TEventHandler::onEvent(QObject *sender)
{
    if (m_handler)
        m_handler(sender);
}

// TControlChildrenHelper

QObject *TControlChildrenHelper::findChildByClass(const QMetaObject &metaClass) const
{
    for (QObject *child : m_control->children()) {
        if (metaClass.cast(child))
            return child;
    }
    return nullptr;
}

TUXAni *TControlChildrenHelper::uxAni() const
{
    // The new helper becomes a child of the control, which is how the next call finds it and why
    // the control deletes it.
    if (auto *helper = qobject_cast<TUXAni *>(findChildByClass(TUXAni::staticMetaObject)))
        return helper;
    return new TUXAni(m_control);
}

TUXAni *uxAni(QWidget *control)
{
    return TControlChildrenHelper(control).uxAni();
}

// TUXAni

QWidget *TUXAni::requireControl(QObject *owner)
{
    // Called from the constructor's base initialiser, so a wrong owner throws before any member is
    // built, and the static_cast that follows there can rely on the type.
    auto *control = qobject_cast<QWidget *>(owner);
    if (!control)
        throw std::invalid_argument("TUXAni Owner must be a TControl");
    return control;
}

TUXAni::TUXAni(QObject *owner)
    : QObject(requireControl(owner))
    , m_parentControl(static_cast<QWidget *>(owner))
    , m_opacityAnimation(new TFloatAnimation(m_parentControl))
    , m_posAnimation(new TFloatAnimation(m_parentControl))
    , m_shakeRestartTimer(new QTimer(this))
{
    // The flag must be set before notification(), because stopping the animations would otherwise
    // start closing fades on a control that is being destroyed.
    connect(m_parentControl, &QObject::destroyed, this, [this](QObject *control) {
        m_freeNotification = true;
        notification(control, TOperation::opRemove);
    });
    // Both animations are children of the control, since a TFloatAnimation drives its parent. They
    // can therefore be deleted independently of this helper, and losing either one stops the
    // remaining effects.
    for (TFloatAnimation *animation : {m_opacityAnimation.data(), m_posAnimation.data()}) {
        connect(animation, &QObject::destroyed, this,
                [this](QObject *gone) { notification(gone, TOperation::opRemove); });
    }

    m_shakeRestartTimer->setSingleShot(false);
    // The adapter belongs to the timer, so the step can't be called through it after the timer has
    // gone.
    const TNotifyEvent onTimer =
        TEventHandler::init(m_shakeRestartTimer, [this](QObject *) { shakeRestartStep(); });
    connect(m_shakeRestartTimer, &QTimer::timeout, m_shakeRestartTimer,
            [onTimer, timer = m_shakeRestartTimer] { onTimer(timer); });
}

TUXAni::~TUXAni()
{
    m_destroying = true;
    m_shakeRestartTimer->stop();
}

TFloatAnimation *TUXAni::opacityAnimation() const
{
    return m_opacityAnimation;
}

TFloatAnimation *TUXAni::posAnimation() const
{
    return m_posAnimation;
}

void TUXAni::notification(QObject *component, TOperation operation)
{
    Q_UNUSED(component);
    if (operation == TOperation::opRemove)
        stopAllAnimation();
}

bool TUXAni::animationAllowed() const
{
    return !m_destroying && !m_freeNotification;
}

void TUXAni::easeIn(qreal stopOpacity, qreal duration)
{
    // The order matters: opacity 0 comes before show() so that the control does not appear at full
    // strength for a moment, and show() comes before the fade because a TFloatAnimation does not
    // start on a hidden widget.
    if (m_parentControl->isHidden()) {
        setWidgetOpacity(m_parentControl, 0.0);
        m_parentControl->show();
    }
    if (animationAllowed())
        animateFloat(m_parentControl, OpacityProperty, stopOpacity, duration);
    else
        setWidgetOpacity(m_parentControl, 1.0);
}

void TUXAni::easeInForHit(qreal stopOpacity, qreal duration)
{
    easeIn(stopOpacity, duration);
    m_parentControl->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TUXAni::easeOut(qreal duration)
{
    if (animationAllowed())
        animateFloat(m_parentControl, OpacityProperty, 0.0, duration);
    else
        setWidgetOpacity(m_parentControl, 0.0);
    // Takes effect at once and not when the fade ends, so clicks pass through a control that is
    // still fading. A plain easeIn does not undo this; easeInForHit does.
    m_parentControl->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

bool TUXAni::isEasedIn() const
{
    // Reads the opacity of the moment, so the answer is already true early in a fade in and stays
    // true until a fade out is almost complete.
    return !m_parentControl->isHidden() && widgetOpacity(m_parentControl) > EasedInThreshold;
}

void TUXAni::startFlashing(qreal period)
{
    flash(period, true);
}

void TUXAni::flashOnce(qreal period)
{
    flash(period, false);
}

void TUXAni::flash(qreal period, bool loop)
{
    if (!animationAllowed() || !m_opacityAnimation)
        return;
    // The animation is reused, so each setting is written anew before the start. With a period of
    // 0.5 the opacity passes 0.6 after a quarter of a second, reaches 0.2 at half a second and is
    // back at 1.0 after one second.
    m_opacityAnimation->setDuration(period);
    m_opacityAnimation->setLoop(loop);
    m_opacityAnimation->setAutoReverse(true);
    m_opacityAnimation->setPropertyName(OpacityProperty);
    m_opacityAnimation->setStartValue(FlashHighOpacity);
    m_opacityAnimation->setStopValue(FlashLowOpacity);
    m_opacityAnimation->start();
}

void TUXAni::stopFlashing()
{
    // The flash has to stop before the closing fade, or both would write the opacity. The fade to
    // 1.0 also runs when no flash was active.
    if (m_opacityAnimation)
        m_opacityAnimation->stopAtCurrent();
    if (animationAllowed())
        animateFloat(m_parentControl, OpacityProperty, FlashHighOpacity, FlashEndTime);
}

void TUXAni::startShaking()
{
    if (!animationAllowed() || !m_posAnimation)
        return;
    // Each sweep from -30 to 30 degrees takes 0.12 seconds, so there and back takes 0.24, repeated
    // until something stops it.
    m_posAnimation->setDuration(SwingTime);
    m_posAnimation->setLoop(true);
    m_posAnimation->setAutoReverse(true);
    m_posAnimation->setPropertyName(RotationProperty);
    m_posAnimation->setStartValue(-SwingDegrees);
    m_posAnimation->setStopValue(SwingDegrees);
    m_posAnimation->start();
}

void TUXAni::doShakeBriefly()
{
    if (!animationAllowed() || !m_posAnimation)
        return;
    // A decay still running from the previous shake would otherwise be ended at 0 by the new
    // decay below, after the swing was widened again, and the new shake would not move at all.
    stopPropertyAnimation(m_posAnimation, SwingStartProperty);
    stopPropertyAnimation(m_posAnimation, SwingStopProperty);
    // Must come before the decay, since it sets the end angles back to -30 and 30, from which they
    // then shrink.
    startShaking();
    const QEasingCurve decay(QEasingCurve::InSine);
    // The swing reads both ends at each frame, so it narrows as they approach 0. InSine starts
    // gently: after half a second it stands at about 0.29, which leaves some 21 degrees on each
    // side.
    for (const QByteArray &property : {SwingStartProperty, SwingStopProperty}) {
        // Both decays report here; the swing is ended only when both of its ends are at 0,
        // whichever decay finishes last.
        if (TFloatAnimation *fade = animateFloat(m_posAnimation, property, 0.0, SwingDecayTime, decay))
            connect(fade, &TFloatAnimation::finished, this, &TUXAni::endSwingOnceStill);
    }
}

void TUXAni::endSwingOnceStill()
{
    // A brief shake that has died away would otherwise keep its swing running at zero amplitude
    // until the far-off restart step, repainting the control for nothing.
    if (m_repeatShake || !m_posAnimation || !m_posAnimation->running())
        return;
    // Ended where the still swing would keep it: at rest, rotation 0.
    if (qFuzzyIsNull(m_posAnimation->startValue()) && qFuzzyIsNull(m_posAnimation->stopValue()))
        m_posAnimation->stopAtEnd();
}

void TUXAni::shakeBriefly(int repeatMsec)
{
    if (!animationAllowed())
        return;
    m_repeatShake = repeatMsec > 0;
    doShakeBriefly();
    // Zero or a negative repeat means a single shake, with the timer set to 1,000,000 ms, nearly
    // 17 minutes. Starting the timer again restarts its count, so a new call replaces the earlier
    // schedule.
    m_shakeRestartTimer->setInterval(m_repeatShake ? repeatMsec : BriefShakeRestartMsec);
    m_shakeRestartTimer->start();
}

void TUXAni::shakePeriodically(int repeatMsec)
{
    shakeBriefly(repeatMsec);
}

void TUXAni::shakeRestartStep()
{
    // The timer is a repeating one; stopping it here makes the tidying step run once, while the
    // repeating case starts it again with the same interval.
    m_shakeRestartTimer->stop();
    if (m_posAnimation)
        m_posAnimation->stopAtCurrent();
    if (m_repeatShake) {
        doShakeBriefly();
        m_shakeRestartTimer->start();
    } else if (animationAllowed()) {
        animateFloat(m_parentControl, RotationProperty, 0.0, ShakeEndTime);
    }
}

void TUXAni::stopShaking()
{
    if (!animationAllowed())
        return;
    // Stopping the timer is what ends periodic shaking, as m_repeatShake keeps its value. The
    // control then turns from its present angle back to 0 in a tenth of a second.
    m_shakeRestartTimer->stop();
    if (m_posAnimation)
        m_posAnimation->stopAtCurrent();
    animateFloat(m_parentControl, RotationProperty, 0.0, ShakeEndTime);
}

void TUXAni::stopAllAnimation()
{
    stopFlashing();
    stopShaking();
}
