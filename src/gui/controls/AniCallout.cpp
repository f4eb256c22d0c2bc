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
// Since an unlocked layer is left shown at opacity 0, SetLockOpacity judges by opacity whether it
// is in use; the margin spares a comparison with exactly zero.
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

TAniCallout::TAniCallout(QWidget *owner)
    : QWidget(owner)
{
    groupSubscribers().append(this);
    followParent();
    hide();
}

TAniCallout::~TAniCallout()
{
    groupSubscribers().removeOne(this);
    // The layer is the parent's child; left behind it would dim the window for a panel that is gone.
    delete m_bgRect;
}

void TAniCallout::followParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    if (!m_bgRect) {
        m_bgRect = new TCalloutLockLayer(parent);
        m_bgRect->onClick = [this] { lockRectClick(m_bgRect); };
    } else if (m_bgRect->parentWidget() != parent) {
        m_bgRect->parentWidget()->removeEventFilter(this);
        m_bgRect->setParent(parent);
        m_bgRect->setAttribute(Qt::WA_TransparentForMouseEvents);
        setOpacityAtOnce(m_bgRect, 0.0);
        m_bgRect->hide();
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
    if (event->type() == QEvent::Resize && m_lockAnchored && m_bgRect && watched == m_bgRect->parentWidget())
        m_bgRect->setGeometry(m_bgRect->parentWidget()->rect() - m_lockAnchors);
    return QWidget::eventFilter(watched, event);
}

bool TAniCallout::focusNextPrevChild(bool next)
{
    if (isHidden() || !m_enableLock || !m_lockedControl || !m_bgRect)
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
    return m_bgRect;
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

void TAniCallout::popIn(bool enableAnimation)
{
    if (!isHidden())
        return;
    sendGroupMessage(this, m_groupName);
    if (m_enableLock)
        lockBelow(enableAnimation);
    if (enableAnimation) {
        animateIn();
    } else {
        setOpacityAtOnce(this, 1.0);
        show();
    }
    raise();
    if (onCalloutShow)
        onCalloutShow(this);
}

void TAniCallout::popOut(bool enableAnimation)
{
    if (isHidden())
        return;
    if (m_enableLock)
        unlockBelow(enableAnimation);
    hide();
    if (onCalloutHide)
        onCalloutHide(this);
}

void TAniCallout::animateIn()
{
    setWidgetOpacity(this, 0.0);
    show();
    animateFloat(this, OpacityProperty, 1.0, m_animationTime);
}

void TAniCallout::lockBelow(bool animate)
{
    if (!m_lockedControl || !m_bgRect)
        return;
    QWidget *parent = m_bgRect->parentWidget();
    const QRect covered = rectOn(m_lockedControl, parent);
    m_bgRect->setGeometry(covered);
    m_bgRect->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_bgRect->raise();
    m_bgRect->show();
    m_lockAnchored = true;
    m_lockAnchors = QMargins(covered.left(), covered.top(), parent->width() - covered.right() - 1,
                             parent->height() - covered.bottom() - 1);
    if (animate) {
        setWidgetOpacity(m_bgRect, 0.0);
        animateFloat(m_bgRect, OpacityProperty, m_lockOpacity, m_animationTime);
    } else {
        setOpacityAtOnce(m_bgRect, m_lockOpacity);
    }
}

void TAniCallout::unlockBelow(bool animate)
{
    if (!m_bgRect)
        return;
    if (animate)
        animateFloat(m_bgRect, OpacityProperty, 0.0, m_animationTime);
    else
        setOpacityAtOnce(m_bgRect, 0.0);
    // Clicks reach the window again while the layer is still fading.
    m_bgRect->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TAniCallout::lockRectClick(QObject *sender)
{
    Q_UNUSED(sender);
    if (!isHidden() && m_enableBgClickUnlock)
        popOut(true);
}

void TAniCallout::setEnableLock(bool enable)
{
    if (!isHidden() && enable != m_enableLock) {
        if (enable)
            lockBelow(false);
        else
            unlockBelow(false);
    }
    m_enableLock = enable;
}

void TAniCallout::setLockOpacity(qreal opacity)
{
    m_lockOpacity = opacity;
    if (m_bgRect && widgetOpacity(m_bgRect) > LockShowingThreshold)
        animateFloat(m_bgRect, OpacityProperty, m_lockOpacity, m_animationTime);
}

void TAniCallout::setGroupName(const QString &name)
{
    m_groupName = name.trimmed();
}

bool TAniCallout::groupNameStored() const
{
    return !m_groupName.isEmpty() && m_groupName != QStringLiteral("0") &&
           m_groupName != QStringLiteral("-1");
}

void TAniCallout::sendGroupMessage(TAniCallout *sender, const QString &groupName)
{
    // Copied: a listener that pops out may, through its handlers, make or free panels.
    const QList<QPointer<TAniCallout>> listeners(groupSubscribers().cbegin(), groupSubscribers().cend());
    for (const QPointer<TAniCallout> &listener : listeners) {
        if (listener)
            listener->groupMessageCall(sender, groupName);
    }
}

void TAniCallout::groupMessageCall(QObject *sender, const QString &groupName)
{
    if (m_groupName.isEmpty() || !sameGroupName(groupName, m_groupName) || sender == this || !parentWidget())
        return;
    // Panels of the same group on different windows leave each other alone.
    if (const auto *senderWidget = qobject_cast<const QWidget *>(sender);
        senderWidget && senderWidget->window() != window())
        return;
    setIsChecked(false);
}

void TAniCallout::setCalloutPosition(TCalloutPosition position)
{
    m_calloutPosition = position;
    update();
}

void TAniCallout::setCalloutOffset(qreal offset)
{
    m_calloutOffset = offset;
    update();
}

void TAniCallout::setCalloutWidth(qreal width)
{
    m_calloutWidth = width;
    update();
}

void TAniCallout::setCalloutLength(qreal length)
{
    m_calloutLength = length;
    update();
}

void TAniCallout::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void TAniCallout::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    update();
}

void TAniCallout::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

QPainterPath TAniCallout::outlinePath() const
{
    // Half a pixel inside, so that a one-pixel outline falls on whole pixels.
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool horizontalSide =
        m_calloutPosition == TCalloutPosition::Top || m_calloutPosition == TCalloutPosition::Bottom;
    const qreal sideLength = horizontalSide ? width() : height();
    qreal start = m_calloutOffset;
    if (m_calloutOffset == 0.0)
        start = (sideLength - m_calloutWidth) / 2.0;
    else if (m_calloutOffset < 0.0)
        start = sideLength + m_calloutOffset - m_calloutWidth;
    const qreal end = start + m_calloutWidth;
    const qreal middle = start + m_calloutWidth / 2.0;

    QPolygonF pointer;
    switch (m_calloutPosition) {
    case TCalloutPosition::Top:
        body.setTop(body.top() + m_calloutLength);
        pointer << QPointF(start, body.top()) << QPointF(middle, 0.5) << QPointF(end, body.top());
        break;
    case TCalloutPosition::Bottom:
        body.setBottom(body.bottom() - m_calloutLength);
        pointer << QPointF(start, body.bottom()) << QPointF(middle, height() - 0.5)
                << QPointF(end, body.bottom());
        break;
    case TCalloutPosition::Left:
        body.setLeft(body.left() + m_calloutLength);
        pointer << QPointF(body.left(), start) << QPointF(0.5, middle) << QPointF(body.left(), end);
        break;
    case TCalloutPosition::Right:
        body.setRight(body.right() - m_calloutLength);
        pointer << QPointF(body.right(), start) << QPointF(width() - 0.5, middle)
                << QPointF(body.right(), end);
        break;
    }
    QPainterPath outline;
    outline.addRoundedRect(body, m_cornerRadius, m_cornerRadius);
    if (m_calloutLength > 0.0 && m_calloutWidth > 0.0) {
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
    painter.setPen(QPen(m_strokeColor, 1.0));
    painter.setBrush(m_fillColor);
    painter.drawPath(outlinePath());
}
