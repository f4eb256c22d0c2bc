#pragma once

#include <QWidget>

#include <functional>

// The dark layer under an open callout panel: it dims what it covers and takes every click meant
// for it. It paints its own opacity, so it needs no graphics effect.
class TCalloutLockLayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal Opacity READ opacity WRITE setOpacity)

public:
    explicit TCalloutLockLayer(QWidget *parent);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    // Called for a left click that is released over the layer.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    qreal m_opacity = 0.0;
};
