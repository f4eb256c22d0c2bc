/*
 * Keeps a thickness and an opacity and paints a bar from them; a setter only stores its value and
 * schedules the repaint.
 */
#include "gui/controls/StrokeLine.h"

#include <QPainter>

TStrokeLine::TStrokeLine(QWidget *parent)
    : QWidget(parent)
{
    // The line is decoration: clicks go to the strip that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TStrokeLine::setStrokeThickness(double thickness)
{
    m_strokeThickness = thickness;
    update();
}

void TStrokeLine::setStrokeOpacity(double opacity)
{
    m_strokeOpacity = opacity;
    update();
}

void TStrokeLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_strokeOpacity);
    const double x = width() / 2.0;
    // Centred on the middle: in a widget 9 wide, a stroke of 3 fills from 3 to 6.
    painter.fillRect(QRectF(x - m_strokeThickness / 2.0, 0, m_strokeThickness, height()),
                     palette().color(QPalette::WindowText));
}
