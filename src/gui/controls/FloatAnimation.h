#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QTimer;
class QVariantAnimation;

// A reusable animation of one floating-point property of its parent object (the parent is the
// object whose property it drives, so every animation of an object can be found among its
// children). startValue and stopValue may change while it runs; each frame reads them afresh,
// which lets another animation shrink a running swing.
//
// Properties are looked up by name without regard to letter case among the parent's writable
// declared Qt properties. A widget without such a property still understands "Opacity" (its graphics
// opacity), "Position.X", "Position.Y", "Width" and "Height". Unknown names are left alone.
//
// An animation whose parent widget is hidden does not start, and a running one ends at its end
// value once its parent widget is hidden.
class TFloatAnimation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal StartValue READ startValue WRITE setStartValue)
    Q_PROPERTY(qreal StopValue READ stopValue WRITE setStopValue)

public:
    explicit TFloatAnimation(QObject *parent);
    ~TFloatAnimation() override;

    QByteArray propertyName() const { return m_propertyName; }
    void setPropertyName(const QByteArray &name) { m_propertyName = name; }
    qreal startValue() const { return m_startValue; }
    void setStartValue(qreal value) { m_startValue = value; }
    qreal stopValue() const { return m_stopValue; }
    void setStopValue(qreal value) { m_stopValue = value; }
    // Seconds for one run from startValue to stopValue.
    qreal duration() const { return m_duration; }
    void setDuration(qreal seconds) { m_duration = seconds; }
    // Seconds to wait after Start before the first frame.
    qreal delay() const { return m_delay; }
    void setDelay(qreal seconds) { m_delay = seconds; }
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    // Runs back to startValue after reaching stopValue.
    bool autoReverse() const { return m_autoReverse; }
    void setAutoReverse(bool autoReverse) { m_autoReverse = autoReverse; }
    QEasingCurve interpolation() const { return m_interpolation; }
    void setInterpolation(const QEasingCurve &curve) { m_interpolation = curve; }
    // Takes startValue from the property's value at the first frame.
    bool startFromCurrent() const { return m_startFromCurrent; }
    void setStartFromCurrent(bool fromCurrent) { m_startFromCurrent = fromCurrent; }
    // Deletes itself once it has ended, however it ended.
    bool deleteWhenDone() const { return m_deleteWhenDone; }
    void setDeleteWhenDone(bool deleteWhenDone) { m_deleteWhenDone = deleteWhenDone; }

    // True from Start until the animation ends, including the delay.
    bool running() const;

    // Starts from the beginning, also when running already.
    void start();
    // Ends and leaves the property where it is.
    void stopAtCurrent();
    // Ends and sets the property to stopValue.
    void stopAtEnd();

    // The current value of a float property as this class resolves names (see above); 0 when the
    // object has no such property.
    static qreal readProperty(const QObject *target, const QByteArray &name);
    static void writeProperty(QObject *target, const QByteArray &name, qreal value);

signals:
    // The animation has ended: by itself, or through stopAtCurrent or stopAtEnd.
    void finished();

private:
    void beginFrames();
    void applyProgress(qreal progress);
    void end();
    bool parentWidgetHidden() const;

    QByteArray m_propertyName;
    qreal m_startValue = 0.0;
    qreal m_stopValue = 0.0;
    qreal m_duration = 0.2;
    qreal m_delay = 0.0;
    bool m_loop = false;
    bool m_autoReverse = false;
    QEasingCurve m_interpolation{QEasingCurve::Linear};
    bool m_startFromCurrent = false;
    bool m_deleteWhenDone = false;

    QTimer *m_delayTimer;
    QVariantAnimation *m_driver;
};
