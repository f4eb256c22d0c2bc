#pragma once

#include "gui/window/FileDialog.h"
#include "gui/window/ProjectRead.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class BuiltAnswersStore;
class Dialogs;
class ProjectSession;
class QMenu;
class QTimer;
class RecoveryStore;
class QWidget;
struct BuiltAnswers;

// The window's project commands, apart from the widgets that ask for them: New, Open (with its
// drop-down of recent projects and of the answers documents were built from), Save, the
// unsaved-answers question before any of them, projects handed over from outside (the command
// line, the system, drops), and the recovery file that keeps unsaved answers safe from a crash.
// Every project read ends in a continuation: a large file is read on a worker thread while the
// window paints, and the user's input waits meanwhile.
class ProjectCommands : public QObject
{
    Q_OBJECT

public:
    // Boxes and panels show over `window`. `recovery` keeps this window's unsaved answers;
    // `keptAnswers` holds the answers of the documents built.
    ProjectCommands(ProjectSession &session, Dialogs &dialogs, QWidget *window, RecoveryStore &recovery,
                    const BuiltAnswersStore &keptAnswers);
    ~ProjectCommands() override;

    // The panels' filter and default extension follow the edition's project extension.
    void setProjectExtension(const QString &extension);
    TFileDialog &projectOpenPanel() { return m_projectOpenPanel; }
    TFileDialog &projectSavePanel() { return m_projectSavePanel; }

    // New: asks first when answers are unsaved, then starts without answers.
    void newProject();
    // Open: asks first, then the open panel; a complete project then calls for Build.
    void openProject();
    // Save: the answer being typed goes with the answers, and the panel always asks where. False
    // when the user cancelled the panel or the save failed (the failure was shown).
    bool saveProject();
    void openRecentProject(const QString &path);
    // The answers a document was built from, as a new project whose answers are unsaved.
    void openBuiltAnswers(const BuiltAnswers &kept);
    // Fills the Open drop-down: the recent projects, then the answers of the documents built last.
    void fillOpenMenu(QMenu *menu);
    // Loads the edition's default project at start-up; a project that cannot be read is as if
    // there were none.
    void loadDefaultProject(const QString &path);

    // Asks `question` with Save, Don't Save and Cancel when answers are unsaved; true when the
    // window may go on (nothing unsaved, saved, or given up).
    bool settleUnsavedChanges(const QString &question);

    // A project handed over from outside the window. It is loaded like a dropped file, asking
    // first when answers are unsaved; while a dialog is open or a project is being read it waits.
    // Files handed over together load in turn.
    void openFilesFromOutside(const QStringList &paths);

    // A project file is being read on a worker thread.
    bool isReadingProject() const { return m_read->isRunning(); }
    // Drops the read under way (the window is closing): the answers shown stay.
    void cancelProjectRead();

    // Offers the answers a window left behind when it ended without saving them.
    void offerLeftBehindAnswers();
    // The window closes with nothing left to recover: the recovery file goes.
    void removeRecovery();

signals:
    // Open loaded a project whose every question has an answer.
    void completeProjectOpened();

private:
    using Then = std::function<void(bool loaded)>;
    // Replaces the answers with the project file's (none for an empty path) and shows the first
    // question, then `then`; a file that cannot be read is shown and changes nothing. A loaded
    // project joins the recent ones.
    void loadProject(const QString &path, Then then);
    // Asks first when there are unsaved changes; Cancel leaves everything as it was.
    void loadProjectWithPrompt(const QString &path, Then then);
    // Reads with `read`, at once or on the worker thread, and hands the result on.
    void read(const ProjectRead::Reader &read, bool mayTakeLong, const ProjectRead::Continuation &then);
    // Shows why a read failed; true when it did.
    bool reportFailure(const ProjectRead::Result &result, const QString &path);
    void openPendingFilesFromOutside();

    void scheduleRecovery();
    void writeRecovery();
    void followUnsavedChanges(bool unsaved);

    ProjectSession &m_session;
    Dialogs &m_dialogs;
    QWidget *m_window;
    RecoveryStore &m_recovery;
    const BuiltAnswersStore &m_keptAnswers;
    TFileDialog m_projectOpenPanel;
    TFileDialog m_projectSavePanel;
    ProjectRead *m_read = nullptr;
    // Holds the user's input back while a project is read on the worker.
    std::unique_ptr<QObject> m_inputPause;
    QTimer *m_recoveryTimer = nullptr;
    QStringList m_filesFromOutside;
    QTimer *m_filesFromOutsideRetry = nullptr;
};
