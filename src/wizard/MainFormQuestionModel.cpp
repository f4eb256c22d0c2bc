// The question model of the window: reading the variables file and resetting the wizard.
#include "shell/Dialogs.h"
#include "shell/MainForm.h"
#include "wizard/VariableFile.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

#include <exception>

void TPelkoMainForm::CleanupContext()
{
    TotalQuestions = 0;
    CurrentVar.clear();
    Questions.reset();
    SectionNames.reset();
    Answers.reset();
    CurrentSection = 0;
    CurrentQuestion = 0;
    bbPrevious->setEnabled(false);
    AnswerErrorMessage.clear();
    AnswerRegExp.clear();
    UnsavedChanges = false;
}

bool TPelkoMainForm::ParseVariableFile(const QString &path)
{
    CleanupContext();
    bool parsed = false;
    try {
        QuestionModel model = ReadQuestionModel(path);
        Questions = std::move(model.Questions);
        SectionNames = std::move(model.SectionNames);
        Answers.emplace();
        TotalQuestions = model.TotalQuestions;
        parsed = !SectionNames->isEmpty();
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
