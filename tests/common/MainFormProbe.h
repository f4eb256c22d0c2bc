#pragma once

#include "shell/MainForm.h"

// Test access to the main window's private state fields.
struct MainFormProbe {
    static bool &unsavedChanges(TPelkoMainForm &form) { return form.UnsavedChanges; }
    static const QString &appDocDir(const TPelkoMainForm &form) { return form.AppDocDir; }
    static const QString &projectDialogFilter(const TPelkoMainForm &form) { return form.ProjectDialogFilter; }
    static const QString &projectDefaultExt(const TPelkoMainForm &form) { return form.ProjectDefaultExt; }

    // Question wizard.
    static int currentSection(const TPelkoMainForm &form) { return form.CurrentSection; }
    static int currentQuestion(const TPelkoMainForm &form) { return form.CurrentQuestion; }
    static const QString &currentVar(const TPelkoMainForm &form) { return form.CurrentVar; }
    static int totalQuestions(const TPelkoMainForm &form) { return form.TotalQuestions; }
    static bool hasQuestionModel(const TPelkoMainForm &form) { return form.Questions.has_value(); }
    static std::optional<NameValueList> &answers(TPelkoMainForm &form) { return form.Answers; }
    static const QString &answerRegExp(const TPelkoMainForm &form) { return form.AnswerRegExp; }
    static const QString &answerErrorMessage(const TPelkoMainForm &form) { return form.AnswerErrorMessage; }
    static int questionQueuePosition(const TPelkoMainForm &form) { return form.GetQuestionQueuePosition(); }
    static bool setQuestionQueuePosition(TPelkoMainForm &form, int position)
    {
        return form.SetQuestionQueuePosition(position);
    }
    static void loadCurrentQuestion(TPelkoMainForm &form) { form.LoadCurrentQuestion(); }
    static bool recordAnswer(TPelkoMainForm &form, bool interactive)
    {
        return form.RecordAnswer(interactive);
    }
};
