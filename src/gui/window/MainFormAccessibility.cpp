// What the keyboard and assistive technology need of the window: a name for every control that
// shows only a picture (or nothing), tooltips for the buttons without keys of their own, and
// descriptions that say where the user is. Buttons with keys get their tooltips where their keys
// are connected.
#include "core/session/ProjectSession.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextDocumentFragment>

void TPelkoMainForm::NameControls()
{
    const auto name = [](QWidget *control, const QString &accessibleName) {
        control->setAccessibleName(accessibleName);
    };
    name(bbNewProject, QStringLiteral("New project"));
    name(bbLoadProject, QStringLiteral("Open a project"));
    name(bbSaveProject, QStringLiteral("Save the answers"));
    name(bbBuild, QStringLiteral("Build a document"));
    name(bbSupport, QStringLiteral("Support"));
    name(bbFAQ, QStringLiteral("Frequently asked questions"));
    name(bbTutorials, QStringLiteral("Tutorials"));
    name(bbPrevious, QStringLiteral("Previous question"));
    name(bbNext, QStringLiteral("Next question"));
    name(QuestionJumpLayout, QStringLiteral("Go to a question"));
    name(moAnswer, QStringLiteral("Answer"));
    name(QuestionScrollArea, QStringLiteral("Question"));
    name(ProgressBar, QStringLiteral("Progress"));
    name(cbJumpToQuestion->numberBox(), QStringLiteral("Question number"));
    lbQuestionJumpNumber->setBuddy(cbJumpToQuestion->numberBox());
    name(lbFileTypes, QStringLiteral("Kind of document"));
    name(lbTemplateFiles, QStringLiteral("Templates"));
    name(bbSave, QStringLiteral("Build the chosen template"));
    name(bbViewPresentation, QStringLiteral("View the saved document"));
    name(bbCancelBuild, QStringLiteral("Finish"));

    bbSupport->setToolTip(QStringLiteral("Open the support page in your browser"));
    bbFAQ->setToolTip(QStringLiteral("Open the frequently asked questions in your browser"));
    bbViewPresentation->setToolTip(QStringLiteral("Open the saved document with its program"));
}

void TPelkoMainForm::DescribePlace()
{
    const QString place = QStringLiteral("Question %1 of %2")
                              .arg(GetQuestionQueuePosition() + 1)
                              .arg(m_session->totalQuestions());
    ProgressBar->setToolTip(place);
    ProgressBar->setAccessibleDescription(place);
    // A screen reader names the box it enters and reads the question it answers.
    moAnswer->setAccessibleDescription(
        QTextDocumentFragment::fromHtml(lbQuestion->text()).toPlainText().simplified());
}
