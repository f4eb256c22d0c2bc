// The project commands: New, Open and Save, loading a project, and the default project.
#include "core/base/PelkoError.h"
#include "core/edition/Configuration.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/AniRectangle.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/controls/TaskTimeoutHelper.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"
#include "gui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFrame>
#include <QPointer>

#include <new>

void TPelkoMainForm::ConnectProjectCommands()
{
    connect(bbNewProject, &QAbstractButton::clicked, this, &TPelkoMainForm::bbNewProjectClick);
    connect(bbLoadProject, &QAbstractButton::clicked, this, &TPelkoMainForm::bbLoadProjectClick);
    connect(bbSaveProject, &QAbstractButton::clicked, this, &TPelkoMainForm::bbSaveProjectClick);
    ConnectButtonShortcut(this, bbNewProject, QKeySequence::keyBindings(QKeySequence::New),
                          QStringLiteral("New project"));
    ConnectButtonShortcut(this, bbLoadProject, QKeySequence::keyBindings(QKeySequence::Open),
                          QStringLiteral("Open a project"));
    ConnectButtonShortcut(this, bbSaveProject, QKeySequence::keyBindings(QKeySequence::Save),
                          QStringLiteral("Save the answers as a project"));
}

void TPelkoMainForm::LoadProject(const QString &FileName)
{
    // The session reads the whole file before it replaces anything.
    m_session->loadProject(FileName);
    LoadCurrentQuestion();
    m_session->setUnsavedChanges(false);
    CheckAnswersComplete();
    SetProjectNameInCaption(QFileInfo(FileName).fileName());
}

bool TPelkoMainForm::LoadProjectOrReport(const QString &FileName)
{
    try {
        LoadProject(FileName);
        return true;
    } catch (const PelkoError &error) {
        dialogs().showError(this, error.message());
        return false;
    } catch (const std::bad_alloc &) {
        // A file of hundreds of megabytes on a small machine: the session goes on as it was.
        dialogs().showError(this, QStringLiteral("There is not enough memory to open \"%1\".").arg(FileName));
        return false;
    }
}

bool TPelkoMainForm::ConfirmLoadOverUnsavedChanges()
{
    return !m_session->hasUnsavedChanges() ||
           dialogs().confirm(
               this,
               QStringLiteral("You have unsaved changes. Are you sure you want to load a new project?"));
}

void TPelkoMainForm::LoadProjectWithPrompt(const QString &FileName)
{
    if (ConfirmLoadOverUnsavedChanges())
        LoadProjectOrReport(FileName);
}

void TPelkoMainForm::bbNewProjectClick()
{
    LoadProjectWithPrompt(QString());
    // The flight shows where the new project begins, also when the user kept the old one.
    AniRectangle->AnimateInControls(bbNewProject, rectWorkBackground);
}

void TPelkoMainForm::bbLoadProjectClick()
{
    if (!ConfirmLoadOverUnsavedChanges())
        return;
    if (!OpenProjectByDialog(ProjectOpenDialog))
        return;
    if (!LoadProjectOrReport(ProjectOpenDialog.FileName))
        return;
    if (CheckAnswersComplete()) {
        // Once the page has settled, point at what the complete project is ready for.
        TTaskTimeoutHelper::SetTimeout(500, [icon = QPointer<TImage>(imgBuildButton)] {
            if (icon)
                UXAni(icon)->ShakeBriefly(0);
        });
    }
}

void TPelkoMainForm::bbSaveProjectClick()
{
    // A valid answer still in the box belongs to the project; an invalid one is left out.
    RecordAnswer(false);
    ProjectSaveDialog.FileName.clear();
    if (!SaveProjectByDialog(ProjectSaveDialog))
        return;
    try {
        m_session->saveProject(ProjectSaveDialog.FileName);
    } catch (const PelkoError &error) {
        // The old file is untouched, and the answers still count as unsaved.
        dialogs().showError(this, error.message());
        return;
    }
    SetProjectNameInCaption(QFileInfo(ProjectSaveDialog.FileName).fileName());
}

void TPelkoMainForm::LoadDefaultProject()
{
    // exists() follows a link, so a link counts only when its target is there.
    const QString path = AppDocDir + QStringLiteral("default.") + ConfigValue(ConfigKey::ProjectExtension);
    if (!QFileInfo::exists(path))
        return;
    try {
        LoadProject(path);
    } catch (const std::exception &) {
        // A default project that cannot be read (or is too large to read) is as if there were none.
    }
}
