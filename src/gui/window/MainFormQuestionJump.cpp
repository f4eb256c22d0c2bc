// The jump strip between Previous and Next and its callout for going straight to a question.
#include "core/session/ProjectSession.h"
#include "gui/controls/AniCallout.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalBlocker>

void TPelkoMainForm::QuestionJumpLayoutMouseEnter()
{
    QuestionJumpLineAnimation->stop();
    QuestionJumpLineAnimation->setDirection(QAbstractAnimation::Forward);
    QuestionJumpLineAnimation->start();
}

void TPelkoMainForm::QuestionJumpLayoutMouseLeave()
{
    QuestionJumpLineAnimation->stop();
    QuestionJumpLineAnimation->setDirection(QAbstractAnimation::Backward);
    QuestionJumpLineAnimation->start();
}

void TPelkoMainForm::QuestionJumpLayoutClick()
{
    if (!m_session->hasQuestionModel())
        return;
    {
        // Filling the box is no jump; the change handler would only show this question again.
        const QSignalBlocker blocker(cbJumpToQuestion);
        cbJumpToQuestion->setMinimum(1);
        cbJumpToQuestion->setMaximum(m_session->totalQuestions());
        cbJumpToQuestion->setValue(GetQuestionQueuePosition() + 1);
    }
    // The answer in the box counts towards completeness although Next was not pressed.
    RecordAnswer(false);
    const bool complete = CheckAnswersComplete();
    lbQuestionJumpHeader->setText(complete ? QStringLiteral("Choose a question to go to:")
                                           : QStringLiteral("Please complete the project first"));
    QuestionJumpControlsLayout->setEnabled(complete);
    QuestionJumpCallout->PopIn(true);
    if (complete)
        cbJumpToQuestion->setFocus(Qt::PopupFocusReason);
    else
        bbCloseQuestionJumpPopup->setFocus(Qt::PopupFocusReason);
}

void TPelkoMainForm::cbJumpToQuestionChange()
{
    // The box is filled while the window is made; that is no jump.
    if (!isVisible())
        return;
    RecordAnswer(false);
    if (SetQuestionQueuePosition(QueuePositionForJumpNumber(cbJumpToQuestion->value())))
        LoadCurrentQuestion();
    // The user goes on choosing in the callout; showing the question took the focus from it.
    if (QuestionJumpCallout->isVisible())
        cbJumpToQuestion->setFocus(Qt::PopupFocusReason);
}

void TPelkoMainForm::bbCloseQuestionJumpPopupClick()
{
    QuestionJumpCallout->PopOut(true);
}
