/*
 * Starts and stops animations of a single numeric property. Each animation is a child of its
 * target, which is how StopPropertyAnimation finds it again. AnimateFloat replaces what is running
 * on the property, while AnimateFloatDelay adds to it, so phases can be queued.
 */
#include "gui/controls/Animator.h"

#include "gui/controls/FloatAnimation.h"

#include <QPointer>
#include <QWidget>

TFloatAnimation *AnimateFloat(QObject *target, const QByteArray &propertyName, qreal newValue, qreal duration,
                              const QEasingCurve &interpolation)
{
    StopPropertyAnimation(target, propertyName);
    return AnimateFloatDelay(target, propertyName, newValue, duration, 0.0, interpolation);
}

TFloatAnimation *AnimateFloatDelay(QObject *target, const QByteArray &propertyName, qreal newValue,
                                   qreal duration, qreal delay, const QEasingCurve &interpolation)
{
    // Callers must expect null here, and the new value is not applied either.
    if (const auto *widget = qobject_cast<const QWidget *>(target); widget && widget->isHidden())
        return nullptr;
    auto *animation = new TFloatAnimation(target);
    animation->SetPropertyName(propertyName);
    animation->SetStopValue(newValue);
    animation->SetStartFromCurrent(true);
    animation->SetDuration(duration);
    animation->SetDelay(delay);
    animation->SetInterpolation(interpolation);
    // The animation is set to delete itself, so callers should not hold the returned pointer past
    // its end.
    animation->SetDeleteWhenDone(true);
    animation->Start();
    return animation;
}

void StopPropertyAnimation(QObject *target, const QByteArray &propertyName)
{
    // Collected first: ending one may start or delete others.
    QList<QPointer<TFloatAnimation>> running;
    for (QObject *child : target->children()) {
        auto *animation = qobject_cast<TFloatAnimation *>(child);
        // Property names match regardless of letter case, and animations not running are left
        // alone.
        if (animation && animation->Running() &&
            qstricmp(animation->PropertyName().constData(), propertyName.constData()) == 0)
            running.append(animation);
    }
    for (const QPointer<TFloatAnimation> &animation : running) {
        if (animation)
            animation->StopAtEnd();
    }
}
