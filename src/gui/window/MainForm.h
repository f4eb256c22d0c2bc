#pragma once

#include "core/base/NameValueList.h"
#include "core/engine/OutputKind.h"
#include "gui/window/FileDialog.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class BackgroundBuild;
class BackgroundTemplateCheck;
struct BuildStepOutcome;
struct TemplateCheckResults;
class Dialogs;
class QAbstractButton;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class TAniCallout;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class TAniRectangle;
class TImage;
class QPropertyAnimation;
class TFloatProgressBar;
class TJumpTrackBox;
class TStrokeLine;
class ProjectSession;
class TemplateEngine;

// The one window of the program. It shows a ProjectSession (questions, answers, position,
// unsaved changes) and changes it through the session's operations. Its methods live in this
// folder, one file per concern: MainFormLifecycle (start-up, caption, closing), MainFormControls
// (the controls and their places), MainFormQuestion* and MainFormNavigation (the wizard),
// MainFormBuildPanel and MainFormBuildCommand (building documents).
class TPelkoMainForm : public QWidget
{
    Q_OBJECT

public:
    // `baseDir` stands where an application bundle would: the data folder is
    // baseDir/Contents/Resources/Dorvapp/. The window takes ownership of `dialogs`.
    TPelkoMainForm(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent = nullptr);
    ~TPelkoMainForm() override;

    Dialogs &dialogs() const { return *m_dialogs; }
    // The working state the window shows.
    ProjectSession &session() const { return *m_session; }

    // Fills `text` from `answers` with the template engine of this window's edition (its answer
    // lists come from the data folder's "Lists"). Throws PelkoError.
    void ReplaceVars(const NameValueList &answers, TOutputKind kind, QString &text);

    // Sets the caption to app_name + " - " + Name, with "New Project" for a blank Name.
    void SetProjectNameInCaption(const QString &Name);

    // True when start-up asked the application to end (the configuration could not be read);
    // the error box has been shown and closed by then.
    bool terminationRequested() const { return m_terminationRequested; }

    // ---- Projects and the outside world (MainFormProjects.cpp, MainFormOutside.cpp) ----

    // The open-file handler: a project handed over from outside the window (the command line,
    // a second start of the program, the system's request to open a file). It is loaded like a
    // dropped file, asking first when answers are unsaved; while a dialog is open it waits until
    // the dialog has closed. Files handed over together load in turn.
    void OpenFileFromOutside(const QString &FileName);
    // Hands a web address, unchanged, to the system's opener; the outcome is not checked.
    void OpenURL(const QString &URL);
    // ---- end of projects and the outside world ----

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class MainFormProbe; // test access to the controls and the wizard's steps

    // Controls, named as the window's layout names them.
    QWidget *rectFormBackground = nullptr;
    QFrame *rectWorkBackground = nullptr;
    QWidget *Layout_TopMenu = nullptr;
    QWidget *Layout_InnerMenu = nullptr;
    QAbstractButton *bbNewProject = nullptr;
    QAbstractButton *bbLoadProject = nullptr;
    QAbstractButton *bbSaveProject = nullptr;
    QAbstractButton *bbBuild = nullptr;
    QAbstractButton *bbSupport = nullptr;
    QAbstractButton *bbFAQ = nullptr;
    QAbstractButton *bbTutorials = nullptr;
    // The pictures of Save and Build, shaken to draw the eye to those buttons.
    TImage *imgSaveButton = nullptr;
    TImage *imgBuildButton = nullptr;
    // The section name and the question text, on a page that scrolls when they are too long.
    QScrollArea *QuestionScrollArea = nullptr;
    QWidget *QuestionPage = nullptr;
    QLabel *lbCaption = nullptr;
    QLabel *lbQuestion = nullptr;
    QPlainTextEdit *moAnswer = nullptr;
    QWidget *rectMissingAnswer = nullptr;
    QFrame *rectBanner = nullptr;
    QLabel *TopImage = nullptr;
    QWidget *Layout_Navi = nullptr;
    QAbstractButton *bbPrevious = nullptr;
    QWidget *QuestionJumpLayout = nullptr;
    QAbstractButton *bbNext = nullptr;
    TFloatProgressBar *ProgressBar = nullptr;
    // The question-jump pop-up; the wizard puts cbJumpToQuestion into QuestionJumpControlsLayout.
    TAniCallout *QuestionJumpCallout = nullptr;
    QLabel *lbQuestionJumpHeader = nullptr;
    QWidget *QuestionJumpControlsLayout = nullptr;
    QLabel *lbQuestionJumpNumber = nullptr;
    QAbstractButton *bbCloseQuestionJumpPopup = nullptr;
    // The build panel; its lists and buttons are filled and wired by the build command.
    TAniCallout *crBuild = nullptr;
    QListWidget *lbFileTypes = nullptr;
    QListWidget *lbTemplateFiles = nullptr;
    QAbstractButton *bbSave = nullptr;
    QAbstractButton *bbViewPresentation = nullptr;
    QAbstractButton *bbCancelBuild = nullptr;
    TAniRectangle *AniRectangle = nullptr;

    void CreateControls();
    // Accessible names and the tooltips of buttons without keys (MainFormAccessibility.cpp).
    void NameControls();
    // The place of the shown question in words ("Question 5 of 13"), on the progress bar and
    // for the answer box's screen reader, with the question it answers.
    void DescribePlace();
    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void FormDestroy();

    static const QColor LinkColour;

    // Start-up steps, in the order FormCreate runs them.
    void InstallApplicationDelegate();
    void ApplyStyleBook();
    void LoadConfig();
    void SetProjectFileFilter();
    void LoadBanner();
    void CleanupContext();
    void LoadTemplateFiles();
    bool ParseVariableFile(const QString &path);
    // Shows on the question page why the variables file gives no questions, and where the
    // edition's data folder is.
    void ShowVariableFileProblem(const QString &path, const QString &problem);
    void LoadCurrentQuestion();
    // Places section name, question text and answer box for the texts shown: the places of
    // the fixed layout while the texts fit them; otherwise the texts wrap into more room, taken
    // from the answer box down to a smallest size, and scroll beyond that. Nothing is clipped.
    void LayOutQuestionPage();
    // Shows `html` in a label of the question page; Tab reaches the label only when it has a
    // link to offer, so that it never stops where nothing shows the focus.
    static void ShowPageText(QLabel *label, const QString &html);
    void LoadDefaultProject();

    QString ConfigValue(const QString &key) const;

    // The file panels (MainFormFilePanels.cpp). True when the user chose a path, which is then
    // the dialog's FileName. Open shows no panel when the filter allows no extension; Save then
    // shows an unrestricted one.
    bool OpenProjectByDialog(TFileDialog &Dialog);
    bool SaveProjectByDialog(TFileDialog &Dialog);

    // ---- Question wizard: questions, answers, navigation ----
    TStrokeLine *QuestionJumpLine = nullptr;
    QPropertyAnimation *QuestionJumpLineAnimation = nullptr;
    QPropertyAnimation *aniProgress = nullptr;
    TJumpTrackBox *cbJumpToQuestion = nullptr;

    void CreateWizardControls();
    void ConnectWizardKeyboard();
    void SetModelCommandsEnabled(bool enabled);
    bool IsBuildPanelShown() const;
    bool RecordAnswer(bool Interactive);
    void moAnswerChangeTracking();
    void moAnswerEnter();
    int GetQuestionQueuePosition() const;
    bool SetQuestionQueuePosition(int Position);
    bool CheckAnswersComplete();
    void bbNextClick();
    void bbPreviousClick();
    void QuestionJumpLayoutClick();
    void QuestionJumpLayoutMouseEnter();
    void QuestionJumpLayoutMouseLeave();
    void cbJumpToQuestionChange();
    void bbCloseQuestionJumpPopupClick();
    // ---- end of question wizard ----

    // ---- Projects and the outside world ----
    void ConnectProjectCommands();
    void ConnectOutsideWorld();
    // Replaces the answers with the project file's (none for an empty path) and shows the
    // first question. Throws PelkoError, before anything has changed, when the file cannot be
    // read.
    void LoadProject(const QString &FileName);
    // LoadProject that shows the failure instead; true when the project was loaded.
    bool LoadProjectOrReport(const QString &FileName);
    // Asks first when there are unsaved changes; No leaves everything as it was.
    void LoadProjectWithPrompt(const QString &FileName);
    bool ConfirmLoadOverUnsavedChanges();
    void bbNewProjectClick();
    void bbLoadProjectClick();
    void bbSaveProjectClick();
    void bbSupportClick();
    void bbFAQClick();
    void bbTutorialsClick();
    void lbCaptionAnchorClick(const QString &URL);
    void lbQuestionAnchorClick(const QString &URL);
    void OpenConfiguredURL(const QString &key);
    // Drags that carry files are the window's own, wherever over the window they are.
    bool HandleFileDrag(QEvent *event);
    void OpenPendingFilesFromOutside();
    QStringList m_filesFromOutside;
    QTimer *m_filesFromOutsideRetry = nullptr;
    bool m_openingFilesFromOutside = false;
    // ---- end of projects and the outside world ----

    // ---- Build panel and build command: MainFormBuildPanel.cpp, MainFormBuildCommand.cpp ----
    TImage *imgViewSavedPresentation = nullptr;
    // The build under way, from filling the template to cleaning up after it; none between builds.
    BackgroundBuild *m_build = nullptr;
    // The window was asked to close while a build was under way: it closes once the build ends.
    bool m_closeAfterBuild = false;

    void CreateBuildPanelControls();
    void ClearTemplateFileTypes();
    // The kind's extension as its caption gives it, in lower case ("txt"); empty without a kind.
    static QString GetFileTypeExtension(const QListWidgetItem *item);
    QListWidgetItem *SelectedFileType() const;
    // The file names of a kind's templates in the Templates folder, and of a line's template.
    static QStringList TemplateFilesOfKind(const QListWidgetItem *kind);
    static QString TemplateFileOfLine(const QListWidgetItem *line);
    QString TemplatePath(const QString &fileName) const;
    void lbFileTypesChange();
    void lbTemplateFilesChange();
    void crBuildCalloutShow();
    void crBuildCalloutHide();

    void bbBuildClick();
    void bbBuildMouseEnter();
    void bbSaveClick();
    void bbCancelBuildClick();
    void bbViewPresentationClick();
    void GeneratePresentation();
    // Fills the template off the user-interface thread, asks where to save the document and
    // saves it there; every outcome is shown to the user. `extension` (".txt") is the type the
    // save panel offers.
    void ProcessTemplate(const QString &templatePath, TOutputKind kind, const QString &extension);
    void PresentationPrepared(const BuildStepOutcome &prepared, const QString &extension);
    void PresentationWritten(const BuildStepOutcome &written, const QString &path);
    void EndBuild(const BuildStepOutcome &last);
    bool IsBuilding() const { return m_build != nullptr; }
    // Waits for a build under way and drops it, its save panel unshown.
    void AbandonBuild();
    void NotifyPresentationSaved();
    void OpenPresentation(const QString &path);

    // The template engine of this window's builds, made at the first build with a seed from
    // the clock. Seeding it anew makes the following builds repeatable.
    TemplateEngine &TemplateEngineForBuilds();
    void SeedTemplateEngine(quint32 seed);
    // ---- end of build panel and build command ----

    // ---- The template check in the build panel: MainFormTemplateCheck.cpp ----
    BackgroundTemplateCheck *m_templateCheck = nullptr;
    // What the last check found; empty before the first.
    std::unique_ptr<TemplateCheckResults> m_templateFindings;
    // Checks every template of the catalogue off the user-interface thread; the marks follow.
    void CheckTemplatesInBackground();
    void TemplatesChecked(const TemplateCheckResults &results);
    // Marks the lines of the template list whose template has findings, with the findings in
    // the line's tooltip.
    void MarkTemplateFindings();
    bool IsCheckingTemplates() const;
    // ---- end of the template check ----

    std::unique_ptr<Dialogs> m_dialogs;
    QString m_baseDir;
    bool m_terminationRequested = false;

    // The window's own state; the working state lives in the session.
    std::unique_ptr<ProjectSession> m_session;
    QString AppDocDir;
    std::optional<NameValueList> AppConfig;
    bool FHandleDragDirectly = false;
    // True while the program itself fills the answer box: that is no edit of the user's.
    bool NonUserChanges = false;
    // Made at the first build; it keeps its own nesting depth (VarReplacementRecursionDepth)
    // and its random generator, seeded from the clock.
    std::unique_ptr<TemplateEngine> m_engine;

    // The file panels: the project panels' filter and default extension follow
    // project_extension; the builds set the presentation panel's before each use.
    TFileDialog ProjectOpenDialog;
    TFileDialog ProjectSaveDialog;
    TFileDialog PresentationSaveDialog;
};
