#include "gui/window/MainWindow.h"
#include "core/wizard/InvalidAnswers.h"
#include "gui/window/MissingAnswers.h"

#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/VariableFile.h"
#include "gui/controls/AniRectangle.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/Dialogs.h"
#include "gui/window/EventHook.h"
#include "gui/window/FilePanels.h"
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
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFrame>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <new>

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
    const QString shown = TrimControl(name).isEmpty() ? tr("New Project") : name;
    setWindowTitle(tr("%1 - %2").arg(configValue(ConfigKey::AppName), shown));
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
    if (m_buildPanel->isBuilding()) {
        m_closeAfterBuild = true;
        m_buildPanel->endBuildWithoutSaving();
        event->ignore();
        return;
    }
    const bool canClose =
        !m_session->hasUnsavedChanges() ||
        dialogs().confirm(this, tr("You have unsaved changes. Do you want to close the application?"));
    if (!canClose) {
        event->ignore();
        return;
    }
    saveWindowGeometry();
    event->accept();
}

// ---- Projects ----

void MainWindow::loadProject(const QString &fileName)
{
    // The session reads the whole file before it replaces anything; the widgets follow it.
    m_session->loadProject(fileName);
    m_session->setUnsavedChanges(false);
    m_session->checkCompleteness();
}

bool MainWindow::loadProjectOrReport(const QString &fileName)
{
    try {
        loadProject(fileName);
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

bool MainWindow::confirmLoadOverUnsavedChanges()
{
    return !m_session->hasUnsavedChanges() ||
           dialogs().confirm(this,
                             tr("You have unsaved changes. Are you sure you want to load a new project?"));
}

void MainWindow::loadProjectWithPrompt(const QString &fileName)
{
    if (confirmLoadOverUnsavedChanges())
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
    if (!confirmLoadOverUnsavedChanges())
        return;
    if (!chooseFileToOpen(dialogs(), this, m_projectOpenPanel))
        return;
    if (!loadProjectOrReport(m_projectOpenPanel.FileName))
        return;
    // Once the page has settled, point at what the complete project is ready for.
    if (m_session->isComplete())
        m_toolBar->pointAtBuildSoon();
}

void MainWindow::saveProject()
{
    // A valid answer still in the box belongs to the project; an invalid one is left out.
    m_questionPage->recordAnswer(RefusalFeedback::Silent);
    m_projectSavePanel.FileName.clear();
    if (!chooseFileToSave(dialogs(), this, m_projectSavePanel))
        return;
    try {
        m_session->saveProject(m_projectSavePanel.FileName);
    } catch (const PelkoError &error) {
        // The old file is untouched, and the answers still count as unsaved.
        dialogs().showError(this, error.message());
        return;
    }
    showProjectName(QFileInfo(m_projectSavePanel.FileName).fileName());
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
    // A dialog on screen is answered first: its caller goes on with the answers it showed.
    if (QApplication::activeModalWidget()) {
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
