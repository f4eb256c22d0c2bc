#pragma once

#include "core/base/NameValueList.h"
#include "gui/window/FileDialog.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

class BuildPanel;
class BuiltAnswersStore;
class Dialogs;
class DocumentBuilder;
class NavigationBar;
class ProjectCommands;
class ProjectSession;
class QFrame;
class QuestionJumpBox;
class QuestionPage;
class RecoveryStore;
class TAniRectangle;
class ToolBar;
class WindowActions;

// The one window of the program. It owns the ProjectSession and arranges the widgets that show
// it: the tool bar over the work area, which holds the question page above the navigation bar,
// and the pop-ups for the question jump and the build panel. Each widget follows the session's
// signals by itself; the project commands (ProjectCommands) and the builds (DocumentBuilder) are
// objects of their own, which the window's actions (WindowActions) and the tool bar trigger. The
// window keeps start-up (the edition's configuration, questions, banner and default project),
// closing, and the hand-over between widgets (where the pop-ups point, the focus after them).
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
    // program, the system's request to open a file): ProjectCommands::openFilesFromOutside.
    void openFileFromOutside(const QString &fileName);

    // Sets the caption to the edition's name and `name`, with "New Project" for a blank name, and
    // says when the project's file was empty. The platform's mark shows unsaved changes.
    void showProjectName(const QString &name);

    // The project panels: their filter and default extension follow project_extension.
    FileDialog &projectOpenPanel();
    FileDialog &projectSavePanel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createWidgets();
    void connectWidgets();
    void connectActions();
    void start();
    void applyStyleBook();
    // The style book with the frame of the answer box in a colour the palette makes stand out.
    void applyFieldFrames();
    void loadConfiguration();
    QString configValue(const QString &key) const;
    void loadBanner();
    bool loadQuestions(const QString &path);
    void restoreWindowGeometry();
    void saveWindowGeometry() const;
    void followProjectName();

    void newProject();
    // The tool bar's Build and Ctrl+B: opens or closes the build panel, once the answer being
    // typed is recorded and the answers are complete.
    void build();
    void quit();
    void showAbout();
    void openConfiguredPage(const QString &key);
    // Build with answers missing: names them and offers to go to the first.
    void offerFirstMissingAnswer();
    // Build with answers the checks refuse: names them and offers to go to the first; true when
    // the user went there instead of building.
    bool offerFirstInvalidAnswer();

    // Drags that carry files are the window's own, wherever over the window they are.
    bool handleFileDrag(QEvent *event);

    std::unique_ptr<Dialogs> m_dialogs;
    QString m_baseDir;
    std::unique_ptr<ProjectSession> m_session;
    QString m_dataFolder;
    std::optional<NameValueList> m_configuration;
    bool m_terminationRequested = false;
    QString m_styleBook;
    QString m_fieldFrame;

    std::unique_ptr<RecoveryStore> m_recovery;
    std::unique_ptr<BuiltAnswersStore> m_keptAnswers;
    WindowActions *m_actions = nullptr;
    ProjectCommands *m_commands = nullptr;
    DocumentBuilder *m_builder = nullptr;

    QWidget *m_content = nullptr;
    ToolBar *m_toolBar = nullptr;
    QFrame *m_workArea = nullptr;
    QuestionPage *m_questionPage = nullptr;
    NavigationBar *m_navigationBar = nullptr;
    QuestionJumpBox *m_questionJumpBox = nullptr;
    BuildPanel *m_buildPanel = nullptr;
    // Flies from New onto the work area: the new project begins there.
    TAniRectangle *m_attentionRectangle = nullptr;

    // The window was asked to close while a build was under way: it closes once the build ends.
    bool m_closeAfterBuild = false;
    bool m_fileDragUnderWay = false;
};
