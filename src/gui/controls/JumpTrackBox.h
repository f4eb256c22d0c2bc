#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QFrame;
class QSlider;
class QToolButton;

// A number box with a drop-down slider: the user types a number or slides to it. The slider
// spans minimum to maximum; the box takes whatever number is typed, also one outside that span,
// and whoever uses the box decides what a number means and how to round it. Whole numbers show
// without decimals ("5"), others with the one decimal the box keeps ("4.6").
//
// Typing changes the value when the user presses Return or leaves the box, so a half-typed
// number never counts; the up and down keys step by one within minimum and maximum, and Alt+Down
// or F4 opens the slider, which Escape or Return closes again. The slider opens below the box,
// or above it, always inside the box's window. The box draws its own frame, with its drop-down
// arrow inside, and marks it while it has the focus.
class TJumpTrackBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)

public:
    explicit TJumpTrackBox(QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const;
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    // Clamped to minimum and maximum and held with one decimal. A typed value is not clamped.
    void setValue(double value);

    void showSlider();
    void hideSlider();
    bool isSliderShown() const;

    // The parts, for focus handling, accessibility and tests.
    QDoubleSpinBox *numberBox() const { return m_numberBox; }
    QSlider *slider() const { return m_slider; }
    QToolButton *dropDownButton() const { return m_dropDownButton; }
    QWidget *sliderPopup() const;

signals:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncSliderToValue();
    void takeSliderPosition(int position);

    double m_minimum = 0.0;
    double m_maximum = 99.0;
    QDoubleSpinBox *m_numberBox = nullptr;
    QToolButton *m_dropDownButton = nullptr;
    QFrame *m_sliderPopup = nullptr;
    QSlider *m_slider = nullptr;
    bool m_takingSliderPosition = false;
};
