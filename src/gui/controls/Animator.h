#pragma once

#include <QByteArray>
#include <QEasingCurve>

class QObject;
class TFloatAnimation;

// One-shot animations of a float property of `target`, named as TFloatAnimation names them.
// Each is a child of `target` and deletes itself when it has ended. They return the animation,
// or nullptr when none was started (a hidden widget does not animate).

// Ends every running animation of the same property of `target` at its end value, then animates
// the property from its current value to `newValue` over `duration` seconds.
TFloatAnimation *animateFloat(QObject *target, const QByteArray &propertyName, qreal newValue, qreal duration,
                              const QEasingCurve &interpolation = QEasingCurve::Linear);

// Waits `delay` seconds, then animates from the value the property has at that moment. Other
// animations of the property are left running, so several delayed ones may run side by side.
TFloatAnimation *animateFloatDelay(QObject *target, const QByteArray &propertyName, qreal newValue,
                                   qreal duration, qreal delay,
                                   const QEasingCurve &interpolation = QEasingCurve::Linear);

// Ends every running animation of the property (letter case ignored) that is a child of
// `target`, leaving the property at each animation's end value.
void stopPropertyAnimation(QObject *target, const QByteArray &propertyName);
