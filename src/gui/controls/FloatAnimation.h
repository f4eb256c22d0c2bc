#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QTimer;
class QVariantAnimation;

// A reusable animation of one floating-point property of its parent object (the parent is the
// object whose property it drives, so every animation of an object can be found among its
// children). StartValue and StopValue may change while it runs; each frame reads them afresh,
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
    Q_PROPERTY(qreal StartValue READ StartValue WRITE SetStartValue)
    Q_PROPERTY(qreal StopValue READ StopValue WRITE SetStopValue)

public:
    explicit TFloatAnimation(QObject *parent);
    ~TFloatAnimation() override;

    QByteArray PropertyName() const { return m_propertyName; }
    void SetPropertyName(const QByteArray &name) { m_propertyName = name; }
    qreal StartValue() const { return m_startValue; }
    void SetStartValue(qreal value) { m_startValue = value; }
    qreal StopValue() const { return m_stopValue; }
    void SetStopValue(qreal value) { m_stopValue = value; }
    // Seconds for one run from StartValue to StopValue.
    qreal Duration() const { return m_duration; }
    void SetDuration(qreal seconds) { m_duration = seconds; }
    // Seconds to wait after Start before the first frame.
    qreal Delay() const { return m_delay; }
    void SetDelay(qreal seconds) { m_delay = seconds; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Runs back to StartValue after reaching StopValue.
    bool AutoReverse() const { return m_autoReverse; }
    void SetAutoReverse(bool autoReverse) { m_autoReverse = autoReverse; }
    QEasingCurve Interpolation() const { return m_interpolation; }
    void SetInterpolation(const QEasingCurve &curve) { m_interpolation = curve; }
    // Takes StartValue from the property's value at the first frame.
    bool StartFromCurrent() const { return m_startFromCurrent; }
    void SetStartFromCurrent(bool fromCurrent) { m_startFromCurrent = fromCurrent; }
    // Deletes itself once it has ended, however it ended.
    bool DeleteWhenDone() const { return m_deleteWhenDone; }
    void SetDeleteWhenDone(bool deleteWhenDone) { m_deleteWhenDone = deleteWhenDone; }

    // True from Start until the animation ends, including the delay.
    bool Running() const;

    // Starts from the beginning, also when running already.
    void Start();
    // Ends and leaves the property where it is.
    void StopAtCurrent();
    // Ends and sets the property to StopValue.
    void StopAtEnd();

    // The current value of a float property as this class resolves names (see above); 0 when the
    // object has no such property.
    static qreal ReadProperty(const QObject *target, const QByteArray &name);
    static void WriteProperty(QObject *target, const QByteArray &name, qreal value);

signals:
    // The animation has ended: by itself, or through StopAtCurrent or StopAtEnd.
    void Finished();

private:
    void BeginFrames();
    void ApplyProgress(qreal progress);
    void End();
    bool ParentWidgetHidden() const;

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
