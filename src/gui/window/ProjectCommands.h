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
struct RecoveredAnswers;
struct RecoveryPlace;
template <typename T> class QFutureWatcher;

// The window's project commands, apart from the widgets that ask for them: New, Open (with its
// drop-down of recent projects and of the answers documents were built from), Save, the
// unsaved-answers question before any of them, projects handed over from outside (the command
// line, the system, drops), and the recovery file that keeps unsaved answers safe from a crash.
// Every project read ends in a continuation: a large file is read on a worker thread while the
// window paints, and the user's input waits meanwhile.
//
// The commands run one at a time, in the order they came: one asked for while another is under
// way (a project being read, a question or panel of its own on screen) waits for it, and so does
// every command while a dialog is open.
class ProjectCommands : public QObject
{
    Q_OBJECT

public:
    // Boxes and panels show over `window`. `recovery` keeps this window's unsaved answers;
    // `keptAnswers` holds the answers of the documents built.
    ProjectCommands(ProjectSession &session, Dialogs &dialogs, QWidget *window, RecoveryStore &recovery,
                    const BuiltAnswersStore &keptAnswers);
    // Waits for a recovery write under way.
    ~ProjectCommands() override;

    // The panels' filter and default extension follow the edition's project extension.
    void setProjectExtension(const QString &extension);
    FileDialog &projectOpenPanel() { return m_projectOpenPanel; }
    FileDialog &projectSavePanel() { return m_projectSavePanel; }

    // New: asks first when answers are unsaved, then starts without answers.
    void newProject();
    // Open: asks first, then the open panel; a complete project then calls for Build.
    void openProject();
    // Save, in turn with the other commands.
    void saveProjectInTurn();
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

    // Projects handed over from outside the window, loaded in turn like dropped files: each is
    // read first, and only a project that could be read asks about unsaved answers. The failures
    // of projects handed over one after another are told in one box once all are through, each
    // reason once.
    void openFilesFromOutside(const QStringList &paths);

    // A project file is being read on a worker thread.
    bool isReadingProject() const { return m_read->isRunning(); }
    // A command runs (it may wait for a read, or for the window to be on screen), or waits.
    bool hasCommandsUnderWay() const { return m_commandRunning || !m_waitingCommands.isEmpty(); }
    // Drops the read under way and the commands waiting (the window is closing): the answers
    // shown stay.
    void cancelProjectRead();

    // Offers the answers a window of this edition left behind when it ended without saving them,
    // once the window is on screen: Restore brings them back at the question the user was on,
    // Discard removes them and offers the next, Ask Later (Escape, closing the box) keeps them
    // for the next start.
    void offerLeftBehindAnswers();
    // The window closes with nothing left to recover: the recovery file goes.
    void removeRecovery();

    // How long the recovery file waits after a change for the typing to pause, and at most after
    // the first change it has not written yet. For tests; the defaults are 3 and 10 seconds.
    void setRecoveryDelays(int quietMs, int longestMs);

signals:
    // Open loaded a project whose every question has an answer.
    void completeProjectOpened();

private:
    using Then = std::function<void(bool loaded)>;
    using Done = std::function<void()>;
    using Command = std::function<void(Done done)>;
    // How a command tells that a project could not be read: in a box at once, or with the others
    // handed over from outside, once the commands waiting are through.
    enum class FailureReport { Shown, Combined };

    // Runs `command` once the commands before it are done; it calls `done` when it is.
    void runInTurn(Command command);
    void runWaitingCommands();

    // Replaces the answers with the project file's (none for an empty path) and shows the first
    // question, then `then`; a file that cannot be read is told and changes nothing. A loaded
    // project joins the recent ones.
    void loadProject(const QString &path, Then then, FailureReport report = FailureReport::Shown);
    // Reads the project first; one that could be read then asks first when there are unsaved
    // changes, and Cancel leaves everything as it was. New (an empty path) only asks.
    void loadProjectWithPrompt(const QString &path, Then then, FailureReport report = FailureReport::Shown);
    void readProject(const QString &path, const ProjectRead::Continuation &then);
    void applyLoadedProject(const QString &path, const ProjectRead::Result &result);
    // Reads with `read`, at once or on the worker thread, and hands the result on.
    void read(const ProjectRead::Reader &read, bool mayTakeLong, const ProjectRead::Continuation &then);
    // Why a read failed; empty when it did not.
    QString failureOf(const ProjectRead::Result &result, const QString &path) const;
    // Tells why a read failed, as `report` says; true when it did.
    bool reportFailure(const ProjectRead::Result &result, const QString &path,
                       FailureReport report = FailureReport::Shown);
    void showCombinedFailures();

    void offerNextLeftBehind(const Done &done);
    void offerWhenShown(const RecoveredAnswers &recovered, const Done &done, int waitedMs);
    QString restoreOfferText(const RecoveredAnswers &recovered) const;
    void restoreLeftBehind(const RecoveredAnswers &recovered, const Done &done);
    void goToRecoveredPlace(const RecoveryPlace &place);

    void scheduleRecovery();
    void writeRecovery();
    void followRecoveryWritten();
    void followUnsavedChanges(bool unsaved);

    ProjectSession &m_session;
    Dialogs &m_dialogs;
    QWidget *m_window;
    RecoveryStore &m_recovery;
    const BuiltAnswersStore &m_keptAnswers;
    FileDialog m_projectOpenPanel;
    FileDialog m_projectSavePanel;
    ProjectRead *m_read = nullptr;
    // Holds the user's input back while a project is read on the worker.
    std::unique_ptr<QObject> m_inputPause;

    QList<Command> m_waitingCommands;
    bool m_commandRunning = false;
    bool m_runningWaitingCommands = false;
    // Counts the times the commands were dropped, so that a dropped command's end is not taken
    // for the end of the one after it.
    quint64 m_commandGeneration = 0;
    QTimer *m_waitingRetry = nullptr;
    // Why projects handed over could not be read, in order; a reason given again counts up.
    QStringList m_combinedFailures;
    QList<int> m_combinedFailureCounts;

    QTimer *m_recoveryQuiet = nullptr;
    QTimer *m_recoveryLongest = nullptr;
    QFutureWatcher<QString> *m_recoveryWrite = nullptr;
    bool m_recoveryWriteWaiting = false;
    // The last write failed, and the user was told: told again only after one succeeded.
    bool m_recoveryFailing = false;
    // Restored from another window's file, which goes once these answers are kept in this
    // window's own (or are safe).
    std::unique_ptr<RecoveredAnswers> m_restoredFrom;
};
