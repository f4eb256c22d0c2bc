/*
 * Builds the strip of controls that steps through the questions, and keeps it in line with the
 * ProjectSession. Requests come in from buttons, arrow keys and shortcuts and go to the session.
 * What is shown changes only when the session's signals come back through followQuestionModel and
 * followPlace, so no handler updates the widgets by itself. The question jump and the end of the
 * questions are passed on as signals for others to act on. The jump strip carries its own place,
 * because assistive tools read it through a separate accessible object.
 */
#include "gui/window/NavigationBar.h"

#include "core/session/ProjectSession.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/ImageButton.h"
#include "gui/controls/StrokeLine.h"
#include "gui/window/EventHook.h"
#include "gui/window/WindowControls.h"
#include "gui/window/WindowShortcuts.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QShortcut>

namespace {

constexpr QSize ButtonSize(78, 73);
constexpr int ImageMargin = 10;
constexpr QSize BannerSize(385, 89);

// Return alone is a new line in the answer box, so moving on takes a modifier. Alt with the
// arrows reads like a browser's back and forward, but on macOS it moves the caret by words;
// Ctrl (the Command key there) with Return works everywhere.
struct ShortcutKeys {
    // Every sequence in keys works; shownInTooltip is the part worth naming to the user. Off
    // macOS, Next has three working sequences and names two; on macOS it has two and names one.
    QList<QKeySequence> keys;
    QList<QKeySequence> shownInTooltip;
};

ShortcutKeys nextQuestionKeys()
{
    ShortcutKeys result;
    result.shownInTooltip.append(QKeySequence(Qt::CTRL | Qt::Key_Return));
#ifndef Q_OS_MACOS
    result.shownInTooltip.append(QKeySequence(Qt::ALT | Qt::Key_Right));
#endif
    result.keys = result.shownInTooltip;
    // Qt reports the keypad's Enter as a key of its own, so without this line Ctrl with that key
    // would do nothing. It is added after the copy to keep it out of the tooltip.
    result.keys.append(QKeySequence(Qt::CTRL | Qt::Key_Enter)); // the keypad's Enter
    return result;
}

ShortcutKeys previousQuestionKeys()
{
    ShortcutKeys result;
    result.shownInTooltip.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
#ifndef Q_OS_MACOS
    result.shownInTooltip.append(QKeySequence(Qt::ALT | Qt::Key_Left));
#endif
    result.keys = result.shownInTooltip;
    result.keys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter));
    return result;
}

// The event must be a key event: the cast is unchecked, here and in stepOfArrow. Both are called
// from the strip's KeyPress hook only.
bool isActivationKey(QEvent *event)
{
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The arrows on the strip step through the questions as a slider's would: +1 forward, -1 back,
// 0 for any other key. Left and right follow the direction the questions run in.
int stepOfArrow(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    // An arrow held with Shift, Ctrl or Alt is no step, which leaves Alt with an arrow to the
    // shortcuts. The keypad modifier is let through because macOS sets it on the ordinary arrow
    // keys too.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return 0;
    const int forward = QGuiApplication::isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    const int back = QGuiApplication::isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    // Only the horizontal pair swaps with the language: Right gives 1 from left to right and -1
    // from right to left, while Up gives 1 in both.
    if (key->key() == forward || key->key() == Qt::Key_Up)
        return 1;
    if (key->key() == back || key->key() == Qt::Key_Down)
        return -1;
    return 0;
}

} // namespace

// The thin strip between Previous and Next that opens the question jump. To assistive tools it
// is a slider over the questions, whose value is the number of the question shown.
class QuestionJumpStrip : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionJumpStrip(QWidget *parent);

    // The question shown (counted from 1) and how many there are; 0 of 0 without questions.
    void setPlace(int number, int total);
    int number() const { return m_number; }
    int total() const { return m_total; }

private:
    int m_number = 0;
    int m_total = 0;
};

namespace {

class JumpStripAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit JumpStripAccessible(QuestionJumpStrip *strip)
        : QAccessibleWidget(strip, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets an untyped pointer and treats it as a QAccessibleValueInterface. That is
        // the second base class, at another address than the first, so the cast must come before
        // the conversion to void.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // The value as words, for tools that read it rather than the number.
        if (kind == QAccessible::Value && strip()->total() > 0)
            return NavigationBar::tr("Question %1 of %2").arg(strip()->number()).arg(strip()->total());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return strip()->number(); }
    // The strip moves by Previous, Next and the jump, which record the answer first.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return strip()->total(); }
    // The range holds the current value in both cases: 1 to 12 with twelve questions, 0 to 0 with
    // none.
    QVariant minimumValue() const override { return strip()->total() > 0 ? 1 : 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast holds because the constructor takes nothing but a QuestionJumpStrip.
    QuestionJumpStrip *strip() const { return static_cast<QuestionJumpStrip *>(widget()); }
};

QAccessibleInterface *jumpStripAccessible(const QString &className, QObject *object)
{
    // The name is the one Q_OBJECT records for the class. Without that macro the strip would
    // report its base class and get the plain accessible object of a widget. For other classes the
    // null result lets Qt ask its other factories.
    if (className == QLatin1String("QuestionJumpStrip"))
        return new JumpStripAccessible(static_cast<QuestionJumpStrip *>(object));
    return nullptr;
}

} // namespace

QuestionJumpStrip::QuestionJumpStrip(QWidget *parent)
    : QWidget(parent)
{
    // The factory serves the whole program, so the static variable installs it once, with the
    // first strip, however many are made.
    static const bool installed = [] {
        QAccessible::installFactory(jumpStripAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("questionJumpStrip"));
}

void QuestionJumpStrip::setPlace(int number, int total)
{
    // followPlace also runs when nothing has moved, for instance after a model change at the same
    // place; assistive tools are then not told the same value again.
    if (number == m_number && total == m_total)
        return;
    m_number = number;
    m_total = total;
    // The fields are set before the event goes out, since a tool that receives it may read the
    // value back through JumpStripAccessible at once.
    QAccessibleValueChangeEvent changed(this, number);
    QAccessible::updateAccessibility(&changed);
}

NavigationBar::NavigationBar(ProjectSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("navigationBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 1, 0);
    row->setSpacing(15);

    // The banner fills its frame; the frame gives way a little on the narrowest window.
    m_bannerFrame = new QFrame(this);
    m_bannerFrame->setObjectName(QStringLiteral("bannerFrame"));
    m_bannerFrame->setMinimumSize(120, BannerSize.height());
    m_bannerFrame->setMaximumSize(BannerSize);
    m_bannerFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_bannerImage = new QLabel(m_bannerFrame);
    m_bannerImage->setObjectName(QStringLiteral("bannerImage"));
    m_bannerImage->setScaledContents(true);
    auto *bannerLayout = new QVBoxLayout(m_bannerFrame);
    bannerLayout->setContentsMargins(1, 1, 1, 1);
    bannerLayout->addWidget(m_bannerImage);
    // The picture's own size has no say in the layout. The frame takes its width from the row,
    // between 120 and 385, and the picture is scaled to what is left inside the border of 1.
    m_bannerImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    row->addWidget(m_bannerFrame, 1);
    row->addStretch(0);

    auto *navigation = new QWidget(this);
    navigation->setObjectName(QStringLiteral("questionNavigation"));
    // The size is the sum of its parts: 78 + 20 + 78 = 176 across, with 1 to spare, and 73 for the
    // buttons, 8 of spacing and 8 for the bar = 89 down, the banner's height. A change to
    // ButtonSize has to be carried over here.
    navigation->setFixedSize(177, 89);
    auto *column = new QVBoxLayout(navigation);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    column->addLayout(buttons);
    // The arrows point the way the questions run: from right to left in a right-to-left language.
    const bool rightToLeft = QGuiApplication::isRightToLeft();
    // The row of buttons mirrors itself in a right-to-left language, but the images do not, so the
    // image names trade places while the buttons keep their roles.
    const QString backArrow = rightToLeft ? QStringLiteral("next") : QStringLiteral("previous");
    const QString forwardArrow = rightToLeft ? QStringLiteral("previous") : QStringLiteral("next");
    m_previousButton = makeImageButton(navigation, QStringLiteral("previousButton"), tr("Previous"),
                                       backArrow, QStringLiteral("previousIcon"), ButtonSize, ImageMargin);
    buttons->addWidget(m_previousButton);
    m_jumpStrip = new QuestionJumpStrip(navigation);
    m_jumpStrip->setFixedSize(20, ButtonSize.height());
    m_jumpStrip->setCursor(Qt::PointingHandCursor);
    // Tab reaches the strip but a click does not give it the focus, so using the mouse leaves no
    // focus mark behind.
    m_jumpStrip->setFocusPolicy(Qt::TabFocus);
    m_jumpStrip->setAccessibleName(tr("Go to a question"));
    buttons->addWidget(m_jumpStrip);
    m_nextButton = makeImageButton(navigation, QStringLiteral("nextButton"), tr("Next"), forwardArrow,
                                   QStringLiteral("nextIcon"), ButtonSize, ImageMargin);
    buttons->addWidget(m_nextButton);
    m_progressBar = new TFloatProgressBar(navigation);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedHeight(8);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(tr("Progress"));
    column->addWidget(m_progressBar);
    row->addWidget(navigation, 0, Qt::AlignRight | Qt::AlignTop);
    m_previousButton->setAccessibleName(tr("Previous question"));
    m_nextButton->setAccessibleName(tr("Next question"));

    m_jumpStripLine = new TStrokeLine(m_jumpStrip);
    m_jumpStripLine->setObjectName(QStringLiteral("questionJumpStripLine"));
    // No layout manages the line. It is placed once, which is enough while the strip has a fixed
    // size, already set above.
    m_jumpStripLine->setGeometry(m_jumpStrip->rect());
    m_jumpStripLine->setStrokeOpacity(0.2);
    // The animation finds its property by name at run time: if strokeThickness were renamed in the
    // control, this would still compile but the line would no longer swell.
    m_jumpStripLineAnimation = new QPropertyAnimation(m_jumpStripLine, "strokeThickness", this);
    m_jumpStripLineAnimation->setObjectName(QStringLiteral("questionJumpStripLineAnimation"));
    m_jumpStripLineAnimation->setStartValue(1.0);
    m_jumpStripLineAnimation->setEndValue(3.0);
    m_jumpStripLineAnimation->setDuration(200);
    m_progressAnimation = new QPropertyAnimation(m_progressBar, "progress", this);
    m_progressAnimation->setObjectName(QStringLiteral("progressAnimation"));
    m_progressAnimation->setDuration(200);

    connect(m_nextButton, &QAbstractButton::clicked, this, &NavigationBar::goToNext);
    connect(m_previousButton, &QAbstractButton::clicked, this, &NavigationBar::goToPrevious);
    // The pointer swells the strip; the keyboard's focus swells it and draws it in the accent, so
    // that it stands out from its surroundings as a focus mark must.
    onEvent(m_jumpStrip, QEvent::Enter, [this](QEvent *) {
        swellJumpStrip(true);
        return false;
    });
    onEvent(m_jumpStrip, QEvent::Leave, [this](QEvent *) {
        // The strip stays swollen as long as either the pointer or the focus is on it; the focus
        // handler asks about the pointer in the same way.
        swellJumpStrip(m_jumpStrip->hasFocus());
        return false;
    });
    onEvent(m_jumpStrip, {QEvent::FocusIn, QEvent::FocusOut}, [this](QEvent *event) {
        const bool focused = event->type() == QEvent::FocusIn;
        m_jumpStripLine->setStrokeOpacity(focused ? 1.0 : 0.2);
        QPalette palette = m_jumpStripLine->palette();
        // When the focus leaves, the colour comes from the strip's palette, because the line's own
        // still holds the accent.
        palette.setColor(QPalette::WindowText,
                         focused ? accentColour() : m_jumpStrip->palette().color(QPalette::WindowText));
        m_jumpStripLine->setPalette(palette);
        swellJumpStrip(focused || m_jumpStrip->underMouse());
        return false;
    });
    onEvent(m_jumpStrip, QEvent::MouseButtonRelease, [this](QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The jump opens on release, and only inside the strip, so a press can be taken back by
        // dragging away before letting go.
        if (mouse->button() == Qt::LeftButton && m_jumpStrip->rect().contains(mouse->position().toPoint()))
            emit questionJumpRequested();
        return true;
    });
    onEvent(m_jumpStrip, QEvent::KeyPress, [this](QEvent *event) {
        if (const int step = stepOfArrow(event)) {
            if (step > 0)
                goToNext();
            else
                goToPrevious();
            // The user goes on stepping where the keys were pressed.
            m_jumpStrip->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (!isActivationKey(event))
            return false;
        emit questionJumpRequested();
        return true;
    });
    connectKeyboard();

    connect(&m_session, &ProjectSession::questionModelChanged, this, &NavigationBar::followQuestionModel);
    connect(&m_session, &ProjectSession::placeChanged, this, &NavigationBar::followPlace);
    connect(&m_session, &ProjectSession::projectLoaded, this, &NavigationBar::followPlace);
    // The signals tell of later changes only, so the state the session already has is read here,
    // once the widgets and animations it touches exist.
    followQuestionModel();
}

void NavigationBar::connectKeyboard()
{
    // Whether a callout is open is asked at each key press, not when the shortcut is made. Going
    // through click() keeps the button's enabled state in force: at the first question the
    // shortcut for Previous does nothing.
    auto unlessCalloutOpen = [this](QAbstractButton *button) {
        return [this, button] {
            if (!anyCalloutOpen(window()))
                button->click();
        };
    };
    const ShortcutKeys next = nextQuestionKeys();
    auto *nextShortcut = new QShortcut(this);
    nextShortcut->setKeys(next.keys);
    connect(nextShortcut, &QShortcut::activated, this, unlessCalloutOpen(m_nextButton));
    m_nextButton->setToolTip(tooltipWithKeys(tr("Next question"), next.shownInTooltip));

    const ShortcutKeys previous = previousQuestionKeys();
    auto *previousShortcut = new QShortcut(this);
    previousShortcut->setKeys(previous.keys);
    connect(previousShortcut, &QShortcut::activated, this, unlessCalloutOpen(m_previousButton));
    m_previousButton->setToolTip(tooltipWithKeys(tr("Previous question"), previous.shownInTooltip));

    const QKeySequence jumpKey(Qt::CTRL | Qt::Key_G);
    auto *jumpShortcut = new QShortcut(jumpKey, this);
    connect(jumpShortcut, &QShortcut::activated, this, [this] {
        // There is no button to click here, so the strip's enabled state has to be checked by
        // hand.
        if (m_jumpStrip->isEnabled() && !anyCalloutOpen(window()))
            emit questionJumpRequested();
    });
    m_jumpStrip->setToolTip(tooltipWithKeys(tr("Go to a question"), {jumpKey}));
}

QWidget *NavigationBar::questionJumpStrip() const
{
    return m_jumpStrip;
}

void NavigationBar::setBanner(const QPixmap &banner)
{
    // A missing banner leaves the frame empty.
    m_bannerImage->setPixmap(banner);
}

// Each call plays the full 200 ms from one end, 1.0 to 3.0 or back, even if it cuts an earlier run
// short.
void NavigationBar::swellJumpStrip(bool swell)
{
    m_jumpStripLineAnimation->stop();
    m_jumpStripLineAnimation->setDirection(swell ? QAbstractAnimation::Forward
                                                 : QAbstractAnimation::Backward);
    m_jumpStripLineAnimation->start();
}

void NavigationBar::followQuestionModel()
{
    const bool hasModel = m_session.hasQuestionModel();
    // Next stays enabled on the last question, because pressing it there is what leads to
    // lastQuestionCompleted.
    m_nextButton->setEnabled(hasModel);
    m_jumpStrip->setEnabled(hasModel);
    followPlace();
}

void NavigationBar::followPlace()
{
    m_previousButton->setEnabled(m_session.hasQuestionModel() && !m_session.isFirstPlace());
    const int total = m_session.totalQuestions();
    // Without questions there is no share to work out, and the division below needs a total above
    // zero.
    if (total <= 0) {
        m_jumpStrip->setPlace(0, 0);
        return;
    }
    const int position = m_session.queuePosition();
    m_jumpStrip->setPlace(position + 1, total);
    const QString place = tr("Question %1 of %2").arg(position + 1).arg(total);
    m_progressBar->setToolTip(place);
    m_progressBar->setAccessibleDescription(place);
    m_progressAnimation->stop();
    // The animation is stopped first and then starts from what the bar shows now, so quick steps
    // run on without a jump.
    m_progressAnimation->setStartValue(m_progressBar->progress());
    // The place counts from 0 and the question shown counts as reached: place 2 of 8 questions
    // gives 3 * 100.0 / 8 = 37.5, and the last one gives 100. The decimal factor keeps the
    // fraction.
    m_progressAnimation->setEndValue((position + 1) * 100.0 / total);
    m_progressAnimation->start();
}

void NavigationBar::goToNext()
{
    // A refused answer keeps the user on the question, and the session says why.
    if (!m_session.commitDraft(ProjectSession::Refusal::Announced))
        return;
    // The order matters: the draft is committed before the completeness check, so the answer just
    // typed counts. The check runs only when moveToNext reports that it did not move.
    if (!m_session.moveToNext() && m_session.checkCompleteness())
        emit lastQuestionCompleted();
}

// The strip's arrow keys call this directly, past the disabled state of the Previous button, so it
// can also run at the first question.
void NavigationBar::goToPrevious()
{
    if (m_session.hasQuestionModel())
        m_session.moveToPrevious();
}

#include "NavigationBar.moc"
