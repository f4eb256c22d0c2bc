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
    explicit TAniCallout(QWidget *owner = nullptr);
    ~TAniCallout() override;

    // The window always animates; without animation panel and layer appear and go at once.
    void popIn(bool enableAnimation);
    void popOut(bool enableAnimation);

    // Visible exactly while popped in; setting it pops in or out with animation.
    bool isChecked() const;
    void setIsChecked(bool checked);

    // Whether popping in and out shows and hides the lock layer. Switched while the panel is
    // open, the layer follows at once.
    bool enableLock() const { return m_enableLock; }
    void setEnableLock(bool enable);
    // Whether a click on the lock layer pops the panel out; otherwise the click is swallowed.
    bool enableBgClickUnlock() const { return m_enableBgClickUnlock; }
    void setEnableBgClickUnlock(bool enable) { m_enableBgClickUnlock = enable; }
    // The control the lock layer covers; none means the panel pops without a layer.
    QWidget *lockedControl() const { return m_lockedControl; }
    void setLockedControl(QWidget *control) { m_lockedControl = control; }
    // Opacity of the shown lock layer; a layer that is showing fades to a new value.
    qreal lockOpacity() const { return m_lockOpacity; }
    void setLockOpacity(qreal opacity);
    // Stored without surrounding blanks; empty means no group.
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &name);
    // Whether the name is worth keeping in a saved layout: not empty, "0" or "-1".
    bool groupNameStored() const;
    // Seconds for every fade of panel and lock layer.
    qreal animationTime() const { return m_animationTime; }
    void setAnimationTime(qreal seconds) { m_animationTime = seconds; }

    // Raised with the panel as sender after it has popped in, and after it has popped out.
    TNotifyEvent onCalloutShow;
    TNotifyEvent onCalloutHide;

    // The pointer: its side, where it starts along that side (0 centres it, a negative value
    // counts from the far end), how wide its base is and how far it sticks out.
    TCalloutPosition calloutPosition() const { return m_calloutPosition; }
    void setCalloutPosition(TCalloutPosition position);
    qreal calloutOffset() const { return m_calloutOffset; }
    void setCalloutOffset(qreal offset);
    qreal calloutWidth() const { return m_calloutWidth; }
    void setCalloutWidth(qreal width);
    qreal calloutLength() const { return m_calloutLength; }
    void setCalloutLength(qreal length);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // The layer that dims the locked control.
    QWidget *lockLayer() const;

    // The bubble's outline in the panel's coordinates.
    QPainterPath outlinePath() const;

protected:
    virtual void lockBelow(bool animate);
    virtual void unlockBelow(bool animate);
    virtual void animateIn();
    virtual void lockRectClick(QObject *sender);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static void sendGroupMessage(TAniCallout *sender, const QString &groupName);
    void groupMessageCall(QObject *sender, const QString &groupName);
    void followParent();

    QPointer<TCalloutLockLayer> m_bgRect;
    QPointer<QWidget> m_lockedControl;
    qreal m_lockOpacity = 0.15;
    bool m_enableLock = true;
    QString m_groupName;
    qreal m_animationTime = 0.2;
    bool m_enableBgClickUnlock = true;
    // The layer's distance to its parent's edges, kept while the parent is resized.
    QMargins m_lockAnchors;
    bool m_lockAnchored = false;

    TCalloutPosition m_calloutPosition = TCalloutPosition::Top;
    qreal m_calloutOffset = 0.0;
    qreal m_calloutWidth = 23.0;
    qreal m_calloutLength = 11.0;
    QColor m_fillColor{0xE0, 0xE0, 0xE0};
    QColor m_strokeColor{Qt::black};
    qreal m_cornerRadius = 0.0;
};
