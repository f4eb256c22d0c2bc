#include "gui/controls/AniRectangle.h"

#include "gui/controls/Animator.h"
#include "gui/controls/WidgetOpacity.h"

#include <QPainter>

TAniRectangle::TAniRectangle(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TAniRectangle::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void TAniRectangle::setStrokeColor(const QColor &color)
{
    m_stroke = color;
    update();
}

QRectF TAniRectangle::absoluteRectOf(const QWidget *control) const
{
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    const QPoint topLeft = frame->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
    return QRectF(topLeft, QSizeF(control->size()));
}

void TAniRectangle::beginFlight(const QRectF &fromRect)
{
    setGeometry(fromRect.toRect());
    setWidgetOpacity(this, m_startOpacity);
    show();
    raise();
}

namespace {

// Calls `animate` for each of the four properties that carry the rectangle onto `to`.
template <class Animate> void forEachEdge(const QRectF &to, Animate &&animate)
{
    animate("Position.X", to.left());
    animate("Position.Y", to.top());
    animate("Width", to.width());
    animate("Height", to.height());
}

} // namespace

void TAniRectangle::animateIn(const QRectF &fromRect, const QRectF &toRect)
{
    beginFlight(fromRect);
    forEachEdge(toRect, [this](const char *property, qreal value) {
        animateFloat(this, property, value, m_shapeshiftTime);
    });
    animateFloatDelay(this, "Opacity", m_midOpacity, m_fadeInTime, 0);
    animateFloatDelay(this, "Opacity", 0, m_fadeOutTime, m_fadeInTime + m_fadeOutDelay);
}

void TAniRectangle::animateInToControl(const QRectF &fromRect, const QWidget *stopControl)
{
    animateIn(fromRect, absoluteRectOf(stopControl));
}

void TAniRectangle::animateInControls(const QWidget *startControl, const QWidget *stopControl)
{
    const QRectF stop = absoluteRectOf(stopControl);
    animateIn(absoluteRectOf(startControl), stop);
}

void TAniRectangle::animateOut(const QRectF &fromRect, const QRectF &toRect)
{
    beginFlight(fromRect);
    const qreal brightened = m_fadeOutTime + m_fadeOutDelay;
    animateFloatDelay(this, "Opacity", m_midOpacity, m_fadeOutTime, 0);
    forEachEdge(toRect, [this, brightened](const char *property, qreal value) {
        animateFloatDelay(this, property, value, m_shapeshiftTime, brightened);
    });
    animateFloatDelay(this, "Opacity", 0, m_fadeInTime, brightened);
}

void TAniRectangle::animateOutToControl(const QRectF &fromRect, const QWidget *stopControl)
{
    animateOut(fromRect, absoluteRectOf(stopControl));
}

void TAniRectangle::animateOutControls(const QWidget *startControl, const QWidget *stopControl)
{
    const QRectF stop = absoluteRectOf(stopControl);
    animateOut(absoluteRectOf(startControl), stop);
}

void TAniRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(m_stroke, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel border inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
