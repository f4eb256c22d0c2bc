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
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The fixed layout: the page from its top to the answer box's bottom, section name and
// question text at their own heights with a gap between, and the answer box below them.
constexpr int PageLeft = 15;
constexpr int PageTop = 96;
constexpr int PageWidth = 578;
constexpr int CaptionHeight = 25;
constexpr int CaptionGap = 7;
constexpr int QuestionHeight = 90;
constexpr int AnswerGap = 3;
constexpr int AnswerBottom = 425;
// A long text leaves the answer box this much room; beyond that, the text scrolls.
constexpr int SmallestAnswerHeight = 110;

} // namespace

void TPelkoMainForm::LoadCurrentQuestion()
{
    // The session takes the question's variable and answer rule, or clears the rule.
    const std::optional<QuestionLine> line = m_session->enterCurrentQuestion();
    if (line) {
        ShowPageText(lbCaption, TrimControl(m_session->sectionNames().at(m_session->currentSection())));
        ShowPageText(lbQuestion, line->QuestionText);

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

        LayOutQuestionPage();
        DescribePlace();

        aniProgress->stop();
        aniProgress->setStartValue(ProgressBar->progress());
        aniProgress->setEndValue((GetQuestionQueuePosition() + 1) * 100.0 / m_session->totalQuestions());
        aniProgress->start();
    }
    bbPrevious->setEnabled(!m_session->isFirstPlace());
    moAnswer->setFocus(Qt::OtherFocusReason);
}

void TPelkoMainForm::ShowPageText(QLabel *label, const QString &html)
{
    static const QRegularExpression link(QStringLiteral(R"(<a\s[^>]*\bhref\s*=)"),
                                         QRegularExpression::CaseInsensitiveOption);
    label->setText(html);
    label->setFocusPolicy(link.match(html).hasMatch() ? Qt::TabFocus : Qt::NoFocus);
}

void TPelkoMainForm::LayOutQuestionPage()
{
    // The heights the texts need at a width, never less than their places in the fixed layout.
    const auto captionHeight = [this](int width) {
        return std::max(CaptionHeight, lbCaption->heightForWidth(width));
    };
    const auto questionHeight = [this](int width) {
        return std::max(QuestionHeight, lbQuestion->heightForWidth(width));
    };
    lbCaption->ensurePolished();
    lbQuestion->ensurePolished();
    // The scrolling area's frame (from the style sheet), which shows its focus, lies around the
    // page, outside the places above.
    QuestionScrollArea->ensurePolished();
    const int frame = QuestionScrollArea->frameWidth();
    const int room = AnswerBottom - AnswerGap - SmallestAnswerHeight - PageTop;
    int pageWidth = PageWidth;
    int pageHeight = captionHeight(pageWidth) + CaptionGap + questionHeight(pageWidth);
    const bool scrolls = pageHeight > room;
    if (scrolls) {
        // The scroll bar takes its width from the texts, which wrap again.
        pageWidth -= QuestionScrollArea->verticalScrollBar()->sizeHint().width();
        pageHeight = captionHeight(pageWidth) + CaptionGap + questionHeight(pageWidth);
    }
    const int areaHeight = std::min(pageHeight, room);
    QuestionScrollArea->setGeometry(
        QRect(PageLeft, PageTop, PageWidth, areaHeight).adjusted(-frame, -frame, frame, frame));
    QuestionScrollArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A text that scrolls can be scrolled with the keys too.
    QuestionScrollArea->setFocusPolicy(scrolls ? Qt::TabFocus : Qt::NoFocus);
    QuestionPage->resize(pageWidth, pageHeight);
    lbCaption->setGeometry(0, 0, pageWidth, captionHeight(pageWidth));
    lbQuestion->setGeometry(0, lbCaption->height() + CaptionGap, pageWidth, questionHeight(pageWidth));
    QuestionScrollArea->verticalScrollBar()->setValue(0);

    const int answerTop = PageTop + areaHeight + AnswerGap;
    moAnswer->setGeometry(PageLeft, answerTop, PageWidth, AnswerBottom - answerTop);
    // Inside the box's 1-pixel frame, so the tint never hides the frame.
    rectMissingAnswer->setGeometry(1, 1, moAnswer->width() - 2, moAnswer->height() - 2);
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
