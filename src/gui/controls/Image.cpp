/*
 * Draws an icon centred at a given angle and opacity. The setters store a value and ask for a
 * repaint, skipping it when angle or opacity is unchanged, and paintEvent() works out size and
 * placement afresh each time.
 */
#include "gui/controls/Image.h"

#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QIcon &picture)
{
    m_picture = picture;
    update();
}

void TImage::setRotationAngle(qreal degrees)
{
    if (qFuzzyCompare(m_rotationAngle, degrees))
        return;
    m_rotationAngle = degrees;
    update();
}

void TImage::setOpacity(qreal opacity)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    update();
}

QSize TImage::sizeHint() const
{
    return QSize(32, 32);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || m_opacity <= 0.0)
        return;
    // A square picture in a control of 40 by 20 is drawn 20 by 20.
    const QSize available = size();
    // The picture's own proportions, fitted into the control.
    const QSize pictureSize = m_picture.actualSize(QSize(1024, 1024)).scaled(available, Qt::KeepAspectRatio);
    if (pictureSize.isEmpty())
        return;
    // Disabled images are dimmed through their opacity, not greyed by the icon.
    const QPixmap pixmap = m_picture.pixmap(pictureSize, devicePixelRatioF());

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // The origin moves to the centre before the turn; in the other order the picture would swing
    // around the control's corner.
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    painter.rotate(m_rotationAngle);
    // The target is in logical pixels and the source in the pixmap's own, which are more numerous
    // on a dense screen.
    painter.drawPixmap(
        QRectF(QPointF(-pictureSize.width() / 2.0, -pictureSize.height() / 2.0), QSizeF(pictureSize)), pixmap,
        QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
}
