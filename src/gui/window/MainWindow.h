#pragma once

#include "core/base/NameValueList.h"
#include "gui/window/FileDialog.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

class BuildPanel;
class Dialogs;
class NavigationBar;
class ProjectSession;
class QFrame;
class QTimer;
class QuestionJumpBox;
class QuestionPage;
class RecoveryStore;
class TAniRectangle;
class ToolBar;

// The one window of the program. It owns the ProjectSession and arranges the widgets that show
// it: the tool bar over the work area, which holds the question page above the navigation bar,
// and the pop-ups for the question jump and the build panel. Each widget follows the session's
// signals by itself; the window keeps start-up (the edition's configuration, questions, banner
// and default project), the project commands, files from outside, closing, and the hand-over
// between widgets (the page's answer recorder, where the pop-ups point, the focus after them).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `baseDir` stands where an application bundle would: the data folder is
    // baseDir/Contents/Resources/Dorvapp/. The window takes ownership of `dialogs`.
    MainWindow(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    Dialogs &dialogs() const { return *m_dialogs; }
    // The working state the window shows.
    ProjectSession &session() const { return *m_session; }
    // The edition's data folder, with a trailing separator.
    const QString &dataFolder() const { return m_dataFolder; }

    // True when start-up asked the application to end (the configuration could not be read);
    // the error box has been shown and closed by then.
    bool terminationRequested() const { return m_terminationRequested; }

    // A project handed over from outside the window (the command line, a second start of the
    // program, the system's request to open a file). It is loaded like a dropped file, asking
    // first when answers are unsaved; while a dialog is open it waits until the dialog has
    // closed. Files handed over together load in turn.
    void openFileFromOutside(const QString &fileName);

    // Sets the caption to the edition's name and `name`, with "New Project" for a blank name, and
    // says when the project's file was empty. The platform's mark shows unsaved changes.
    void showProjectName(const QString &name);

    // The project panels: their filter and default extension follow project_extension.
    TFileDialog &projectOpenPanel() { return m_projectOpenPanel; }
    TFileDialog &projectSavePanel() { return m_projectSavePanel; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createWidgets();
    void connectWidgets();
    void start();
    void applyStyleBook();
    void loadConfiguration();
    QString configValue(const QString &key) const;
    void setProjectFileFilter();
    void loadBanner();
    bool loadQuestions(const QString &path);
    void loadDefaultProject();
    void restoreWindowGeometry();
    void saveWindowGeometry() const;

    // Replaces the answers with the project file's (none for an empty path) and shows the
    // first question. Throws PelkoError, before anything has changed, when the file cannot be
    // read. Returns the lines where UTF-16 that was no text was mended. Once the window is on
    // screen the file is read on a worker thread, the window painting meanwhile.
    QList<int> loadProject(const QString &fileName);
    // loadProject that shows the failure (or a warning about mended lines) instead, and keeps a
    // loaded project among the recent ones; true when the project was loaded.
    bool loadProjectOrReport(const QString &fileName);
    // Asks first when there are unsaved changes; Cancel leaves everything as it was.
    void loadProjectWithPrompt(const QString &fileName);
    // Asks `question` with Save, Don't Save and Cancel when answers are unsaved; true when the
    // window may go on (nothing unsaved, saved, or given up).
    bool settleUnsavedChanges(const QString &question);
    void newProject();
    void openProject();
    void openRecentProject(const QString &fileName);
    void fillRecentProjectsMenu();
    // False when the user cancelled the panel or the save failed (the failure was shown).
    bool saveProject();
    void openConfiguredPage(const QString &key);
    // Ctrl+B with answers missing: names them and offers to go to the first.
    void offerFirstMissingAnswer();
    // Build with answers the checks refuse: names them and offers to go to the first; true when
    // the user went there instead of building.
    bool offerFirstInvalidAnswer();

    // Recovery: the answers not saved yet are written a few seconds after each change, and at
    // each move to another question; they are removed once nothing is unsaved.
    void scheduleRecovery();
    void writeRecovery();
    void followUnsavedChanges(bool unsaved);
    // Offers the answers a window left behind when it ended without saving them.
    void offerLeftBehindAnswers();

    // Drags that carry files are the window's own, wherever over the window they are.
    bool handleFileDrag(QEvent *event);
    void openPendingFilesFromOutside();

    std::unique_ptr<Dialogs> m_dialogs;
    QString m_baseDir;
    std::unique_ptr<ProjectSession> m_session;
    QString m_dataFolder;
    std::optional<NameValueList> m_configuration;
    bool m_terminationRequested = false;

    QWidget *m_content = nullptr;
    ToolBar *m_toolBar = nullptr;
    QFrame *m_workArea = nullptr;
    QuestionPage *m_questionPage = nullptr;
    NavigationBar *m_navigationBar = nullptr;
    QuestionJumpBox *m_questionJumpBox = nullptr;
    BuildPanel *m_buildPanel = nullptr;
    // Flies from New onto the work area: the new project begins there.
    TAniRectangle *m_attentionRectangle = nullptr;

    TFileDialog m_projectOpenPanel;
    TFileDialog m_projectSavePanel;

    // The window was asked to close while a build was under way: it closes once the build ends.
    bool m_closeAfterBuild = false;
    std::unique_ptr<RecoveryStore> m_recovery;
    QTimer *m_recoveryTimer = nullptr;

    QStringList m_filesFromOutside;
    QTimer *m_filesFromOutsideRetry = nullptr;
    bool m_openingFilesFromOutside = false;
    // A project file is being read on a worker (loadProject): files from outside and a close
    // wait for it.
    bool m_readingProject = false;
    bool m_closeAfterRead = false;
    bool m_fileDragUnderWay = false;
};
