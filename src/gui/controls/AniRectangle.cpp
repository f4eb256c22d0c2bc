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

void TAniRectangle::beginFlight(const QRectF &FromRect)
{
    setGeometry(FromRect.toRect());
    setWidgetOpacity(this, FStartOpacity);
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

void TAniRectangle::animateIn(const QRectF &FromRect, const QRectF &ToRect)
{
    beginFlight(FromRect);
    forEachEdge(ToRect, [this](const char *property, qreal value) {
        animateFloat(this, property, value, FShapeshiftTime);
    });
    animateFloatDelay(this, "Opacity", FMidOpacity, FFadeInTime, 0);
    animateFloatDelay(this, "Opacity", 0, FFadeOutTime, FFadeInTime + FFadeOutDelay);
}

void TAniRectangle::animateInToControl(const QRectF &FromRect, const QWidget *StopControl)
{
    animateIn(FromRect, absoluteRectOf(StopControl));
}

void TAniRectangle::animateInControls(const QWidget *StartControl, const QWidget *StopControl)
{
    const QRectF stop = absoluteRectOf(StopControl);
    animateIn(absoluteRectOf(StartControl), stop);
}

void TAniRectangle::animateOut(const QRectF &FromRect, const QRectF &ToRect)
{
    beginFlight(FromRect);
    const qreal brightened = FFadeOutTime + FFadeOutDelay;
    animateFloatDelay(this, "Opacity", FMidOpacity, FFadeOutTime, 0);
    forEachEdge(ToRect, [this, brightened](const char *property, qreal value) {
        animateFloatDelay(this, property, value, FShapeshiftTime, brightened);
    });
    animateFloatDelay(this, "Opacity", 0, FFadeInTime, brightened);
}

void TAniRectangle::animateOutToControl(const QRectF &FromRect, const QWidget *StopControl)
{
    animateOut(FromRect, absoluteRectOf(StopControl));
}

void TAniRectangle::animateOutControls(const QWidget *StartControl, const QWidget *StopControl)
{
    const QRectF stop = absoluteRectOf(StopControl);
    animateOut(absoluteRectOf(StartControl), stop);
}

void TAniRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(m_stroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
