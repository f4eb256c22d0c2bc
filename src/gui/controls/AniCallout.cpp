#include "gui/controls/AniCallout.h"

#include "gui/controls/Animator.h"
#include "gui/controls/CalloutLockLayer.h"
#include "gui/controls/WidgetOpacity.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QByteArray OpacityProperty = QByteArrayLiteral("Opacity");
constexpr qreal LockShowingThreshold = 0.001;

// Every live panel hears every group message; delivery is synchronous.
QList<TAniCallout *> &groupSubscribers()
{
    static QList<TAniCallout *> subscribers;
    return subscribers;
}

// Group names match regardless of the case of the letters A to Z only.
bool sameGroupName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// Where `control` lies in the coordinates of `onto`.
QRect rectOn(const QWidget *control, const QWidget *onto)
{
    if (control == onto)
        return onto->rect();
    if (onto->isAncestorOf(control))
        return QRect(control->mapTo(onto, QPoint(0, 0)), control->size());
    return QRect(onto->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
}

// Sets an opacity at once; a fade still running would otherwise overwrite it on its next frame.
void setOpacityAtOnce(QWidget *widget, qreal opacity)
{
    stopPropertyAnimation(widget, OpacityProperty);
    setWidgetOpacity(widget, opacity);
}

} // namespace

TAniCallout::TAniCallout(QWidget *AOwner)
    : QWidget(AOwner)
{
    groupSubscribers().append(this);
    followParent();
    hide();
}

TAniCallout::~TAniCallout()
{
    groupSubscribers().removeOne(this);
    // The layer is the parent's child; left behind it would dim the window for a panel that is gone.
    delete FBgRect;
}

void TAniCallout::followParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    if (!FBgRect) {
        FBgRect = new TCalloutLockLayer(parent);
        FBgRect->OnClick = [this] { lockRectClick(FBgRect); };
    } else if (FBgRect->parentWidget() != parent) {
        FBgRect->parentWidget()->removeEventFilter(this);
        FBgRect->setParent(parent);
        FBgRect->setAttribute(Qt::WA_TransparentForMouseEvents);
        setOpacityAtOnce(FBgRect, 0.0);
        FBgRect->hide();
    }
    parent->installEventFilter(this);
}

bool TAniCallout::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        followParent();
    return QWidget::event(event);
}

bool TAniCallout::eventFilter(QObject *watched, QEvent *event)
{
    // The layer is anchored to all four sides of the parent.
    if (event->type() == QEvent::Resize && FLockAnchored && FBgRect && watched == FBgRect->parentWidget())
        FBgRect->setGeometry(FBgRect->parentWidget()->rect() - FLockAnchors);
    return QWidget::eventFilter(watched, event);
}

bool TAniCallout::focusNextPrevChild(bool next)
{
    if (isHidden() || !FEnableLock || !FLockedControl || !FBgRect)
        return QWidget::focusNextPrevChild(next);
    // The window's focus chain runs through the panel; follow it round, keeping to the panel.
    QWidget *current = QApplication::focusWidget();
    if (!current || !isAncestorOf(current))
        current = this;
    QWidget *candidate = current;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        const bool takesTab = (candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        // A control that hands its focus on (a spin box's line edit) is no stop of its own: the
        // focus would land where it already is.
        if (isAncestorOf(candidate) && takesTab && !candidate->focusProxy() && candidate->isVisibleTo(this) &&
            candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != current);
    return true;
}

QWidget *TAniCallout::lockLayer() const
{
    return FBgRect;
}

bool TAniCallout::isChecked() const
{
    return !isHidden();
}

void TAniCallout::setIsChecked(bool checked)
{
    if (checked)
        popIn(true);
    else
        popOut(true);
}

void TAniCallout::popIn(bool EnableAnimation)
{
    if (!isHidden())
        return;
    sendGroupMessage(this, FGroupName);
    if (FEnableLock)
        lockBelow(EnableAnimation);
    if (EnableAnimation) {
        animateIn();
    } else {
        setOpacityAtOnce(this, 1.0);
        show();
    }
    raise();
    if (OnCalloutShow)
        OnCalloutShow(this);
}

void TAniCallout::popOut(bool EnableAnimation)
{
    if (isHidden())
        return;
    if (FEnableLock)
        unlockBelow(EnableAnimation);
    hide();
    if (OnCalloutHide)
        OnCalloutHide(this);
}

void TAniCallout::animateIn()
{
    setWidgetOpacity(this, 0.0);
    show();
    animateFloat(this, OpacityProperty, 1.0, FAnimationTime);
}

void TAniCallout::lockBelow(bool animate)
{
    if (!FLockedControl || !FBgRect)
        return;
    QWidget *parent = FBgRect->parentWidget();
    const QRect covered = rectOn(FLockedControl, parent);
    FBgRect->setGeometry(covered);
    FBgRect->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    FBgRect->raise();
    FBgRect->show();
    FLockAnchored = true;
    FLockAnchors = QMargins(covered.left(), covered.top(), parent->width() - covered.right() - 1,
                            parent->height() - covered.bottom() - 1);
    if (animate) {
        setWidgetOpacity(FBgRect, 0.0);
        animateFloat(FBgRect, OpacityProperty, FLockOpacity, FAnimationTime);
    } else {
        setOpacityAtOnce(FBgRect, FLockOpacity);
    }
}

void TAniCallout::unlockBelow(bool animate)
{
    if (!FBgRect)
        return;
    if (animate)
        animateFloat(FBgRect, OpacityProperty, 0.0, FAnimationTime);
    else
        setOpacityAtOnce(FBgRect, 0.0);
    // Clicks reach the window again while the layer is still fading.
    FBgRect->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TAniCallout::lockRectClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (!isHidden() && FEnableBgClickUnlock)
        popOut(true);
}

void TAniCallout::setEnableLock(bool enable)
{
    if (!isHidden() && enable != FEnableLock) {
        if (enable)
            lockBelow(false);
        else
            unlockBelow(false);
    }
    FEnableLock = enable;
}

void TAniCallout::setLockOpacity(qreal opacity)
{
    FLockOpacity = opacity;
    if (FBgRect && widgetOpacity(FBgRect) > LockShowingThreshold)
        animateFloat(FBgRect, OpacityProperty, FLockOpacity, FAnimationTime);
}

void TAniCallout::setGroupName(const QString &name)
{
    FGroupName = name.trimmed();
}

bool TAniCallout::groupNameStored() const
{
    return !FGroupName.isEmpty() && FGroupName != QStringLiteral("0") && FGroupName != QStringLiteral("-1");
}

void TAniCallout::sendGroupMessage(TAniCallout *Sender, const QString &GroupName)
{
    // Copied: a listener that pops out may, through its handlers, make or free panels.
    const QList<QPointer<TAniCallout>> listeners(groupSubscribers().cbegin(), groupSubscribers().cend());
    for (const QPointer<TAniCallout> &listener : listeners) {
        if (listener)
            listener->groupMessageCall(Sender, GroupName);
    }
}

void TAniCallout::groupMessageCall(QObject *Sender, const QString &GroupName)
{
    if (FGroupName.isEmpty() || !sameGroupName(GroupName, FGroupName) || Sender == this || !parentWidget())
        return;
    // Panels of the same group on different windows leave each other alone.
    if (const auto *senderWidget = qobject_cast<const QWidget *>(Sender);
        senderWidget && senderWidget->window() != window())
        return;
    setIsChecked(false);
}

void TAniCallout::setCalloutPosition(TCalloutPosition position)
{
    FCalloutPosition = position;
    update();
}

void TAniCallout::setCalloutOffset(qreal offset)
{
    FCalloutOffset = offset;
    update();
}

void TAniCallout::setCalloutWidth(qreal width)
{
    FCalloutWidth = width;
    update();
}

void TAniCallout::setCalloutLength(qreal length)
{
    FCalloutLength = length;
    update();
}

void TAniCallout::setFillColor(const QColor &color)
{
    FFillColor = color;
    update();
}

void TAniCallout::setStrokeColor(const QColor &color)
{
    FStrokeColor = color;
    update();
}

void TAniCallout::setCornerRadius(qreal radius)
{
    FCornerRadius = radius;
    update();
}

QPainterPath TAniCallout::outlinePath() const
{
    // Half a pixel inside, so that a one-pixel outline falls on whole pixels.
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool horizontalSide =
        FCalloutPosition == TCalloutPosition::Top || FCalloutPosition == TCalloutPosition::Bottom;
    const qreal sideLength = horizontalSide ? width() : height();
    qreal start = FCalloutOffset;
    if (FCalloutOffset == 0.0)
        start = (sideLength - FCalloutWidth) / 2.0;
    else if (FCalloutOffset < 0.0)
        start = sideLength + FCalloutOffset - FCalloutWidth;
    const qreal end = start + FCalloutWidth;
    const qreal middle = start + FCalloutWidth / 2.0;

    QPolygonF pointer;
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        body.setTop(body.top() + FCalloutLength);
        pointer << QPointF(start, body.top()) << QPointF(middle, 0.5) << QPointF(end, body.top());
        break;
    case TCalloutPosition::Bottom:
        body.setBottom(body.bottom() - FCalloutLength);
        pointer << QPointF(start, body.bottom()) << QPointF(middle, height() - 0.5)
                << QPointF(end, body.bottom());
        break;
    case TCalloutPosition::Left:
        body.setLeft(body.left() + FCalloutLength);
        pointer << QPointF(body.left(), start) << QPointF(0.5, middle) << QPointF(body.left(), end);
        break;
    case TCalloutPosition::Right:
        body.setRight(body.right() - FCalloutLength);
        pointer << QPointF(body.right(), start) << QPointF(width() - 0.5, middle)
                << QPointF(body.right(), end);
        break;
    }
    QPainterPath outline;
    outline.addRoundedRect(body, FCornerRadius, FCornerRadius);
    if (FCalloutLength > 0.0 && FCalloutWidth > 0.0) {
        QPainterPath tip;
        tip.addPolygon(pointer);
        tip.closeSubpath();
        outline = outline.united(tip);
    }
    return outline.simplified();
}

void TAniCallout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FStrokeColor, 1.0));
    painter.setBrush(FFillColor);
    painter.drawPath(outlinePath());
}
