/*
 * Paints a black sheet at its own opacity and, while it takes the mouse, keeps mouse events from
 * reaching what lies below. It starts hidden and transparent to the mouse, so its handlers run
 * only after WA_TransparentForMouseEvents is cleared.
 */
#include "gui/controls/CalloutLockLayer.h"

#include <QMouseEvent>
#include <QPainter>

TCalloutLockLayer::TCalloutLockLayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calloutLockLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TCalloutLockLayer::setOpacity(qreal opacity)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    update();
}

void TCalloutLockLayer::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.fillRect(rect(), Qt::black);
}

void TCalloutLockLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TCalloutLockLayer::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void TCalloutLockLayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The pressed widget also receives a release made elsewhere, so the position is checked.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void TCalloutLockLayer::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
