// The question model of the window: reading the variables file and resetting the wizard.
#include "core/base/PelkoError.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/VariableFile.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

#include <exception>

void TPelkoMainForm::CleanupContext()
{
    // Model, answers, position, answer rule and the unsaved flag go with the session's.
    m_session->clear();
    bbPrevious->setEnabled(false);
}

bool TPelkoMainForm::ParseVariableFile(const QString &path)
{
    CleanupContext();
    QString problem;
    try {
        m_session->setQuestionModel(ReadQuestionModel(path));
        if (m_session->sectionNames().isEmpty())
            problem = QStringLiteral("It holds no section with a question.");
    } catch (const PelkoError &error) {
        problem = QFileInfo::exists(path) ? error.message() : QStringLiteral("The file does not exist.");
    } catch (const std::exception &) {
        problem = QStringLiteral("It could not be read.");
    }
    const bool parsed = problem.isEmpty();
    SetModelCommandsEnabled(parsed);
    if (!parsed) {
        dialogs().showError(
            this, QStringLiteral("Could not open this presentation file. Please choose another file."));
        ShowVariableFileProblem(path, problem);
    }
    return parsed;
}

void TPelkoMainForm::ShowVariableFileProblem(const QString &path, const QString &problem)
{
    // The page that would show the questions tells the edition's author what to mend, and where.
    const QString folder = QFileInfo(path).absolutePath();
    // A path has no blanks to wrap at: it may break after each separator.
    QString shownFolder = QDir::toNativeSeparators(folder).toHtmlEscaped();
    shownFolder.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    ShowPageText(lbCaption, QStringLiteral("No questions to show"));
    ShowPageText(
        lbQuestion,
        QStringLiteral(
            "<p>The questions come from the file <b>%1</b> in the edition's data folder, and it cannot "
            "be used. %2</p>"
            "<p>The data folder is <a href=\"%3\">%4</a></p>"
            "<p>In that file, each section starts with its name in round brackets, such as "
            "<i>(About you)</i>, and each question below it is a line such as <i>name=What is your "
            "name?</i></p>")
            .arg(QFileInfo(path).fileName().toHtmlEscaped(), problem.toHtmlEscaped(),
                 QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(), shownFolder));
    // The author may copy the folder's path from the page.
    lbQuestion->setTextInteractionFlags(lbQuestion->textInteractionFlags() | Qt::TextSelectableByMouse);
    LayOutQuestionPage();
}

void TPelkoMainForm::SetModelCommandsEnabled(bool enabled)
{
    // Without questions there is nothing to answer, move through, save or open answers for.
    // Build follows completeness and Previous the position, so neither is switched on here.
    const QList<QWidget *> modelCommands{moAnswer,     bbNext,        QuestionJumpLayout,
                                         bbNewProject, bbLoadProject, bbSaveProject};
    for (QWidget *control : modelCommands)
        control->setEnabled(enabled);
    if (!enabled) {
        bbPrevious->setEnabled(false);
        bbBuild->setEnabled(false);
    }
}
