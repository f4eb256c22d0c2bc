#include "gui/window/MainWindow.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"
#include "core/session/BuiltAnswersStore.h"
#include "core/session/ProjectSession.h"
#include "core/session/RecoveryStore.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionModel.h"
#include "gui/controls/AniRectangle.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/Dialogs.h"
#include "gui/window/DocumentBuilder.h"
#include "gui/window/EventHook.h"
#include "gui/window/MissingAnswers.h"
#include "gui/window/NavigationBar.h"
#include "gui/window/ProjectCommands.h"
#include "gui/window/QuestionJumpBox.h"
#include "gui/window/QuestionPage.h"
#include "gui/window/ToolBar.h"
#include "gui/window/WindowAccessibility.h"
#include "gui/window/WindowActions.h"
#include "gui/window/WindowControls.h"
#include "gui/window/WindowSettings.h"
#include "gui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QAction>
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
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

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
    , m_recovery(std::make_unique<RecoveryStore>(RecoveryStore::folderFor(
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), appDocDirFor(baseDir))))
    , m_keptAnswers(std::make_unique<BuiltAnswersStore>(
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/built")))
{
    // Before the first widget, whose accessible interface would be made without it.
    installWindowAccessibility();
    createWidgets();
    connectWidgets();
    connectActions();
    start();
}

MainWindow::~MainWindow()
{
    // A build under way is waited for: it fills with what the session holds. A project being read
    // is dropped.
    delete std::exchange(m_builder, nullptr);
    delete std::exchange(m_commands, nullptr);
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
    m_actions = new WindowActions(*m_session, this);
    m_commands = new ProjectCommands(*m_session, *m_dialogs, this, *m_recovery, *m_keptAnswers);
    m_builder = new DocumentBuilder(*m_session, *m_dialogs, m_keptAnswers.get(), this);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("windowContent"));
    setCentralWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolBar = new ToolBar(*m_session, *m_actions, m_content);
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
    m_buildPanel = new BuildPanel(*m_session, *m_builder, *m_dialogs, this, m_content);

    // On the window itself, so that every control's place on the window is its own coordinate.
    m_attentionRectangle = new TAniRectangle(this);
    m_attentionRectangle->setObjectName(QStringLiteral("attentionRectangle"));
    m_attentionRectangle->setGeometry(0, 0, 50, 50);
    m_attentionRectangle->setFillColor(palette().color(QPalette::Base));
    m_attentionRectangle->setStrokeColor(palette().color(QPalette::Mid));
    m_attentionRectangle->setStartOpacity(0.43);
    m_attentionRectangle->setMidOpacity(0.8);
    m_attentionRectangle->setFadeInTime(0.38);
    m_attentionRectangle->setFadeOutDelay(0.05);
    m_attentionRectangle->setFadeOutTime(0.2);
    m_attentionRectangle->setShapeshiftTime(0.3);
}

void MainWindow::connectWidgets()
{
    connect(m_toolBar, &ToolBar::supportPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image3Url); });
    connect(m_toolBar, &ToolBar::faqPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image2Url); });
    connect(m_toolBar, &ToolBar::tutorialsPageRequested, this,
            [this] { openConfiguredPage(ConfigKey::Image1Url); });
    connect(m_toolBar->recentProjectsMenu(), &QMenu::aboutToShow, this,
            [this] { m_commands->fillOpenMenu(m_toolBar->recentProjectsMenu()); });

    // Every question answered: the tool bar points at Save and Build, and the page says so.
    connect(m_navigationBar, &NavigationBar::lastQuestionCompleted, m_toolBar, &ToolBar::pointAtSaveAndBuild);
    connect(m_navigationBar, &NavigationBar::lastQuestionCompleted, m_questionPage,
            &QuestionPage::showAllAnswered);
    connect(m_commands, &ProjectCommands::completeProjectOpened, m_toolBar, &ToolBar::pointAtBuildSoon);
    connect(m_commands, &ProjectCommands::completeProjectOpened, m_questionPage,
            &QuestionPage::showAllAnswered);
    connect(m_navigationBar, &NavigationBar::questionJumpRequested, this,
            [this] { m_questionJumpBox->open(m_navigationBar->questionJumpStrip()); });

    // However a pop-up closes, the user goes on typing in the answer box.
    connect(m_questionJumpBox, &QuestionJumpBox::closed, m_questionPage, &QuestionPage::focusAnswerBox);
    connect(m_buildPanel, &BuildPanel::closed, m_questionPage, &QuestionPage::focusAnswerBox);
    connect(m_builder, &DocumentBuilder::buildEnded, this, [this] {
        if (std::exchange(m_closeAfterBuild, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });

    // The caption names the project, also when only its file's emptiness changed.
    connect(m_session.get(), &ProjectSession::projectLoaded, this, &MainWindow::followProjectName);
    connect(m_session.get(), &ProjectSession::projectSaved, this, &MainWindow::followProjectName);
    connect(m_session.get(), &ProjectSession::projectPathChanged, this, &MainWindow::followProjectName);
    connect(m_session.get(), &ProjectSession::unsavedChangesChanged, this, &QWidget::setWindowModified);

    // Files from outside.
    new FileOpenRequests(this, [this](const QString &file) { openFileFromOutside(file); });
    setAcceptDrops(true);
    // Controls that take drops of their own (the answer box takes text) would keep a dragged
    // file from the window: the window takes every drag that carries files first.
    for (QWidget *child : findChildren<QWidget *>())
        if (child->acceptDrops())
            onEvent(child, {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop},
                    [this](QEvent *event) { return handleFileDrag(event); });
}

void MainWindow::connectActions()
{
    // The keys wait while a pop-up locks the window; the buttons are under its dimmed layer.
    const auto unlessLocked = [this](void (MainWindow::*command)()) {
        return [this, command] {
            if (!anyCalloutOpen(this))
                (this->*command)();
        };
    };
    connect(m_actions->newProject(), &QAction::triggered, this, unlessLocked(&MainWindow::newProject));
    connect(m_actions->openProject(), &QAction::triggered, this, [this] {
        if (!anyCalloutOpen(this))
            m_commands->openProject();
    });
    connect(m_actions->saveProject(), &QAction::triggered, this, [this] {
        if (!anyCalloutOpen(this))
            m_commands->saveProjectInTurn();
    });
    connect(m_actions->build(), &QAction::triggered, this, &MainWindow::build);
    connect(m_actions->close(), &QAction::triggered, this, &QWidget::close);
    connect(m_actions->quit(), &QAction::triggered, this, &MainWindow::quit);
    connect(m_actions->about(), &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::start()
{
    applyStyleBook();
    loadConfiguration();
    m_commands->setProjectExtension(configValue(ConfigKey::ProjectExtension));
    m_recovery->setEdition(trimControl(configValue(ConfigKey::AppName)));
    showProjectName(QString());
    loadBanner();
    m_builder->setDataFolder(m_dataFolder);
    m_buildPanel->setDataFolder(m_dataFolder);
    loadQuestions(m_dataFolder + QStringLiteral("vars.txt"));
    m_commands->loadDefaultProject(m_dataFolder + QStringLiteral("default.") +
                                   configValue(ConfigKey::ProjectExtension));
    // Once the window is on screen, so that the question has the window behind it; before any
    // project named on the command line.
    QMetaObject::invokeMethod(m_commands, &ProjectCommands::offerLeftBehindAnswers, Qt::QueuedConnection);
    restoreWindowGeometry();
}

void MainWindow::applyStyleBook()
{
    ensureStyleBookLoaded();
    QFile styleBook(QStringLiteral(":/window/StyleBook.qss"));
    if (styleBook.open(QIODevice::ReadOnly))
        m_styleBook = QString::fromUtf8(styleBook.readAll());
    applyFieldFrames();
    // Links in the section name and the question take the window's accent, not the style's
    // blue. A label's HTML takes its link colour from the application's palette when its text is
    // set, whatever the label's own palette says.
    QPalette linkColours = QGuiApplication::palette();
    linkColours.setColor(QPalette::Link, accentColour());
    linkColours.setColor(QPalette::LinkVisited, accentColour());
    QGuiApplication::setPalette(linkColours);
    setWindowIcon(QIcon(QStringLiteral(":/window/pelko.svg")));
}

void MainWindow::applyFieldFrames()
{
    // The answer box's frame stands out from its surface in any palette: the style book leaves its
    // colour to the window.
    const QString frame = fieldFrameColour(palette()).name();
    if (frame == m_fieldFrame && !styleSheet().isEmpty())
        return;
    m_fieldFrame = frame;
    QString book = m_styleBook;
    setStyleSheet(book.replace(QStringLiteral("@fieldFrame"), frame));
}

void MainWindow::loadConfiguration()
{
    m_configuration.emplace();
    m_dataFolder = appDocDirFor(m_baseDir);
    try {
        m_configuration = readConfigFile(m_dataFolder);
    } catch (const PelkoError &) {
        dialogs().showError(this, tr("Could not find configuration file. Please reinstall the program."));
        m_terminationRequested = true;
        return;
    }
    // How the edition's date and number answers are written; a locale refused leaves the default.
    try {
        m_session->setEditionLocale(editionLocaleOf(*m_configuration));
    } catch (const PelkoError &error) {
        // The reason is the core's: a name not known is one, a calendar dates cannot follow another.
        dialogs().showError(this, tr("The edition's locale cannot be used. %1\n\nDates are asked as "
                                     "mm/dd/yyyy and numbers with a full stop.")
                                      .arg(error.message()));
    }
}

QString MainWindow::configValue(const QString &key) const
{
    return m_configuration ? m_configuration->value(key) : QString();
}

FileDialog &MainWindow::projectOpenPanel()
{
    return m_commands->projectOpenPanel();
}

FileDialog &MainWindow::projectSavePanel()
{
    return m_commands->projectSavePanel();
}

void MainWindow::showProjectName(const QString &name)
{
    QString shown = trimControl(name).isEmpty() ? tr("New Project") : name;
    if (m_session->projectFileWasEmpty())
        shown = tr("%1 (empty project)").arg(shown);
    // "[*]" is where the platform's mark for unsaved changes goes.
    setWindowTitle(tr("%1 - %2").arg(configValue(ConfigKey::AppName), shown) + QStringLiteral("[*]"));
}

void MainWindow::loadBanner()
{
    // A missing banner leaves the frame empty; the window works without it. Only a regular file
    // of a banner's size is read: a FIFO there would hold the start up for ever.
    constexpr qint64 largestBanner = 64 * 1024 * 1024;
    QPixmap banner;
    try {
        banner.loadFromData(
            readRegularFile(m_dataFolder + QStringLiteral("Images/top_banner.png"), largestBanner));
    } catch (const PelkoError &) {
    }
    m_navigationBar->setBanner(banner);
}

bool MainWindow::loadQuestions(const QString &path)
{
    // Model, answers, position, answer rule and the unsaved flag go with the session's.
    m_session->clear();
    QString problem;
    try {
        m_session->setQuestionModel(readQuestionModel(path));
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

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_styleBook.isEmpty())
        applyFieldFrames();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A project still being read is dropped: its answers were not shown yet. A build under way
    // ends first, without asking where to save; then the window closes as it always does, asking
    // about unsaved answers.
    m_commands->cancelProjectRead();
    if (m_builder->isBuilding()) {
        m_closeAfterBuild = true;
        m_builder->endWithoutSaving();
        event->ignore();
        return;
    }
    if (!m_commands->settleUnsavedChanges(
            tr("Do you want to save the changes to your answers before closing?"))) {
        event->ignore();
        return;
    }
    // Saved, or given up on purpose: nothing is left to recover.
    m_commands->removeRecovery();
    saveWindowGeometry();
    event->accept();
}

void MainWindow::quit()
{
    // Through the same question about unsaved answers as closing; a build under way ends first
    // and the window closes then, which ends the program.
    if (close())
        QCoreApplication::quit();
}

void MainWindow::followProjectName()
{
    // The caption tells an empty file from a project with answers.
    showProjectName(QFileInfo(m_session->projectPath()).fileName());
}

void MainWindow::openFileFromOutside(const QString &fileName)
{
    m_commands->openFilesFromOutside({fileName});
}

void MainWindow::newProject()
{
    m_commands->newProject();
    // The flight shows where the new project begins, also when the user kept the old one.
    m_attentionRectangle->raise();
    m_attentionRectangle->animateInControls(m_toolBar->newProjectButton(), m_workArea);
}

void MainWindow::build()
{
    if (m_buildPanel->isVisible()) {
        m_buildPanel->toggle(m_toolBar->buildButton());
        return;
    }
    if (anyCalloutOpen(this) || !m_session->hasQuestionModel())
        return;
    // Build is off until the answers were found complete: the window names what is missing.
    if (!m_toolBar->buildButton()->isEnabled()) {
        offerFirstMissingAnswer();
        return;
    }
    if (offerFirstInvalidAnswer())
        return;
    // The answer being typed is recorded first; refused, the page says why and the panel stays
    // closed.
    if (m_session->commitDraft(ProjectSession::Refusal::Announced))
        m_buildPanel->toggle(m_toolBar->buildButton());
}

void MainWindow::showAbout()
{
    const QString edition = trimControl(configValue(ConfigKey::AppName));
    QString text = tr("<p><b>Pelko</b> %1</p><p>A question wizard that writes documents.</p>")
                       .arg(QCoreApplication::applicationVersion().toHtmlEscaped());
    if (!edition.isEmpty())
        text += tr("<p>This edition: %1</p>").arg(edition.toHtmlEscaped());
    text += tr("<p>Its questions and templates are in %1</p><p>Made with Qt %2.</p>")
                .arg(QDir::toNativeSeparators(m_dataFolder).toHtmlEscaped(), QString::fromLatin1(qVersion()));
    dialogs().showAbout(this, tr("About Pelko"), text);
}

bool MainWindow::offerFirstInvalidAnswer()
{
    // Answers a project brought that the questions' checks refuse: documents would read them
    // wrongly (a date that is no day becomes another).
    constexpr qsizetype shown = 80;
    const QList<InvalidAnswer> invalid = m_session->invalidAnswers(shown);
    if (invalid.isEmpty())
        return false;
    constexpr int named = 3;
    QStringList lines;
    for (qsizetype i = 0; i < invalid.size() && i < named; ++i)
        lines.append(tr("%1. %2: %3")
                         .arg(invalid.at(i).queuePosition + 1)
                         .arg(invalid.at(i).variableName, invalid.at(i).answer));
    if (invalid.size() > named)
        lines.append(tr("and %n more", nullptr, int(invalid.size() - named)));
    if (!dialogs().confirm(this, tr("These answers are not in the form their questions ask for, and the "
                                    "documents cannot read them:\n\n%1\n\nGo to the first of them? "
                                    "(No builds anyway.)")
                                     .arg(lines.join(u'\n'))))
        return false;
    m_session->setQueuePosition(invalid.constFirst().queuePosition);
    return true;
}

void MainWindow::offerFirstMissingAnswer()
{
    // The answer in the box may be the one missing.
    m_session->commitDraft();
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
    if (!trimControl(url).isEmpty())
        openOrShowAddress(dialogs(), this, url);
}

// ---- Files from outside ----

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
        // The drop ends before any question is asked, so the program the files came from is
        // not kept waiting.
        QMetaObject::invokeMethod(
            this, [this, files = localFilesOf(drop->mimeData())] { m_commands->openFilesFromOutside(files); },
            Qt::QueuedConnection);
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
