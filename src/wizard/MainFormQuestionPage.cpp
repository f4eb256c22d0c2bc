// The question page: showing the current question, checking and recording its answer.
#include "controls/AniCallout.h"
#include "controls/ControlHelper.h"
#include "controls/FloatProgressBar.h"
#include "shell/Dialogs.h"
#include "shell/MainForm.h"
#include "shell/TextUtil.h"
#include "wizard/AnswerEscaping.h"
#include "wizard/AnswerValidation.h"
#include "wizard/QuestionLine.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScopeGuard>

// Shows the question at CurrentSection and CurrentQuestion, which the caller sets first, and keeps
// its variable name and answer rule for RecordAnswer. If the indexes point at no question, the
// rule is cleared and the displayed texts stay as they were.
void TPelkoMainForm::LoadCurrentQuestion()
{
    AnswerErrorMessage.clear();
    AnswerRegExp.clear();
    const bool questionExists = Questions && CurrentSection >= 0 && CurrentSection < Questions->size() &&
                                CurrentQuestion >= 0 &&
                                CurrentQuestion < Questions->at(CurrentSection).size();
    if (questionExists) {
        lbCaption->setText(TrimControl(SectionNames->at(CurrentSection)));
        const QuestionLine line = SplitQuestionLine(Questions->at(CurrentSection).at(CurrentQuestion));
        CurrentVar = line.VariableName;
        const AnswerRule rule = AnswerRuleFor(line);
        AnswerRegExp = rule.RegExp;
        AnswerErrorMessage = rule.ErrorMessage;
        lbQuestion->setText(line.QuestionText);

        {
            // Filling the box is not an edit of the user's.
            NonUserChanges = true;
            // Resets the flag however the block is left, even by an exception; otherwise later
            // typing would not count as a change.
            const auto endOfFill = qScopeGuard([this] { NonUserChanges = false; });
            moAnswer->clear();
            // Undoes the escaping that RecordAnswer applies before storing.
            QString answer = UnescapeAnswer(Answers ? Answers->value(CurrentVar) : QString());
            if (!answer.isEmpty()) {
                // Pairs go first: replacing single carriage returns first would turn one line
                // break into two.
                answer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                answer.replace(u'\r', u'\n');
                moAnswer->setPlainText(answer);
            }
            moAnswer->moveCursor(QTextCursor::Start);
        }

        // A mark left from an answer refused earlier belongs to that question, not to this one.
        if (UXAni(rectMissingAnswer)->IsEasedIn())
            UXAni(rectMissingAnswer)->EaseOut(0.2);

        // An earlier run may still be under way; the new one starts from the value now shown, so
        // the bar does not jump.
        aniProgress->stop();
        aniProgress->setStartValue(ProgressBar->progress());
        // At position 2 of 8 questions the bar goes to 3 * 100.0 / 8 = 37.5; the floating-point
        // factor keeps the fraction.
        aniProgress->setEndValue((GetQuestionQueuePosition() + 1) * 100.0 / TotalQuestions);
        aniProgress->start();
    }
    bbPrevious->setEnabled(CurrentSection > 0 || CurrentQuestion > 0);
    moAnswer->setFocus(Qt::OtherFocusReason);
}

// Returns whether the caller may move on. `Interactive` decides only whether a refusal is shown to
// the user, not whether the answer is accepted.
bool TPelkoMainForm::RecordAnswer(bool Interactive)
{
    // While the build panel is shown nothing is recorded, and the caller may still go on.
    if (IsBuildPanelShown())
        return true;
    if (!Answers)
        return false;
    const QString answer = TrimControl(moAnswer->toPlainText());
    if (IsAcceptableAnswer(answer, AnswerRegExp)) {
        // CurrentVar and the rule were set when the question was loaded, so they still match the
        // text in the box.
        Answers->setValue(CurrentVar, EscapeAnswer(answer));
        return true;
    }
    if (Interactive) {
        UXAni(rectMissingAnswer)->EaseIn(1, 0.2);
        if (!AnswerErrorMessage.isEmpty())
            dialogs().showInformation(this, AnswerErrorMessage);
    }
    return false;
}

void TPelkoMainForm::moAnswerChangeTracking()
{
    // LoadCurrentQuestion raises NonUserChanges while it fills the box, so only other changes mark
    // the project unsaved.
    if (!NonUserChanges)
        UnsavedChanges = true;
}

void TPelkoMainForm::moAnswerEnter()
{
    UXAni(rectMissingAnswer)->EaseOut(0.2);
}

bool TPelkoMainForm::IsBuildPanelShown() const
{
    // crBuild can be null, which counts as not shown.
    return crBuild && crBuild->isVisible();
}
