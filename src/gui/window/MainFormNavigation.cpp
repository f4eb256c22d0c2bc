// Moving through the questions: Next, Previous, the position in the series and completeness.
#include "core/session/ProjectSession.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>

int TPelkoMainForm::GetQuestionQueuePosition() const
{
    return m_session->queuePosition();
}

bool TPelkoMainForm::SetQuestionQueuePosition(int Position)
{
    return m_session->setQueuePosition(Position);
}

bool TPelkoMainForm::CheckAnswersComplete()
{
    const bool complete = m_session->isComplete();
    bbBuild->setEnabled(complete);
    return complete;
}

void TPelkoMainForm::bbNextClick()
{
    if (!m_session->hasQuestionModel() || !RecordAnswer(true))
        return;
    if (m_session->moveToNext()) {
        LoadCurrentQuestion();
    } else if (CheckAnswersComplete()) {
        // The last question is answered and so is every other: point at what comes next.
        UXAni(imgSaveButton)->ShakeBriefly(0);
        UXAni(imgBuildButton)->ShakeBriefly(0);
    }
}

void TPelkoMainForm::bbPreviousClick()
{
    if (!m_session->hasQuestionModel())
        return;
    RecordAnswer(false);
    m_session->moveToPrevious();
    LoadCurrentQuestion();
}
