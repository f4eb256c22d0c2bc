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
    Q_PROPERTY(qreal StartOpacity READ StartOpacity WRITE SetStartOpacity)
    Q_PROPERTY(qreal MidOpacity READ MidOpacity WRITE SetMidOpacity)
    Q_PROPERTY(qreal FadeInTime READ FadeInTime WRITE SetFadeInTime)
    Q_PROPERTY(qreal FadeOutDelay READ FadeOutDelay WRITE SetFadeOutDelay)
    Q_PROPERTY(qreal FadeOutTime READ FadeOutTime WRITE SetFadeOutTime)
    Q_PROPERTY(qreal ShapeshiftTime READ ShapeshiftTime WRITE SetShapeshiftTime)

public:
    explicit TAniRectangle(QWidget *parent = nullptr);

    // Opacity at the start of a flight, and the one it brightens to before fading away.
    qreal StartOpacity() const { return FStartOpacity; }
    void SetStartOpacity(qreal value) { FStartOpacity = value; }
    qreal MidOpacity() const { return FMidOpacity; }
    void SetMidOpacity(qreal value) { FMidOpacity = value; }
    // The fade up of AnimateIn, and the final fade of AnimateOut.
    qreal FadeInTime() const { return FFadeInTime; }
    void SetFadeInTime(qreal value) { FFadeInTime = value; }
    // The pause between the first phase of a flight and the last.
    qreal FadeOutDelay() const { return FFadeOutDelay; }
    void SetFadeOutDelay(qreal value) { FFadeOutDelay = value; }
    // The final fade of AnimateIn, and the fade up of AnimateOut.
    qreal FadeOutTime() const { return FFadeOutTime; }
    void SetFadeOutTime(qreal value) { FFadeOutTime = value; }
    // The move and resize.
    qreal ShapeshiftTime() const { return FShapeshiftTime; }
    void SetShapeshiftTime(qreal value) { FShapeshiftTime = value; }

    QColor FillColor() const { return m_fill; }
    void SetFillColor(const QColor &color);
    QColor StrokeColor() const { return m_stroke; }
    void SetStrokeColor(const QColor &color);

    // Grows out of the start area onto the target while fading up, then fades away.
    void AnimateIn(const QRectF &FromRect, const QRectF &ToRect);
    void AnimateInToControl(const QRectF &FromRect, const QWidget *StopControl);
    void AnimateInControls(const QWidget *StartControl, const QWidget *StopControl);

    // Brightens on the start area first, then moves onto the target while fading away.
    void AnimateOut(const QRectF &FromRect, const QRectF &ToRect);
    void AnimateOutToControl(const QRectF &FromRect, const QWidget *StopControl);
    void AnimateOutControls(const QWidget *StartControl, const QWidget *StopControl);

    // Where `control` lies, in this rectangle's parent's coordinates.
    QRectF AbsoluteRectOf(const QWidget *control) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BeginFlight(const QRectF &FromRect);

    qreal FStartOpacity = 0.43;
    qreal FMidOpacity = 0.8;
    qreal FFadeInTime = 0.38;
    qreal FFadeOutDelay = 0.1;
    qreal FFadeOutTime = 0.1;
    qreal FShapeshiftTime = 0.2;
    QColor m_fill{0xFF, 0xFF, 0xFF};
    QColor m_stroke{0xD3, 0xD3, 0xD3};
};
