#pragma once

#include <QIcon>
#include <QWidget>

// An image control: paints its picture scaled to fit, centred, and turned by rotationAngle degrees
// around its centre, so that animations can swing it. The picture is kept as an icon so that it
// is drawn crisply at the screen's pixel density.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal RotationAngle READ rotationAngle WRITE setRotationAngle)
    // Painted by the image itself, so that it fades correctly inside a fading parent.
    Q_PROPERTY(qreal Opacity READ opacity WRITE setOpacity)

public:
    explicit TImage(QWidget *parent = nullptr);

    QIcon picture() const { return m_picture; }
    void setPicture(const QIcon &picture);

    qreal rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(qreal degrees);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_picture;
    qreal m_rotationAngle = 0.0;
    qreal m_opacity = 1.0;
};
