#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QFrame;
class QSlider;
class QToolButton;

// A number box with a drop-down slider: the user types a number or slides to it. The value is
// continuous between minimum and maximum and shown with one decimal; whoever uses it decides
// how to round. Typing changes the value when the user presses Return or leaves the box, so a
// half-typed number never counts; the up and down keys step by one, and Alt+Down or F4 opens
// the slider, which Escape or Return closes again.
class TJumpTrackBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)

public:
    explicit TJumpTrackBox(QWidget *parent = nullptr);

    double minimum() const;
    double maximum() const;
    double value() const;
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    // Clamped to the range and held with the one decimal shown.
    void setValue(double value);

    void showSlider();
    void hideSlider();
    bool isSliderShown() const;

    // The parts, for focus handling and tests.
    QDoubleSpinBox *numberBox() const { return m_numberBox; }
    QSlider *slider() const { return m_slider; }
    QToolButton *dropDownButton() const { return m_dropDownButton; }

signals:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncSliderToValue();
    void takeSliderPosition(int position);

    QDoubleSpinBox *m_numberBox = nullptr;
    QToolButton *m_dropDownButton = nullptr;
    QFrame *m_sliderPopup = nullptr;
    QSlider *m_slider = nullptr;
    bool m_takingSliderPosition = false;
};
