#pragma once

#include "shell/MainForm.h"

// Test access to the main window's private state fields.
struct MainFormProbe {
    static bool &unsavedChanges(TPelkoMainForm &form) { return form.UnsavedChanges; }
    static const QString &appDocDir(const TPelkoMainForm &form) { return form.AppDocDir; }
    static const QString &projectDialogFilter(const TPelkoMainForm &form) { return form.ProjectDialogFilter; }
    static const QString &projectDefaultExt(const TPelkoMainForm &form) { return form.ProjectDefaultExt; }
};
