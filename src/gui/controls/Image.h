#pragma once

#include <QIcon>
#include <QWidget>

// An image control: paints its picture scaled to fit, centred, and turned by RotationAngle degrees
// around its centre, so that animations can swing it. The picture is kept as an icon so that it
// is drawn crisply at the screen's pixel density.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal RotationAngle READ RotationAngle WRITE SetRotationAngle)
    // Painted by the image itself, so that it fades correctly inside a fading parent.
    Q_PROPERTY(qreal Opacity READ Opacity WRITE SetOpacity)

public:
    explicit TImage(QWidget *parent = nullptr);

    QIcon Picture() const { return m_picture; }
    void SetPicture(const QIcon &picture);

    qreal RotationAngle() const { return m_rotationAngle; }
    void SetRotationAngle(qreal degrees);

    qreal Opacity() const { return m_opacity; }
    void SetOpacity(qreal opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_picture;
    qreal m_rotationAngle = 0.0;
    qreal m_opacity = 1.0;
};
