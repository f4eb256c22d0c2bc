#pragma once

#include <QColor>
#include <QWidget>

// A vertical line through the middle of its widget, in the palette's text colour, whose stroke thickness can
// be animated (the property "strokeThickness"), so a thin divider can swell to show that it is clickable.
class TStrokeLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double strokeThickness READ strokeThickness WRITE setStrokeThickness)

public:
    explicit TStrokeLine(QWidget *parent = nullptr);

    double strokeThickness() const { return m_strokeThickness; }
    void setStrokeThickness(double thickness);

    // Opacity of the stroke only; the widget itself stays fully drawn.
    void setStrokeOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_strokeThickness = 1.0;
    double m_strokeOpacity = 1.0;
};
