#include "gui/controls/JumpTrackBox.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

// Slider steps over the whole range: fine enough to feel continuous at one decimal.
constexpr int SliderSteps = 1000;

} // namespace

TJumpTrackBox::TJumpTrackBox(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_numberBox = new QDoubleSpinBox(this);
    m_numberBox->setObjectName(QStringLiteral("numberBox"));
    m_numberBox->setDecimals(1);
    m_numberBox->setSingleStep(1.0);
    m_numberBox->setKeyboardTracking(false);
    m_numberBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_numberBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numberBox->installEventFilter(this);
    layout->addWidget(m_numberBox, 1);

    m_dropDownButton = new QToolButton(this);
    m_dropDownButton->setObjectName(QStringLiteral("dropDownButton"));
    m_dropDownButton->setArrowType(Qt::DownArrow);
    m_dropDownButton->setFocusPolicy(Qt::NoFocus);
    m_dropDownButton->setToolTip(tr("Slide to a number (Alt+Down)"));
    layout->addWidget(m_dropDownButton);

    m_sliderPopup = new QFrame(this, Qt::Popup);
    m_sliderPopup->setObjectName(QStringLiteral("sliderPopup"));
    m_sliderPopup->setFrameShape(QFrame::StyledPanel);
    auto *popupLayout = new QHBoxLayout(m_sliderPopup);
    popupLayout->setContentsMargins(6, 4, 6, 4);
    m_slider = new QSlider(Qt::Horizontal, m_sliderPopup);
    m_slider->setRange(0, SliderSteps);
    m_slider->setPageStep(SliderSteps / 10);
    m_slider->installEventFilter(this);
    popupLayout->addWidget(m_slider);

    setFocusProxy(m_numberBox);

    connect(m_numberBox, &QDoubleSpinBox::valueChanged, this, [this](double newValue) {
        syncSliderToValue();
        emit valueChanged(newValue);
    });
    connect(m_slider, &QSlider::valueChanged, this, &TJumpTrackBox::takeSliderPosition);
    connect(m_dropDownButton, &QToolButton::clicked, this, [this] {
        if (isSliderShown())
            hideSlider();
        else
            showSlider();
    });
}

double TJumpTrackBox::minimum() const
{
    return m_numberBox->minimum();
}

double TJumpTrackBox::maximum() const
{
    return m_numberBox->maximum();
}

double TJumpTrackBox::value() const
{
    return m_numberBox->value();
}

void TJumpTrackBox::setMinimum(double minimum)
{
    m_numberBox->setMinimum(minimum);
    syncSliderToValue();
}

void TJumpTrackBox::setMaximum(double maximum)
{
    m_numberBox->setMaximum(maximum);
    syncSliderToValue();
}

void TJumpTrackBox::setValue(double value)
{
    m_numberBox->setValue(value);
}

void TJumpTrackBox::showSlider()
{
    syncSliderToValue();
    m_sliderPopup->resize(qMax(width(), 160), m_sliderPopup->sizeHint().height());
    m_sliderPopup->move(mapToGlobal(QPoint(0, height())));
    m_sliderPopup->show();
    m_slider->setFocus(Qt::PopupFocusReason);
}

void TJumpTrackBox::hideSlider()
{
    m_sliderPopup->hide();
}

bool TJumpTrackBox::isSliderShown() const
{
    return m_sliderPopup->isVisible();
}

bool TJumpTrackBox::eventFilter(QObject *watched, QEvent *event)
{
    // The slider's own keys win over shortcuts of the window around it (Escape closing a
    // panel, for one): claim them before the shortcut system sees them.
    if (event->type() == QEvent::ShortcutOverride && watched == m_slider) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool openKey =
            key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier);
        if (watched == m_numberBox && openKey) {
            showSlider();
            return true;
        }
        const bool closeKey = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                              key->key() == Qt::Key_Enter || openKey;
        if (watched == m_slider && closeKey) {
            hideSlider();
            m_numberBox->setFocus(Qt::PopupFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TJumpTrackBox::syncSliderToValue()
{
    // While the slider drives the value, its handle stays where the user put it.
    if (m_takingSliderPosition)
        return;
    const double span = maximum() - minimum();
    const int position = span > 0 ? int(std::lround((value() - minimum()) / span * SliderSteps)) : 0;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(position);
}

void TJumpTrackBox::takeSliderPosition(int position)
{
    m_takingSliderPosition = true;
    setValue(minimum() + (maximum() - minimum()) * position / SliderSteps);
    m_takingSliderPosition = false;
}
