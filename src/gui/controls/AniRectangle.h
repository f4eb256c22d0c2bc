#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// A rectangle that draws the eye from one area of the window to another: it appears over a
// start area, flies onto a target area and fades away there. It stays invisible until the
// first flight and never takes mouse clicks, so it never blocks what lies beneath it.
//
// Rectangles are in the coordinates of the rectangle's parent widget; times are seconds.
class TAniRectangle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal StartOpacity READ startOpacity WRITE setStartOpacity)
    Q_PROPERTY(qreal MidOpacity READ midOpacity WRITE setMidOpacity)
    Q_PROPERTY(qreal FadeInTime READ fadeInTime WRITE setFadeInTime)
    Q_PROPERTY(qreal FadeOutDelay READ fadeOutDelay WRITE setFadeOutDelay)
    Q_PROPERTY(qreal FadeOutTime READ fadeOutTime WRITE setFadeOutTime)
    Q_PROPERTY(qreal ShapeshiftTime READ shapeshiftTime WRITE setShapeshiftTime)

public:
    explicit TAniRectangle(QWidget *parent = nullptr);

    // Opacity at the start of a flight, and the one it brightens to before fading away.
    qreal startOpacity() const { return m_startOpacity; }
    void setStartOpacity(qreal value) { m_startOpacity = value; }
    qreal midOpacity() const { return m_midOpacity; }
    void setMidOpacity(qreal value) { m_midOpacity = value; }
    // The fade up of animateIn, and the final fade of animateOut.
    qreal fadeInTime() const { return m_fadeInTime; }
    void setFadeInTime(qreal value) { m_fadeInTime = value; }
    // The pause between the first phase of a flight and the last.
    qreal fadeOutDelay() const { return m_fadeOutDelay; }
    void setFadeOutDelay(qreal value) { m_fadeOutDelay = value; }
    // The final fade of animateIn, and the fade up of animateOut.
    qreal fadeOutTime() const { return m_fadeOutTime; }
    void setFadeOutTime(qreal value) { m_fadeOutTime = value; }
    // The move and resize.
    qreal shapeshiftTime() const { return m_shapeshiftTime; }
    void setShapeshiftTime(qreal value) { m_shapeshiftTime = value; }

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &color);

    // Grows out of the start area onto the target while fading up, then fades away.
    void animateIn(const QRectF &fromRect, const QRectF &toRect);
    void animateInToControl(const QRectF &fromRect, const QWidget *stopControl);
    void animateInControls(const QWidget *startControl, const QWidget *stopControl);

    // Brightens on the start area first, then moves onto the target while fading away.
    void animateOut(const QRectF &fromRect, const QRectF &toRect);
    void animateOutToControl(const QRectF &fromRect, const QWidget *stopControl);
    void animateOutControls(const QWidget *startControl, const QWidget *stopControl);

    // Where `control` lies, in this rectangle's parent's coordinates.
    QRectF absoluteRectOf(const QWidget *control) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void beginFlight(const QRectF &fromRect);

    qreal m_startOpacity = 0.43;
    qreal m_midOpacity = 0.8;
    qreal m_fadeInTime = 0.38;
    qreal m_fadeOutDelay = 0.1;
    qreal m_fadeOutTime = 0.1;
    qreal m_shapeshiftTime = 0.2;
    QColor m_fill{0xFF, 0xFF, 0xFF};
    QColor m_stroke{0xD3, 0xD3, 0xD3};
};
