#pragma once

#include "gui/controls/ControlHelper.h"

#include <QColor>
#include <QMargins>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class TCalloutLockLayer;

// The side of the panel that carries the pointer.
enum class TCalloutPosition { Top, Left, Bottom, Right };

// A pop-up panel shaped like a speech bubble: a rectangle with a pointer on one side. Popping in
// fades it in above everything while a dark lock layer fades in over the locked control, dimming
// it and catching its clicks; a click on the layer pops the panel out again. Panels that share a
// group name act like radio buttons: popping one in pops the others of the group out.
//
// While the lock layer is up, Tab and Shift+Tab go round the panel's own controls: the keyboard
// cannot reach what the layer covers any more than the mouse can.
//
// The panel is hidden when made. Its lock layer lies beside it on the same parent (normally the
// window), so the parent's coordinates are the layer's.
class TAniCallout : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsChecked READ isChecked WRITE setIsChecked)

public:
    explicit TAniCallout(QWidget *AOwner = nullptr);
    ~TAniCallout() override;

    // The window always animates; without animation panel and layer appear and go at once.
    void popIn(bool EnableAnimation);
    void popOut(bool EnableAnimation);

    // Visible exactly while popped in; setting it pops in or out with animation.
    bool isChecked() const;
    void setIsChecked(bool checked);

    // Whether popping in and out shows and hides the lock layer. Switched while the panel is
    // open, the layer follows at once.
    bool enableLock() const { return FEnableLock; }
    void setEnableLock(bool enable);
    // Whether a click on the lock layer pops the panel out; otherwise the click is swallowed.
    bool enableBgClickUnlock() const { return FEnableBgClickUnlock; }
    void setEnableBgClickUnlock(bool enable) { FEnableBgClickUnlock = enable; }
    // The control the lock layer covers; none means the panel pops without a layer.
    QWidget *lockedControl() const { return FLockedControl; }
    void setLockedControl(QWidget *control) { FLockedControl = control; }
    // Opacity of the shown lock layer; a layer that is showing fades to a new value.
    qreal lockOpacity() const { return FLockOpacity; }
    void setLockOpacity(qreal opacity);
    // Stored without surrounding blanks; empty means no group.
    QString GroupName() const { return FGroupName; }
    void setGroupName(const QString &name);
    // Whether the name is worth keeping in a saved layout: not empty, "0" or "-1".
    bool groupNameStored() const;
    // Seconds for every fade of panel and lock layer.
    qreal animationTime() const { return FAnimationTime; }
    void setAnimationTime(qreal seconds) { FAnimationTime = seconds; }

    // Raised with the panel as sender after it has popped in, and after it has popped out.
    TNotifyEvent OnCalloutShow;
    TNotifyEvent OnCalloutHide;

    // The pointer: its side, where it starts along that side (0 centres it, a negative value
    // counts from the far end), how wide its base is and how far it sticks out.
    TCalloutPosition calloutPosition() const { return FCalloutPosition; }
    void setCalloutPosition(TCalloutPosition position);
    qreal calloutOffset() const { return FCalloutOffset; }
    void setCalloutOffset(qreal offset);
    qreal calloutWidth() const { return FCalloutWidth; }
    void setCalloutWidth(qreal width);
    qreal calloutLength() const { return FCalloutLength; }
    void setCalloutLength(qreal length);

    QColor fillColor() const { return FFillColor; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return FStrokeColor; }
    void setStrokeColor(const QColor &color);
    qreal cornerRadius() const { return FCornerRadius; }
    void setCornerRadius(qreal radius);

    // The layer that dims the locked control.
    QWidget *lockLayer() const;

    // The bubble's outline in the panel's coordinates.
    QPainterPath outlinePath() const;

protected:
    virtual void lockBelow(bool animate);
    virtual void unlockBelow(bool animate);
    virtual void animateIn();
    virtual void lockRectClick(QObject *Sender);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static void sendGroupMessage(TAniCallout *Sender, const QString &GroupName);
    void groupMessageCall(QObject *Sender, const QString &GroupName);
    void followParent();

    QPointer<TCalloutLockLayer> FBgRect;
    QPointer<QWidget> FLockedControl;
    qreal FLockOpacity = 0.15;
    bool FEnableLock = true;
    QString FGroupName;
    qreal FAnimationTime = 0.2;
    bool FEnableBgClickUnlock = true;
    // The layer's distance to its parent's edges, kept while the parent is resized.
    QMargins FLockAnchors;
    bool FLockAnchored = false;

    TCalloutPosition FCalloutPosition = TCalloutPosition::Top;
    qreal FCalloutOffset = 0.0;
    qreal FCalloutWidth = 23.0;
    qreal FCalloutLength = 11.0;
    QColor FFillColor{0xE0, 0xE0, 0xE0};
    QColor FStrokeColor{Qt::black};
    qreal FCornerRadius = 0.0;
};
