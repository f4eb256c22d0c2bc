#include "gui/controls/JumpTrackBox.h"

#include "gui/controls/KitIcons.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Slider steps over the whole range: fine enough to feel continuous at one decimal.
constexpr int SliderSteps = 1000;
// What the box takes when typed: six digits either way, far beyond any series of questions.
constexpr double TypedLimit = 999999.0;

const QColor FocusColor(47, 128, 237);

// The number box inside the frame: it takes any number typed, steps within the slider's span
// and writes whole numbers without their decimal.
class JumpNumberBox : public QDoubleSpinBox
{
public:
    explicit JumpNumberBox(QWidget *parent)
        : QDoubleSpinBox(parent)
    {
    }

    double lowest = 0.0;
    double highest = 99.0;

    void stepBy(int steps) override
    {
        setValue(std::clamp(std::round(value()) + steps, lowest, highest));
        selectAll();
    }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = StepNone;
        if (value() < highest)
            enabled |= StepUpEnabled;
        if (value() > lowest)
            enabled |= StepDownEnabled;
        return enabled;
    }

    QString textFromValue(double number) const override
    {
        QString text = QDoubleSpinBox::textFromValue(number);
        if (number == std::trunc(number)) {
            const qsizetype point = text.lastIndexOf(locale().decimalPoint());
            if (point >= 0)
                text.truncate(point);
        }
        return text;
    }
};

} // namespace

TJumpTrackBox::TJumpTrackBox(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    // Inside the frame this box draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto *numberBox = new JumpNumberBox(this);
    m_numberBox = numberBox;
    m_numberBox->setObjectName(QStringLiteral("numberBox"));
    m_numberBox->setDecimals(1);
    m_numberBox->setRange(-TypedLimit, TypedLimit);
    m_numberBox->setSingleStep(1.0);
    m_numberBox->setKeyboardTracking(false);
    m_numberBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_numberBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numberBox->setFrame(false);
    // The frame and its fill are the box's own.
    m_numberBox->setStyleSheet(QStringLiteral("QDoubleSpinBox { background: transparent; border: none; }"));
    m_numberBox->installEventFilter(this);
    layout->addWidget(m_numberBox, 1);

    m_dropDownButton = new QToolButton(this);
    m_dropDownButton->setObjectName(QStringLiteral("dropDownButton"));
    m_dropDownButton->setIcon(kitIcon(QStringLiteral("dropdown")));
    m_dropDownButton->setIconSize(QSize(14, 14));
    m_dropDownButton->setFixedWidth(20);
    m_dropDownButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_dropDownButton->setCursor(Qt::PointingHandCursor);
    m_dropDownButton->setFocusPolicy(Qt::NoFocus);
    m_dropDownButton->setToolTip(tr("Slide to a number (Alt+Down)"));
    m_dropDownButton->setAccessibleName(tr("Show the slider"));
    // A plain arrow in the box, whatever the window's style sheet makes of tool buttons.
    m_dropDownButton->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; margin: 0; background: transparent; }"
                       "QToolButton:hover { background: rgba(0, 0, 0, 0.06); }"
                       "QToolButton:pressed { background: rgba(0, 0, 0, 0.12); }"));
    layout->addWidget(m_dropDownButton);

    m_sliderPopup = new QFrame(this, Qt::Popup);
    m_sliderPopup->setObjectName(QStringLiteral("sliderPopup"));
    m_sliderPopup->setFrameShape(QFrame::StyledPanel);
    auto *popupLayout = new QHBoxLayout(m_sliderPopup);
    popupLayout->setContentsMargins(6, 4, 6, 4);
    m_slider = new QSlider(Qt::Horizontal, m_sliderPopup);
    m_slider->setRange(0, SliderSteps);
    m_slider->setPageStep(SliderSteps / 10);
    m_slider->setAccessibleName(tr("Slide to a number"));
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

double TJumpTrackBox::value() const
{
    return m_numberBox->value();
}

void TJumpTrackBox::setMinimum(double minimum)
{
    m_minimum = minimum;
    m_maximum = std::max(m_maximum, minimum);
    static_cast<JumpNumberBox *>(m_numberBox)->lowest = m_minimum;
    static_cast<JumpNumberBox *>(m_numberBox)->highest = m_maximum;
    syncSliderToValue();
}

void TJumpTrackBox::setMaximum(double maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    static_cast<JumpNumberBox *>(m_numberBox)->lowest = m_minimum;
    static_cast<JumpNumberBox *>(m_numberBox)->highest = m_maximum;
    syncSliderToValue();
}

void TJumpTrackBox::setValue(double value)
{
    m_numberBox->setValue(std::clamp(value, m_minimum, m_maximum));
}

QWidget *TJumpTrackBox::sliderPopup() const
{
    return m_sliderPopup;
}

void TJumpTrackBox::showSlider()
{
    syncSliderToValue();
    // Below the box, or above it where the window ends first; never past the window's sides.
    const QRect windowArea(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    const QRect boxArea(mapToGlobal(QPoint(0, 0)), size());
    QRect popup(
        QPoint(boxArea.left(), boxArea.bottom() + 1),
        QSize(std::min(std::max(width(), 160), windowArea.width()), m_sliderPopup->sizeHint().height()));
    if (popup.bottom() > windowArea.bottom())
        popup.moveBottom(boxArea.top() - 1);
    if (popup.right() > windowArea.right())
        popup.moveRight(windowArea.right());
    if (popup.left() < windowArea.left())
        popup.moveLeft(windowArea.left());
    if (popup.top() < windowArea.top())
        popup.moveTop(windowArea.top());
    m_sliderPopup->setGeometry(popup);
    m_sliderPopup->show();
    m_slider->setFocus(Qt::PopupFocusReason);
    update();
}

void TJumpTrackBox::hideSlider()
{
    m_sliderPopup->hide();
    update();
}

bool TJumpTrackBox::isSliderShown() const
{
    return m_sliderPopup->isVisible();
}

bool TJumpTrackBox::eventFilter(QObject *watched, QEvent *event)
{
    // The frame shows where the focus is.
    if (watched == m_numberBox && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // Escape in the number field drops a number typed but not yet entered, so that leaving the
    // field on the way out (a panel closing) does not enter it. The key goes on to the panel.
    if (event->type() == QEvent::ShortcutOverride && watched == m_numberBox &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_numberBox->setValue(m_numberBox->value()); // shows the value again, emitting nothing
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

void TJumpTrackBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_numberBox->hasFocus() || isSliderShown();
    // The box's surface and frame come from the palette, so its number stays readable on a dark one.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(QPen(focused && isEnabled() ? FocusColor : palette().color(group, QPalette::Mid), 1));
    painter.setBrush(palette().color(group, isEnabled() ? QPalette::Base : QPalette::Window));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void TJumpTrackBox::syncSliderToValue()
{
    // While the slider drives the value, its handle stays where the user put it.
    if (m_takingSliderPosition)
        return;
    const double span = maximum() - minimum();
    const double within = std::clamp(value(), minimum(), maximum());
    const int position = span > 0 ? int(std::lround((within - minimum()) / span * SliderSteps)) : 0;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(position);
}

void TJumpTrackBox::takeSliderPosition(int position)
{
    m_takingSliderPosition = true;
    setValue(minimum() + (maximum() - minimum()) * position / SliderSteps);
    m_takingSliderPosition = false;
}
