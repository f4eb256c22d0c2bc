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
    qreal startOpacity() const { return FStartOpacity; }
    void setStartOpacity(qreal value) { FStartOpacity = value; }
    qreal midOpacity() const { return FMidOpacity; }
    void setMidOpacity(qreal value) { FMidOpacity = value; }
    // The fade up of animateIn, and the final fade of animateOut.
    qreal fadeInTime() const { return FFadeInTime; }
    void setFadeInTime(qreal value) { FFadeInTime = value; }
    // The pause between the first phase of a flight and the last.
    qreal fadeOutDelay() const { return FFadeOutDelay; }
    void setFadeOutDelay(qreal value) { FFadeOutDelay = value; }
    // The final fade of animateIn, and the fade up of animateOut.
    qreal fadeOutTime() const { return FFadeOutTime; }
    void setFadeOutTime(qreal value) { FFadeOutTime = value; }
    // The move and resize.
    qreal shapeshiftTime() const { return FShapeshiftTime; }
    void setShapeshiftTime(qreal value) { FShapeshiftTime = value; }

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &color);

    // Grows out of the start area onto the target while fading up, then fades away.
    void animateIn(const QRectF &FromRect, const QRectF &ToRect);
    void animateInToControl(const QRectF &FromRect, const QWidget *StopControl);
    void animateInControls(const QWidget *StartControl, const QWidget *StopControl);

    // Brightens on the start area first, then moves onto the target while fading away.
    void animateOut(const QRectF &FromRect, const QRectF &ToRect);
    void animateOutToControl(const QRectF &FromRect, const QWidget *StopControl);
    void animateOutControls(const QWidget *StartControl, const QWidget *StopControl);

    // Where `control` lies, in this rectangle's parent's coordinates.
    QRectF absoluteRectOf(const QWidget *control) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void beginFlight(const QRectF &FromRect);

    qreal FStartOpacity = 0.43;
    qreal FMidOpacity = 0.8;
    qreal FFadeInTime = 0.38;
    qreal FFadeOutDelay = 0.1;
    qreal FFadeOutTime = 0.1;
    qreal FShapeshiftTime = 0.2;
    QColor m_fill{0xFF, 0xFF, 0xFF};
    QColor m_stroke{0xD3, 0xD3, 0xD3};
};
