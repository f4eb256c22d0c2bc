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
    static TNotifyEvent Init(QObject *Owner, TNotifyEvent Handler);

    // Stores `Handler` (replacing any earlier one) and returns a handler bound to this adapter;
    // once the adapter is gone the returned handler does nothing.
    TNotifyEvent Attach(TNotifyEvent Handler);

    void OnEvent(QObject *Sender);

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
    QObject *FindChildByClass(const QMetaObject &Class) const;

    // Calls `Proc` with the first direct child of class T, if there is one.
    template <class T, class Procedure> void RunForChild(Procedure &&procedure) const
    {
        if (auto *child = qobject_cast<T *>(FindChildByClass(T::staticMetaObject)))
            procedure(child);
    }

    // The control's animation helper, made on first use; a control never has two.
    TUXAni *UXAni() const;

private:
    QWidget *FControl;
};

// Shorthand for TControlChildrenHelper(Control).UXAni().
TUXAni *UXAni(QWidget *Control);

// Fades, flashes and shakes its control (the widget that owns it). Opacity is the widget's
// graphics opacity; shaking turns the control's "RotationAngle" property, so only controls that
// declare one (such as TImage) visibly shake. Durations and periods are in seconds.
class TUXAni : public QObject
{
    Q_OBJECT

public:
    // Throws std::invalid_argument when `AOwner` is not a widget.
    explicit TUXAni(QObject *AOwner);
    ~TUXAni() override;

    // Shows a hidden control at opacity 0 first, then fades it to `StopOpacity`.
    void EaseIn(qreal StopOpacity, qreal Duration);
    // EaseIn, and the control takes mouse clicks again.
    void EaseInForHit(qreal StopOpacity, qreal Duration);
    // Fades to 0; the control stays shown but lets mouse clicks through.
    void EaseOut(qreal Duration);
    bool IsEasedIn() const;

    void StartFlashing(qreal Period);
    void StopFlashing();
    // Opacity 1.0 down to 0.2 and back over twice `Period`.
    void FlashOnce(qreal Period);

    void StartShaking();
    void StopShaking();
    // A one-second shake that dies away; with `RepeatMsec` > 0 a new one starts every RepeatMsec.
    void ShakeBriefly(int RepeatMsec);
    void ShakePeriodically(int RepeatMsec);

    void StopAllAnimation();

    // The reusable animations and the restart timer, for inspection.
    TFloatAnimation *OpacityAnimation() const;
    TFloatAnimation *PosAnimation() const;
    QTimer *ShakeRestartTimer() const { return FShakeRestartTimer; }
    bool RepeatShake() const { return FRepeatShake; }

private:
    enum class TOperation { opInsert, opRemove };

    static QWidget *RequireControl(QObject *AOwner);
    void Notification(QObject *AComponent, TOperation Operation);
    bool AnimationAllowed() const;
    void Flash(qreal Period, bool Loop);
    void DoShakeBriefly();
    void ShakeRestartStep();
    void EndSwingOnceStill();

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
