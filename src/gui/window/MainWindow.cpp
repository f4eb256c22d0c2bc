#include "gui/window/MainWindow.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"
#include "core/session/ProjectSession.h"
#include "core/session/RecentProjects.h"
#include "core/session/RecoveryStore.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/VariableFile.h"
#include "gui/controls/AniRectangle.h"
#include "gui/window/BackgroundProjectRead.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/Dialogs.h"
#include "gui/window/EventHook.h"
#include "gui/window/FilePanels.h"
#include "gui/window/MissingAnswers.h"
#include "gui/window/NavigationBar.h"
#include "gui/window/QuestionJumpBox.h"
#include "gui/window/QuestionPage.h"
#include "gui/window/ToolBar.h"
#include "gui/window/WindowControls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <new>
#include <utility>

namespace {

// The size the window opens at when it has none of its own yet.
constexpr QSize DefaultSize(615, 545);

QStringList localFilesOf(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

// The system's request to open a file reaches the application object, which outlives the
// window; the filter is the window's own and goes with it.
class FileOpenRequests : public QObject
{
public:
    FileOpenRequests(QObject *window, std::function<void(const QString &)> open)
        : QObject(window)
        , m_open(std::move(open))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != qApp || event->type() != QEvent::FileOpen)
            return false;
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        if (file.isEmpty())
            return false;
        m_open(file);
        return true;
    }

private:
    std::function<void(const QString &)> m_open;
};

QSettings windowSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Pelko"), QStringLiteral("window"));
}

const QString GeometryKey = QStringLiteral("geometry");

// Long enough to let a burst of typing end, short enough that little is lost.
constexpr int RecoveryDelayMs = 3000;

} // namespace

// The style book is a resource of the window's static library, which the linker would leave out
// of the program unless something asks for it.
static void ensureStyleBookLoaded()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(style);
        return true;
    }();
    Q_UNUSED(loaded);
}

MainWindow::MainWindow(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(std::move(dialogs))
    , m_baseDir(baseDir)
    , m_session(std::make_unique<ProjectSession>())
    , m_recovery(
          std::make_unique<RecoveryStore>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
{
    createWidgets();
    connectWidgets();
    start();
}

MainWindow::~MainWindow()
{
    // The build panel waits for a build under way: it fills with what the session holds.
    delete m_buildPanel;
    m_buildPanel = nullptr;
    m_configuration.reset();
    // Hidden while it is still whole: hiding moves the focus, and the focus events reach the
    // widgets' handlers, which must not run once only the QWidget part of the window is left.
    hide();
    // The widgets go before the session they show.
    // One at a time: a pop-up takes its lock layer, a child of the window too, along with it.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

void MainWindow::createWidgets()
{
    setObjectName(QStringLiteral("mainWindow"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("windowContent"));
    setCentralWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolBar = new ToolBar(*m_session, m_content);
    column->addWidget(m_toolBar);

    // The work area is drawn like a text field's surface: the palette's base and text colours.
    m_workArea = new QFrame(m_content);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    m_workArea->setForegroundRole(QPalette::Text);
    column->addWidget(m_workArea, 1);
    auto *work = new QVBoxLayout(m_workArea);
    // Inside the area's one-pixel frame.
    work->setContentsMargins(13, 13, 20, 15);
    work->setSpacing(14);
    m_questionPage = new QuestionPage(*m_session, *m_dialogs, m_workArea);
    work->addWidget(m_questionPage, 1);
    m_navigationBar = new NavigationBar(*m_session, m_workArea);
    work->addWidget(m_navigationBar);

    // Pop-ups, hidden until asked for; they dim the whole window while open.
    m_questionJumpBox = new QuestionJumpBox(*m_session, this, m_content);
    m_buildPanel = new BuildPanel(*m_session, *m_dialogs, this, m_content);

    // On the window itself, so that every control's place on the window is its own coordinate.
    m_attentionRectangle = new TAniRectangle(this);
    m_attentionRectangle->setObjectName(QStringLiteral("attentionRectangle"));
    m_attentionRectangle->setGeometry(0, 0, 50, 50);
    m_attentionRectangle->SetFillColor(palette().color(QPalette::Base));
    m_attentionRectangle->SetStrokeColor(palette().color(QPalette::Mid));
    m_attentionRectangle->SetStartOpacity(0.43);
    m_attentionRectangle->SetMidOpacity(0.8);
    m_attentionRectangle->SetFadeInTime(0.38);
    m_attentionRectangle->SetFadeOutDelay(0.05);
    m_attentionRectangle->SetFadeOutTime(0.2);
    m_attentionRectangle->SetShapeshiftTime(0.3);
}

void MainWindow::connectWidgets()
{
    m_navigationBar->setAnswerRecorder(m_questionPage->recorder());
    m_questionJumpBox->setAnswerRecorder(m_questionPage->recorder());
    m_buildPanel->setAnswerRecorder(m_questionPage->recorder());

    connect(m_toolBar, &ToolBar::newProjectRequested, this, &MainWindow::newProject);
    connect(m_toolBar, &ToolBar::openProjectRequested, this, &MainWindow::openProject);
    connect(m_toolBar, &ToolBar::saveProjectRequested, this, &MainWindow::saveProject);
    connect(m_toolBar, &ToolBar::buildRequested, this, [this] {
        if (!m_buildPanel->isVisible() && offerFirstInvalidAnswer())
            return;
        m_buildPanel->toggle(m_toolBar->buildButton());
    });
    connect(m_toolBar, &ToolBar::incompleteBuildRequested, this, &MainWindow::offerFirstMissingAnswer);
    connect(m_toolBar, &ToolBar::supportPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image3Url); });
    connect(m_toolBar, &ToolBar::faqPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image2Url); });
    connect(m_toolBar, &ToolBar::tutorialsPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image1Url); });

    connect(m_navigationBar, &NavigationBar::lastQuestionCompleted, m_toolBar, &ToolBar::pointAtSaveAndBuild);
    connect(m_navigationBar, &NavigationBar::questionJumpRequested, this,
            [this] { m_questionJumpBox->open(m_navigationBar->questionJumpStrip()); });

    // However a pop-up closes, the user goes on typing in the answer box.
    connect(m_questionJumpBox, &QuestionJumpBox::closed, m_questionPage, &QuestionPage::focusAnswerBox);
    connect(m_buildPanel, &BuildPanel::closed, m_questionPage, &QuestionPage::focusAnswerBox);
    // While the build panel is open the answers hold still: a build reads them.
    connect(m_buildPanel, &BuildPanel::opened, this, [this] { m_questionPage->setAnswersHeld(true); });
    connect(m_buildPanel, &BuildPanel::closed, this, [this] { m_questionPage->setAnswersHeld(false); });
    connect(m_buildPanel, &BuildPanel::buildEnded, this, [this] {
        if (std::exchange(m_closeAfterBuild, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });

    connect(m_session.get(), &ProjectSession::projectPathChanged, this,
            [this](const QString &path) { showProjectName(QFileInfo(path).fileName()); });
    connect(m_session.get(), &ProjectSession::unsavedChangesChanged, this, &MainWindow::followUnsavedChanges);
    connect(m_toolBar->recentProjectsMenu(), &QMenu::aboutToShow, this, &MainWindow::fillRecentProjectsMenu);

    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(RecoveryDelayMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &MainWindow::writeRecovery);
    connect(m_session.get(), &ProjectSession::answersChanged, this, &MainWindow::scheduleRecovery);
    connect(m_questionPage->answerBox(), &QPlainTextEdit::textChanged, this, &MainWindow::scheduleRecovery);
    // Next (and every other move) records the answer: it is kept at once.
    connect(m_session.get(), &ProjectSession::placeChanged, this, [this] {
        if (m_session->hasUnsavedChanges())
            writeRecovery();
    });

    // Files from outside.
    new FileOpenRequests(this, [this](const QString &file) { openFileFromOutside(file); });
    setAcceptDrops(true);
    // Controls that take drops of their own (the answer box takes text) would keep a dragged
    // file from the window: the window takes every drag that carries files first.
    for (QWidget *child : findChildren<QWidget *>())
        if (child->acceptDrops())
            OnEvent(child, {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop},
                    [this](QEvent *event) { return handleFileDrag(event); });
    m_filesFromOutsideRetry = new QTimer(this);
    m_filesFromOutsideRetry->setSingleShot(true);
    m_filesFromOutsideRetry->setInterval(200);
    connect(m_filesFromOutsideRetry, &QTimer::timeout, this, &MainWindow::openPendingFilesFromOutside);
}

void MainWindow::start()
{
    applyStyleBook();
    loadConfiguration();
    setProjectFileFilter();
    showProjectName(QString());
    loadBanner();
    m_buildPanel->setDataFolder(m_dataFolder);
    loadQuestions(m_dataFolder + QStringLiteral("vars.txt"));
    loadDefaultProject();
    // Once the window is on screen, so that the question has the window behind it; before any
    // project named on the command line.
    QMetaObject::invokeMethod(this, &MainWindow::offerLeftBehindAnswers, Qt::QueuedConnection);
    restoreWindowGeometry();
}

void MainWindow::applyStyleBook()
{
    ensureStyleBookLoaded();
    QFile styleBook(QStringLiteral(":/window/StyleBook.qss"));
    if (styleBook.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(styleBook.readAll()));
    // Links in the section name and the question take the window's accent, not the style's
    // blue. A label's HTML takes its link colour from the application's palette when its text is
    // set, whatever the label's own palette says.
    QPalette linkColours = QGuiApplication::palette();
    linkColours.setColor(QPalette::Link, accentColour());
    linkColours.setColor(QPalette::LinkVisited, accentColour());
    QGuiApplication::setPalette(linkColours);
    setWindowIcon(QIcon(QStringLiteral(":/window/pelko.svg")));
}

void MainWindow::loadConfiguration()
{
    m_configuration.emplace();
    m_dataFolder = AppDocDirFor(m_baseDir);
    try {
        m_configuration = ReadConfigFile(m_dataFolder);
    } catch (const PelkoError &) {
        dialogs().showError(this, tr("Could not find configuration file. Please reinstall the program."));
        m_terminationRequested = true;
        return;
    }
    // How the edition's date and number answers are written; an unknown locale leaves the default.
    try {
        m_session->setEditionLocale(EditionLocaleOf(*m_configuration));
    } catch (const PelkoError &) {
        dialogs().showError(this, tr("The locale \"%1\" in config.txt is not known. Dates are asked as "
                                     "mm/dd/yyyy and numbers with a full stop.")
                                      .arg(configValue(ConfigKey::Locale)));
    }
}

QString MainWindow::configValue(const QString &key) const
{
    return m_configuration ? m_configuration->value(key) : QString();
}

void MainWindow::setProjectFileFilter()
{
    const QString defaultExt = u'.' + configValue(ConfigKey::ProjectExtension);
    const QString filter = tr("Project Files (*%1)|*%1").arg(defaultExt);
    for (TFileDialog *panel : {&m_projectOpenPanel, &m_projectSavePanel}) {
        panel->DefaultExt = defaultExt;
        panel->Filter = filter;
    }
}

void MainWindow::showProjectName(const QString &name)
{
    QString shown = TrimControl(name).isEmpty() ? tr("New Project") : name;
    if (m_session->projectFileWasEmpty())
        shown = tr("%1 (empty project)").arg(shown);
    // "[*]" is where the platform's mark for unsaved changes goes.
    setWindowTitle(tr("%1 - %2").arg(configValue(ConfigKey::AppName), shown) + QStringLiteral("[*]"));
}

void MainWindow::loadBanner()
{
    // A missing banner leaves the frame empty; the window works without it.
    m_navigationBar->setBanner(QPixmap(m_dataFolder + QStringLiteral("Images/top_banner.png")));
}

bool MainWindow::loadQuestions(const QString &path)
{
    // Model, answers, position, answer rule and the unsaved flag go with the session's.
    m_session->clear();
    QString problem;
    try {
        m_session->setQuestionModel(ReadQuestionModel(path));
        if (m_session->sectionNames().isEmpty())
            problem = tr("It holds no section with a question.");
    } catch (const PelkoError &error) {
        problem = QFileInfo::exists(path) ? error.message() : tr("The file does not exist.");
    } catch (const std::exception &) {
        problem = tr("It could not be read.");
    }
    if (problem.isEmpty())
        return true;
    // Without questions there is nothing to answer, move through, save or open answers for.
    m_session->clear();
    dialogs().showError(this, tr("Could not open this presentation file. Please choose another file."));
    m_questionPage->showVariableFileProblem(path, problem);
    return false;
}

void MainWindow::loadDefaultProject()
{
    if (!m_session->hasQuestionModel())
        return;
    // exists() follows a link, so a link counts only when its target is there.
    const QString path = m_dataFolder + QStringLiteral("default.") + configValue(ConfigKey::ProjectExtension);
    if (!QFileInfo::exists(path))
        return;
    try {
        loadProject(path);
    } catch (const std::exception &) {
        // A default project that cannot be read (or is too large to read) is as if there were none.
    }
}

void MainWindow::restoreWindowGeometry()
{
    const QByteArray saved = windowSettings().value(GeometryKey).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    // Today's size where the screen has room for it; on a small or magnified screen, what room
    // there is, leaving some for the window's frame.
    QSize size = DefaultSize;
    if (const QScreen *shown = screen()) {
        const QSize room = shown->availableGeometry().size() - QSize(16, 48);
        size = size.boundedTo(room).expandedTo(minimumSizeHint());
    }
    resize(size);
}

void MainWindow::saveWindowGeometry() const
{
    windowSettings().setValue(GeometryKey, saveGeometry());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The pop-ups keep pointing at their buttons.
    m_buildPanel->follow(m_toolBar->buildButton());
    m_questionJumpBox->follow(m_navigationBar->questionJumpStrip());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A build under way ends first, without asking where to save; then the window closes as
    // it always does, asking about unsaved answers.
    if (m_readingProject) {
        m_closeAfterRead = true;
        event->ignore();
        return;
    }
    if (m_buildPanel->isBuilding()) {
        m_closeAfterBuild = true;
        m_buildPanel->endBuildWithoutSaving();
        event->ignore();
        return;
    }
    if (!settleUnsavedChanges(tr("Do you want to save the changes to your answers before closing?"))) {
        event->ignore();
        return;
    }
    // Saved, or given up on purpose: nothing is left to recover.
    m_recoveryTimer->stop();
    m_recovery->remove();
    saveWindowGeometry();
    event->accept();
}

// ---- Projects ----

QList<int> MainWindow::loadProject(const QString &fileName)
{
    // The whole file is read before anything is replaced; the widgets follow the session.
    QList<int> mendedLines;
    if (fileName.isEmpty() || !isVisible()) {
        mendedLines = m_session->loadProject(fileName);
    } else {
        NameValueList answers;
        {
            m_readingProject = true;
            const auto readingEnded = qScopeGuard([this] { m_readingProject = false; });
            answers = ReadProjectFileInBackground(fileName, &mendedLines);
        }
        m_session->setLoadedProject(fileName, answers);
        if (std::exchange(m_closeAfterRead, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    m_session->setUnsavedChanges(false);
    m_session->checkCompleteness();
    // The caption tells an empty file from a project with answers.
    showProjectName(QFileInfo(fileName).fileName());
    return mendedLines;
}

bool MainWindow::loadProjectOrReport(const QString &fileName)
{
    try {
        const QList<int> mendedLines = loadProject(fileName);
        if (!fileName.isEmpty()) {
            QSettings settings = windowSettings();
            RecentProjects(settings).add(fileName);
        }
        if (!mendedLines.isEmpty()) {
            QStringList lines;
            for (const int line : mendedLines)
                lines.append(QString::number(line));
            dialogs().showInformation(
                this, tr("The project \"%1\" holds UTF-16 that is no text on line(s) %2. It was read as "
                         "U+FFFD there, and the rest as it stands.")
                          .arg(QDir::toNativeSeparators(fileName), lines.join(QStringLiteral(", "))));
        }
        return true;
    } catch (const PelkoError &error) {
        dialogs().showError(this, error.message());
        return false;
    } catch (const std::bad_alloc &) {
        // A file of hundreds of megabytes on a small machine: the session goes on as it was.
        dialogs().showError(this, tr("There is not enough memory to open \"%1\".").arg(fileName));
        return false;
    }
}

bool MainWindow::settleUnsavedChanges(const QString &question)
{
    if (!m_session->hasUnsavedChanges())
        return true;
    switch (dialogs().askAboutUnsavedChanges(this, question)) {
    case Dialogs::UnsavedChoice::Save:
        return saveProject();
    case Dialogs::UnsavedChoice::DontSave:
        return true;
    case Dialogs::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::loadProjectWithPrompt(const QString &fileName)
{
    const QString question =
        fileName.isEmpty()
            ? tr("Do you want to save the changes to your answers before starting a new project?")
            : tr("Do you want to save the changes to your answers before loading another project?");
    if (settleUnsavedChanges(question))
        loadProjectOrReport(fileName);
}

void MainWindow::newProject()
{
    loadProjectWithPrompt(QString());
    // The flight shows where the new project begins, also when the user kept the old one.
    m_attentionRectangle->raise();
    m_attentionRectangle->AnimateInControls(m_toolBar->newProjectButton(), m_workArea);
}

void MainWindow::openProject()
{
    if (!settleUnsavedChanges(
            tr("Do you want to save the changes to your answers before loading another project?")))
        return;
    if (!chooseFileToOpen(dialogs(), this, m_projectOpenPanel))
        return;
    if (!loadProjectOrReport(m_projectOpenPanel.FileName))
        return;
    // Once the page has settled, point at what the complete project is ready for.
    if (m_session->isComplete())
        m_toolBar->pointAtBuildSoon();
}

void MainWindow::openRecentProject(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        QSettings settings = windowSettings();
        RecentProjects(settings).remove(fileName);
        dialogs().showError(this, tr("The project \"%1\" is no longer there. It was removed from the recent "
                                     "projects.")
                                      .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    loadProjectWithPrompt(fileName);
}

void MainWindow::fillRecentProjectsMenu()
{
    QMenu *menu = m_toolBar->recentProjectsMenu();
    menu->clear();
    QSettings settings = windowSettings();
    const QStringList paths = RecentProjects(settings).paths();
    if (paths.isEmpty())
        menu->addAction(tr("No recent projects"))->setEnabled(false);
    for (const QString &path : paths) {
        // "&" in a file name is shown, not taken for a key.
        QString label = QFileInfo(path).fileName();
        label.replace(u'&', QStringLiteral("&&"));
        QAction *action = menu->addAction(label);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecentProject(path); });
    }
    menu->setToolTipsVisible(true);
}

bool MainWindow::saveProject()
{
    // A valid answer still in the box belongs to the project; an invalid one is left out.
    m_questionPage->recordAnswer(RefusalFeedback::Silent);
    // The panel always asks, starting from the project's own file when it has one.
    m_projectSavePanel.FileName = m_session->projectPath();
    if (!chooseFileToSave(dialogs(), this, m_projectSavePanel))
        return false;
    try {
        m_session->saveProject(m_projectSavePanel.FileName);
    } catch (const PelkoError &error) {
        // The old file is untouched, and the answers still count as unsaved.
        dialogs().showError(this, error.message());
        return false;
    }
    QSettings settings = windowSettings();
    RecentProjects(settings).add(m_projectSavePanel.FileName);
    showProjectName(QFileInfo(m_projectSavePanel.FileName).fileName());
    return true;
}

bool MainWindow::offerFirstInvalidAnswer()
{
    // Answers a project brought that the questions' checks refuse: documents would read them
    // wrongly (a date that is no day becomes another).
    const QList<InvalidAnswer> invalid = m_session->invalidAnswers();
    if (invalid.isEmpty())
        return false;
    constexpr int Named = 3;
    QStringList lines;
    for (qsizetype i = 0; i < invalid.size() && i < Named; ++i)
        lines.append(tr("%1. %2: %3")
                         .arg(invalid.at(i).QueuePosition + 1)
                         .arg(invalid.at(i).VariableName, invalid.at(i).Answer.left(80)));
    if (invalid.size() > Named)
        lines.append(tr("and %n more", nullptr, int(invalid.size() - Named)));
    if (!dialogs().confirm(this, tr("These answers are not in the form their questions ask for, and the "
                                    "documents cannot read them:\n\n%1\n\nGo to the first of them? "
                                    "(No builds anyway.)")
                                     .arg(lines.join(u'\n'))))
        return false;
    m_session->setQueuePosition(invalid.constFirst().QueuePosition);
    return true;
}

void MainWindow::offerFirstMissingAnswer()
{
    // The answer in the box may be the one missing.
    m_questionPage->recordAnswer(RefusalFeedback::Silent);
    if (m_session->checkCompleteness()) {
        m_buildPanel->toggle(m_toolBar->buildButton());
        return;
    }
    const MissingAnswers missing(*m_session);
    if (missing.isEmpty())
        return;
    if (dialogs().confirm(this, tr("A document is built once every question has an answer. These have none "
                                   "yet:\n\n%1\n\nGo to the first of them?")
                                    .arg(missing.described())))
        m_session->setQueuePosition(missing.firstPosition());
}

void MainWindow::openConfiguredPage(const QString &key)
{
    const QString url = configValue(key);
    if (!TrimControl(url).isEmpty())
        openOrShowAddress(dialogs(), this, url);
}

// ---- Recovery ----

void MainWindow::scheduleRecovery()
{
    if (m_session->hasUnsavedChanges())
        m_recoveryTimer->start();
}

void MainWindow::writeRecovery()
{
    m_recoveryTimer->stop();
    if (!m_session->hasUnsavedChanges() || !m_session->hasQuestionModel())
        return;
    // What the box holds counts as soon as its question would take it.
    NameValueList answers = m_session->answers();
    if (const std::optional<QString> inBox = m_questionPage->answerInBox()) {
        const QString typed = TrimControl(*inBox);
        if (!m_session->currentVar().isEmpty() && IsAcceptableAnswer(typed, m_session->answerRule()))
            answers.setValue(m_session->currentVar(), EscapeAnswer(typed));
    }
    try {
        m_recovery->save(answers, m_session->projectPath(), QDateTime::currentDateTimeUtc());
    } catch (const PelkoError &error) {
        // The work goes on; only the safety net is missing, and the next change tries again.
        qWarning("%s", qPrintable(error.message()));
    }
}

void MainWindow::followUnsavedChanges(bool unsaved)
{
    setWindowModified(unsaved);
    if (unsaved) {
        scheduleRecovery();
        return;
    }
    // Saved, a new project, or another project opened: nothing is left to recover.
    m_recoveryTimer->stop();
    m_recovery->remove();
}

void MainWindow::offerLeftBehindAnswers()
{
    if (!m_session->hasQuestionModel())
        return;
    for (const RecoveredAnswers &recovered : m_recovery->findLeftBehind()) {
        const QDateTime written = recovered.Written.toLocalTime();
        const QString when = written.date() == QDate::currentDate()
                                 ? QLocale().toString(written.time(), QStringLiteral("HH:mm"))
                                 : QLocale().toString(written, QLocale::ShortFormat);
        const bool restore =
            dialogs().offerRestore(this, tr("Restore the answers not saved at %1?").arg(when));
        if (restore) {
            m_session->restoreUnsavedAnswers(recovered.Answers, recovered.ProjectPath);
            m_session->checkCompleteness();
            showProjectName(QFileInfo(recovered.ProjectPath).fileName());
            // They are this window's now, until they are saved.
            writeRecovery();
        }
        m_recovery->discard(recovered);
        // One set of answers at a time: the others wait for the next start.
        if (restore)
            break;
    }
}

// ---- Files from outside ----

void MainWindow::openFileFromOutside(const QString &fileName)
{
    m_filesFromOutside.append(fileName);
    openPendingFilesFromOutside();
}

void MainWindow::openPendingFilesFromOutside()
{
    // Files that arrive while one is being loaded (its question on screen) join the queue.
    if (m_openingFilesFromOutside)
        return;
    // A dialog on screen is answered first: its caller goes on with the answers it showed. A
    // project being read is loaded first.
    if (QApplication::activeModalWidget() || m_readingProject) {
        m_filesFromOutsideRetry->start();
        return;
    }
    m_openingFilesFromOutside = true;
    while (!m_filesFromOutside.isEmpty())
        loadProjectWithPrompt(m_filesFromOutside.takeFirst());
    m_openingFilesFromOutside = false;
}

bool MainWindow::handleFileDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        m_fileDragUnderWay = !localFilesOf(enter->mimeData()).isEmpty();
        if (!m_fileDragUnderWay)
            return false;
        enter->setDropAction(Qt::CopyAction);
        enter->accept();
        return true;
    }
    case QEvent::DragMove: {
        if (!m_fileDragUnderWay)
            return false;
        auto *move = static_cast<QDragMoveEvent *>(event);
        move->setDropAction(Qt::CopyAction);
        move->accept();
        return true;
    }
    case QEvent::Drop: {
        if (!m_fileDragUnderWay)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_filesFromOutside += localFilesOf(drop->mimeData());
        // The drop ends before any question is asked, so the program the files came from is
        // not kept waiting.
        QMetaObject::invokeMethod(this, &MainWindow::openPendingFilesFromOutside, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!handleFileDrag(event))
        QMainWindow::dragEnterEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!handleFileDrag(event))
        QMainWindow::dragMoveEvent(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!handleFileDrag(event))
        QMainWindow::dropEvent(event);
}
