/*
 * Flies a click-through rectangle between two areas by running several property animations side by
 * side. The control variants convert widgets to parent coordinates and end in AnimateIn or
 * AnimateOut. There BeginFlight places and shows the rectangle, and delays alone put the phases in
 * order. A flight ends at opacity 0, not with a hide.
 */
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

void TAniRectangle::SetFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void TAniRectangle::SetStrokeColor(const QColor &color)
{
    m_stroke = color;
    update();
}

QRectF TAniRectangle::AbsoluteRectOf(const QWidget *control) const
{
    // Without a parent the rectangle's own coordinates serve as the frame.
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    const QPoint topLeft = frame->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
    return QRectF(topLeft, QSizeF(control->size()));
}

void TAniRectangle::BeginFlight(const QRectF &FromRect)
{
    setGeometry(FromRect.toRect());
    SetWidgetOpacity(this, FStartOpacity);
    // Must come before any animation is requested, since AnimateFloatDelay does nothing for a
    // hidden widget.
    show();
    raise();
}

namespace {

// Calls `animate` for each of the four properties that carry the rectangle onto `to`.
template <class Animate> void ForEachEdge(const QRectF &to, Animate &&animate)
{
    animate("Position.X", to.left());
    animate("Position.Y", to.top());
    animate("Width", to.width());
    animate("Height", to.height());
}

} // namespace

void TAniRectangle::AnimateIn(const QRectF &FromRect, const QRectF &ToRect)
{
    BeginFlight(FromRect);
    ForEachEdge(ToRect, [this](const char *property, qreal value) {
        AnimateFloat(this, property, value, FShapeshiftTime);
    });
    // AnimateFloat would end the first fade when the second is requested, so both use the delayed
    // form. By default the rise takes 0.38 s and the fall runs from 0.48 s to 0.58 s.
    AnimateFloatDelay(this, "Opacity", FMidOpacity, FFadeInTime, 0);
    AnimateFloatDelay(this, "Opacity", 0, FFadeOutTime, FFadeInTime + FFadeOutDelay);
}

void TAniRectangle::AnimateInToControl(const QRectF &FromRect, const QWidget *StopControl)
{
    AnimateIn(FromRect, AbsoluteRectOf(StopControl));
}

void TAniRectangle::AnimateInControls(const QWidget *StartControl, const QWidget *StopControl)
{
    const QRectF stop = AbsoluteRectOf(StopControl);
    AnimateIn(AbsoluteRectOf(StartControl), stop);
}

void TAniRectangle::AnimateOut(const QRectF &FromRect, const QRectF &ToRect)
{
    BeginFlight(FromRect);
    // By default 0.1 + 0.1 = 0.2 s: the move then runs until 0.4 s and the last fade until 0.58 s.
    const qreal brightened = FFadeOutTime + FFadeOutDelay;
    AnimateFloatDelay(this, "Opacity", FMidOpacity, FFadeOutTime, 0);
    ForEachEdge(ToRect, [this, brightened](const char *property, qreal value) {
        AnimateFloatDelay(this, property, value, FShapeshiftTime, brightened);
    });
    AnimateFloatDelay(this, "Opacity", 0, FFadeInTime, brightened);
}

void TAniRectangle::AnimateOutToControl(const QRectF &FromRect, const QWidget *StopControl)
{
    AnimateOut(FromRect, AbsoluteRectOf(StopControl));
}

void TAniRectangle::AnimateOutControls(const QWidget *StartControl, const QWidget *StopControl)
{
    const QRectF stop = AbsoluteRectOf(StopControl);
    AnimateOut(AbsoluteRectOf(StartControl), stop);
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
