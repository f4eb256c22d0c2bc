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
using TNotifyEvent = std::function<void(QObject *Sender)>;

// Holds a procedure on behalf of a component so that the procedure lives exactly as long as the
// component that owns the adapter; the event source usually owns it, so both go together.
class TEventHandler : public QObject
{
    Q_OBJECT

public:
    explicit TEventHandler(QObject *Owner);

    // Makes an adapter owned by `Owner` and returns its handler for `Handler`.
    static TNotifyEvent init(QObject *Owner, TNotifyEvent Handler);

    // Stores `Handler` (replacing any earlier one) and returns a handler bound to this adapter;
    // once the adapter is gone the returned handler does nothing.
    TNotifyEvent attach(TNotifyEvent Handler);

    void onEvent(QObject *Sender);

private:
    TNotifyEvent FHandler;
};

// Child lookup and the animation helper for any widget.
class TControlChildrenHelper
{
public:
    explicit TControlChildrenHelper(QWidget *Control)
        : FControl(Control)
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
    QWidget *FControl;
};

// Shorthand for TControlChildrenHelper(Control).uxAni().
TUXAni *uxAni(QWidget *Control);

// Fades, flashes and shakes its control (the widget that owns it). Opacity is the widget's
// graphics opacity; shaking turns the control's "rotationAngle" property, so only controls that
// declare one (such as TImage) visibly shake. Durations and periods are in seconds.
class TUXAni : public QObject
{
    Q_OBJECT

public:
    // Throws std::invalid_argument when `AOwner` is not a widget.
    explicit TUXAni(QObject *AOwner);
    ~TUXAni() override;

    // Shows a hidden control at opacity 0 first, then fades it to `StopOpacity`.
    void easeIn(qreal StopOpacity, qreal Duration);
    // easeIn, and the control takes mouse clicks again.
    void easeInForHit(qreal StopOpacity, qreal Duration);
    // Fades to 0; the control stays shown but lets mouse clicks through.
    void easeOut(qreal Duration);
    bool isEasedIn() const;

    void startFlashing(qreal Period);
    void stopFlashing();
    // Opacity 1.0 down to 0.2 and back over twice `Period`.
    void flashOnce(qreal Period);

    void startShaking();
    void stopShaking();
    // A one-second shake that dies away; with `RepeatMsec` > 0 a new one starts every RepeatMsec.
    void shakeBriefly(int RepeatMsec);
    void shakePeriodically(int RepeatMsec);

    void stopAllAnimation();

    // The reusable animations and the restart timer, for inspection.
    TFloatAnimation *opacityAnimation() const;
    TFloatAnimation *posAnimation() const;
    QTimer *shakeRestartTimer() const { return FShakeRestartTimer; }
    bool repeatShake() const { return FRepeatShake; }

private:
    enum class TOperation { opInsert, opRemove };

    static QWidget *requireControl(QObject *AOwner);
    void notification(QObject *AComponent, TOperation Operation);
    bool animationAllowed() const;
    void flash(qreal Period, bool Loop);
    void doShakeBriefly();
    void shakeRestartStep();
    void endSwingOnceStill();

    QWidget *FParentControl;
    QPointer<TFloatAnimation> FOpacityAnimation;
    QPointer<TFloatAnimation> FPosAnimation;
    QTimer *FShakeRestartTimer;
    bool FRepeatShake = false;
    // Stand-ins for the component states in which no new animation may start: the helper is
    // being destroyed, or it is being told that its control is going away.
    bool FDestroying = false;
    bool FFreeNotification = false;
};
