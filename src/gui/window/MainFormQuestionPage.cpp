// The question page: showing the current question, checking and recording its answer.
#include "core/base/TextUtil.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/AniCallout.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScopeGuard>

void TPelkoMainForm::LoadCurrentQuestion()
{
    // The session takes the question's variable and answer rule, or clears the rule.
    const std::optional<QuestionLine> line = m_session->enterCurrentQuestion();
    if (line) {
        lbCaption->setText(TrimControl(m_session->sectionNames().at(m_session->currentSection())));
        lbQuestion->setText(line->QuestionText);

        {
            // Filling the box is not an edit of the user's.
            NonUserChanges = true;
            const auto endOfFill = qScopeGuard([this] { NonUserChanges = false; });
            moAnswer->clear();
            QString answer = m_session->answerText(m_session->currentVar());
            if (!answer.isEmpty()) {
                answer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                answer.replace(u'\r', u'\n');
                moAnswer->setPlainText(answer);
            }
            moAnswer->moveCursor(QTextCursor::Start);
        }

        // A mark left from an answer refused earlier belongs to that question, not to this one.
        if (UXAni(rectMissingAnswer)->IsEasedIn())
            UXAni(rectMissingAnswer)->EaseOut(0.2);

        aniProgress->stop();
        aniProgress->setStartValue(ProgressBar->progress());
        aniProgress->setEndValue((GetQuestionQueuePosition() + 1) * 100.0 / m_session->totalQuestions());
        aniProgress->start();
    }
    bbPrevious->setEnabled(!m_session->isFirstPlace());
    moAnswer->setFocus(Qt::OtherFocusReason);
}

bool TPelkoMainForm::RecordAnswer(bool Interactive)
{
    if (IsBuildPanelShown())
        return true;
    if (!m_session->hasQuestionModel())
        return false;
    if (m_session->recordAnswer(moAnswer->toPlainText()))
        return true;
    if (Interactive) {
        UXAni(rectMissingAnswer)->EaseIn(1, 0.2);
        const QString &message = m_session->answerRule().ErrorMessage;
        if (!message.isEmpty())
            dialogs().showInformation(this, message);
    }
    return false;
}

void TPelkoMainForm::moAnswerChangeTracking()
{
    if (!NonUserChanges)
        m_session->setUnsavedChanges(true);
}

void TPelkoMainForm::moAnswerEnter()
{
    UXAni(rectMissingAnswer)->EaseOut(0.2);
}

bool TPelkoMainForm::IsBuildPanelShown() const
{
    return crBuild && crBuild->isVisible();
}
