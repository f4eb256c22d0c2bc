// The wizard's own controls and animations, its event wiring and its keyboard shortcuts.
#include "gui/controls/AniCallout.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/controls/StrokeLine.h"
#include "gui/window/EventHook.h"
#include "gui/window/MainForm.h"
#include "gui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QShortcut>

namespace {

// Return alone is a new line in the answer box, so moving on takes a modifier. Alt with the
// arrows reads like a browser's back and forward, but on macOS it moves the caret by words;
// Ctrl (the Command key there) with Return works everywhere.
struct ShortcutKeys {
    QList<QKeySequence> keys;
    QList<QKeySequence> shownInTooltip;
};

ShortcutKeys NextQuestionKeys()
{
    ShortcutKeys result;
    result.shownInTooltip.append(QKeySequence(Qt::CTRL | Qt::Key_Return));
#ifndef Q_OS_MACOS
    result.shownInTooltip.append(QKeySequence(Qt::ALT | Qt::Key_Right));
#endif
    result.keys = result.shownInTooltip;
    result.keys.append(QKeySequence(Qt::CTRL | Qt::Key_Enter)); // the keypad's Enter
    return result;
}

ShortcutKeys PreviousQuestionKeys()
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

ShortcutKeys JumpToQuestionKeys()
{
    ShortcutKeys result;
    result.shownInTooltip.append(QKeySequence(Qt::CTRL | Qt::Key_G));
    result.keys = result.shownInTooltip;
    return result;
}

bool IsActivationKey(QEvent *event)
{
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void TPelkoMainForm::CreateWizardControls()
{
    QuestionJumpLine = new TStrokeLine(QuestionJumpLayout);
    QuestionJumpLine->setObjectName(QStringLiteral("QuestionJumpLine"));
    QuestionJumpLine->setGeometry(0, 0, QuestionJumpLayout->width(), QuestionJumpLayout->height());
    QuestionJumpLine->setStrokeOpacity(0.2);
    QuestionJumpLineAnimation = new QPropertyAnimation(QuestionJumpLine, "strokeThickness", this);
    QuestionJumpLineAnimation->setObjectName(QStringLiteral("QuestionJumpLineAnimation"));
    QuestionJumpLineAnimation->setStartValue(1.0);
    QuestionJumpLineAnimation->setEndValue(3.0);
    QuestionJumpLineAnimation->setDuration(200);

    aniProgress = new QPropertyAnimation(ProgressBar, "progress", this);
    aniProgress->setObjectName(QStringLiteral("aniProgress"));
    aniProgress->setDuration(200);

    cbJumpToQuestion = new TJumpTrackBox(QuestionJumpControlsLayout);
    cbJumpToQuestion->setObjectName(QStringLiteral("cbJumpToQuestion"));
    if (auto *row = qobject_cast<QBoxLayout *>(QuestionJumpControlsLayout->layout()))
        row->addWidget(cbJumpToQuestion, 1);

    connect(bbNext, &QAbstractButton::clicked, this, &TPelkoMainForm::bbNextClick);
    connect(bbPrevious, &QAbstractButton::clicked, this, &TPelkoMainForm::bbPreviousClick);
    connect(moAnswer, &QPlainTextEdit::textChanged, this, &TPelkoMainForm::moAnswerChangeTracking);
    OnEvent(moAnswer, QEvent::FocusIn, [this](QEvent *event) {
        // Focus that only comes back with the window (after a message box, say) is no new
        // visit of the box: the mark of a refused answer stays while the user corrects it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            moAnswerEnter();
        return false;
    });

    QuestionJumpLayout->setFocusPolicy(Qt::TabFocus);
    // A keyboard user sees the strip take the focus as the mouse user sees it on hover.
    OnEvent(QuestionJumpLayout, {QEvent::Enter, QEvent::FocusIn}, [this](QEvent *) {
        QuestionJumpLayoutMouseEnter();
        return false;
    });
    OnEvent(QuestionJumpLayout, {QEvent::Leave, QEvent::FocusOut}, [this](QEvent *) {
        QuestionJumpLayoutMouseLeave();
        return false;
    });
    OnEvent(QuestionJumpLayout, QEvent::MouseButtonRelease, [this](QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            QuestionJumpLayout->rect().contains(mouse->position().toPoint()))
            QuestionJumpLayoutClick();
        return true;
    });
    OnEvent(QuestionJumpLayout, QEvent::KeyPress, [this](QEvent *event) {
        if (!IsActivationKey(event))
            return false;
        QuestionJumpLayoutClick();
        return true;
    });

    connect(cbJumpToQuestion, &TJumpTrackBox::valueChanged, this, &TPelkoMainForm::cbJumpToQuestionChange);
    connect(bbCloseQuestionJumpPopup, &QAbstractButton::clicked, this,
            &TPelkoMainForm::bbCloseQuestionJumpPopupClick);
    // However the callout closes, the user goes on typing in the answer box.
    QuestionJumpCallout->OnCalloutHide = [this](QObject *) { moAnswer->setFocus(Qt::OtherFocusReason); };

    ConnectWizardKeyboard();
}

void TPelkoMainForm::ConnectWizardKeyboard()
{
    auto unlessCalloutOpen = [this](QAbstractButton *button) {
        return [this, button] {
            if (!AnyCalloutOpen(this))
                button->click();
        };
    };

    const ShortcutKeys next = NextQuestionKeys();
    auto *nextShortcut = new QShortcut(this);
    nextShortcut->setKeys(next.keys);
    connect(nextShortcut, &QShortcut::activated, this, unlessCalloutOpen(bbNext));
    bbNext->setToolTip(TooltipWithKeys(QStringLiteral("Next question"), next.shownInTooltip));

    const ShortcutKeys previous = PreviousQuestionKeys();
    auto *previousShortcut = new QShortcut(this);
    previousShortcut->setKeys(previous.keys);
    connect(previousShortcut, &QShortcut::activated, this, unlessCalloutOpen(bbPrevious));
    bbPrevious->setToolTip(TooltipWithKeys(QStringLiteral("Previous question"), previous.shownInTooltip));

    const ShortcutKeys jump = JumpToQuestionKeys();
    auto *jumpShortcut = new QShortcut(this);
    jumpShortcut->setKeys(jump.keys);
    connect(jumpShortcut, &QShortcut::activated, this, [this] {
        if (QuestionJumpLayout->isEnabled() && !AnyCalloutOpen(this))
            QuestionJumpLayoutClick();
    });
    QuestionJumpLayout->setToolTip(TooltipWithKeys(QStringLiteral("Go to a question"), jump.shownInTooltip));

    auto *closeJumpShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), QuestionJumpCallout);
    closeJumpShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeJumpShortcut, &QShortcut::activated, this, &TPelkoMainForm::bbCloseQuestionJumpPopupClick);
}
