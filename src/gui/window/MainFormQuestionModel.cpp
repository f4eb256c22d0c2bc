// The question model of the window: reading the variables file and resetting the wizard.
#include "core/session/ProjectSession.h"
#include "core/wizard/VariableFile.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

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
    bool parsed = false;
    try {
        m_session->setQuestionModel(ReadQuestionModel(path));
        parsed = !m_session->sectionNames().isEmpty();
    } catch (const std::exception &) {
        // Whatever went wrong, the user gets the one message below.
    }
    SetModelCommandsEnabled(parsed);
    if (!parsed)
        dialogs().showError(
            this, QStringLiteral("Could not open this presentation file. Please choose another file."));
    return parsed;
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
