#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMetaObject;
class QTimer;
class QWidget;
class TFloatAnimation;
class TUXAni;

// An event handler that takes the object that raised the event.
using TNotifyEvent = std::function<void(QObject *sender)>;

// Holds a procedure on behalf of a component so that the procedure lives exactly as long as the
// component that owns the adapter; the event source usually owns it, so both go together.
class TEventHandler : public QObject
{
    Q_OBJECT

public:
    explicit TEventHandler(QObject *owner);

    // Makes an adapter owned by `Owner` and returns its handler for `Handler`.
    static TNotifyEvent init(QObject *owner, TNotifyEvent handler);

    // Stores `Handler` (replacing any earlier one) and returns a handler bound to this adapter;
    // once the adapter is gone the returned handler does nothing.
    TNotifyEvent attach(TNotifyEvent handler);

    void onEvent(QObject *sender);

private:
    TNotifyEvent m_handler;
};

// Child lookup and the animation helper for any widget.
class TControlChildrenHelper
{
public:
    explicit TControlChildrenHelper(QWidget *control)
        : m_control(control)
    {
    }

    // The first direct child, in child order, of the class or a class derived from it.
    QObject *findChildByClass(const QMetaObject &metaClass) const;

    // Calls `Proc` with the first direct child of class T, if there is one.
    template <class T, class Procedure> void runForChild(Procedure &&procedure) const
    {
        if (auto *child = qobject_cast<T *>(findChildByClass(T::staticMetaObject)))
            procedure(child);
    }

    // The control's animation helper, made on first use; a control never has two.
    TUXAni *uxAni() const;

private:
    QWidget *m_control;
};

// Shorthand for TControlChildrenHelper(Control).uxAni().
TUXAni *uxAni(QWidget *control);

// Fades, flashes and shakes its control (the widget that owns it). Opacity is the widget's
// graphics opacity; shaking turns the control's "rotationAngle" property, so only controls that
// declare one (such as TImage) visibly shake. Durations and periods are in seconds.
class TUXAni : public QObject
{
    Q_OBJECT

public:
    // Throws std::invalid_argument when `owner` is not a widget.
    explicit TUXAni(QObject *owner);
    ~TUXAni() override;

    // Shows a hidden control at opacity 0 first, then fades it to `stopOpacity`.
    void easeIn(qreal stopOpacity, qreal duration);
    // easeIn, and the control takes mouse clicks again.
    void easeInForHit(qreal stopOpacity, qreal duration);
    // Fades to 0; the control stays shown but lets mouse clicks through.
    void easeOut(qreal duration);
    bool isEasedIn() const;

    void startFlashing(qreal period);
    void stopFlashing();
    // Opacity 1.0 down to 0.2 and back over twice `Period`.
    void flashOnce(qreal period);

    void startShaking();
    void stopShaking();
    // A one-second shake that dies away; with `repeatMsec` > 0 a new one starts every repeatMsec.
    void shakeBriefly(int repeatMsec);
    void shakePeriodically(int repeatMsec);

    void stopAllAnimation();

    // The reusable animations and the restart timer, for inspection.
    TFloatAnimation *opacityAnimation() const;
    TFloatAnimation *posAnimation() const;
    QTimer *shakeRestartTimer() const { return m_shakeRestartTimer; }
    bool repeatShake() const { return m_repeatShake; }

private:
    enum class TOperation { opInsert, opRemove };

    static QWidget *requireControl(QObject *owner);
    void notification(QObject *component, TOperation operation);
    bool animationAllowed() const;
    void flash(qreal period, bool loop);
    void doShakeBriefly();
    void shakeRestartStep();
    void endSwingOnceStill();

    QWidget *m_parentControl;
    QPointer<TFloatAnimation> m_opacityAnimation;
    QPointer<TFloatAnimation> m_posAnimation;
    QTimer *m_shakeRestartTimer;
    bool m_repeatShake = false;
    // Stand-ins for the component states in which no new animation may start: the helper is
    // being destroyed, or it is being told that its control is going away.
    bool m_destroying = false;
    bool m_freeNotification = false;
};
