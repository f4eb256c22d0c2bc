#include "gui/controls/Animator.h"

#include "gui/controls/FloatAnimation.h"

#include <QPointer>
#include <QWidget>

TFloatAnimation *animateFloat(QObject *target, const QByteArray &propertyName, qreal newValue, qreal duration,
                              const QEasingCurve &interpolation)
{
    stopPropertyAnimation(target, propertyName);
    return animateFloatDelay(target, propertyName, newValue, duration, 0.0, interpolation);
}

TFloatAnimation *animateFloatDelay(QObject *target, const QByteArray &propertyName, qreal newValue,
                                   qreal duration, qreal delay, const QEasingCurve &interpolation)
{
    if (const auto *widget = qobject_cast<const QWidget *>(target); widget && widget->isHidden())
        return nullptr;
    auto *animation = new TFloatAnimation(target);
    animation->setPropertyName(propertyName);
    animation->setStopValue(newValue);
    animation->setStartFromCurrent(true);
    animation->setDuration(duration);
    animation->setDelay(delay);
    animation->setInterpolation(interpolation);
    animation->setDeleteWhenDone(true);
    animation->start();
    return animation;
}

void stopPropertyAnimation(QObject *target, const QByteArray &propertyName)
{
    // Collected first: ending one may start or delete others.
    QList<QPointer<TFloatAnimation>> running;
    for (QObject *child : target->children()) {
        auto *animation = qobject_cast<TFloatAnimation *>(child);
        if (animation && animation->running() &&
            qstricmp(animation->propertyName().constData(), propertyName.constData()) == 0)
            running.append(animation);
    }
    for (const QPointer<TFloatAnimation> &animation : running) {
        if (animation)
            animation->stopAtEnd();
    }
}
