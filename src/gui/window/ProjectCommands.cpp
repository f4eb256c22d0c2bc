#include "gui/window/ProjectCommands.h"

#include "core/base/PelkoError.h"
#include "core/session/BuiltAnswersStore.h"
#include "core/session/ProjectFile.h"
#include "core/session/ProjectSession.h"
#include "core/session/RecentProjects.h"
#include "core/session/RecoveryStore.h"
#include "gui/window/Dialogs.h"
#include "gui/window/FilePanels.h"
#include "gui/window/WindowSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <new>

namespace {

// Long enough to let a burst of typing end, short enough that little is lost.
constexpr int RecoveryDelayMs = 3000;
// A file this large is read on the worker thread: smaller ones take a few milliseconds.
constexpr qint64 ReadAtOnceBytes = 4 * 1024 * 1024;
// The answers of so many documents built last stand in the drop-down itself; the others
// in a menu of their own.
constexpr int BuiltAnswersShown = 10;

// Holds back the user's input to the window while it lives: keys, shortcuts, clicks and the
// wheel wait, the window goes on painting and its timers run.
class InputPause : public QObject
{
public:
    explicit InputPause(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~InputPause() override { QApplication::restoreOverrideCursor(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        default:
            return false;
        }
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        // Accepted, a shortcut override keeps the shortcut from firing.
        event->accept();
        return true;
    }

private:
    QWidget *m_window;
};

QString loadQuestion()
{
    return ProjectCommands::tr(
        "Do you want to save the changes to your answers before loading another project?");
}

// How a menu names a file: "&" in its name is shown, not taken for a key.
QString menuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

ProjectCommands::ProjectCommands(ProjectSession &session, Dialogs &dialogs, QWidget *window,
                                 RecoveryStore &recovery, const BuiltAnswersStore &keptAnswers)
    : QObject(window)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_window(window)
    , m_recovery(recovery)
    , m_keptAnswers(keptAnswers)
    , m_read(new ProjectRead(this))
{
    setObjectName(QStringLiteral("projectCommands"));
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(RecoveryDelayMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &ProjectCommands::writeRecovery);
    connect(&m_session, &ProjectSession::answersChanged, this, &ProjectCommands::scheduleRecovery);
    connect(&m_session, &ProjectSession::draftChanged, this, &ProjectCommands::scheduleRecovery);
    connect(&m_session, &ProjectSession::unsavedChangesChanged, this, &ProjectCommands::followUnsavedChanges);
    // Next (and every other move) records the answer: it is kept at once.
    connect(&m_session, &ProjectSession::placeChanged, this, [this] {
        if (m_session.hasUnsavedChanges())
            writeRecovery();
    });
    m_filesFromOutsideRetry = new QTimer(this);
    m_filesFromOutsideRetry->setSingleShot(true);
    m_filesFromOutsideRetry->setInterval(200);
    connect(m_filesFromOutsideRetry, &QTimer::timeout, this, &ProjectCommands::openPendingFilesFromOutside);
}

ProjectCommands::~ProjectCommands() = default;

void ProjectCommands::setProjectExtension(const QString &extension)
{
    const QString defaultExt = u'.' + extension;
    const QString filter = tr("Project Files (*%1)|*%1").arg(defaultExt);
    for (TFileDialog *panel : {&m_projectOpenPanel, &m_projectSavePanel}) {
        panel->DefaultExt = defaultExt;
        panel->Filter = filter;
    }
}

// ---- Reading projects ----

void ProjectCommands::read(const ProjectRead::Reader &read, bool mayTakeLong,
                           const ProjectRead::Continuation &then)
{
    if (!mayTakeLong || !m_window->isVisible()) {
        then(ProjectRead::readNow(read));
        return;
    }
    m_inputPause = std::make_unique<InputPause>(m_window);
    m_read->start(read, [this, then](const ProjectRead::Result &result) {
        m_inputPause.reset();
        then(result);
    });
}

void ProjectCommands::cancelProjectRead()
{
    m_read->cancel();
    m_inputPause.reset();
}

bool ProjectCommands::reportFailure(const ProjectRead::Result &result, const QString &path)
{
    if (!result.failure)
        return false;
    try {
        std::rethrow_exception(result.failure);
    } catch (const PelkoError &error) {
        m_dialogs.showError(m_window, error.message());
    } catch (const std::bad_alloc &) {
        // A file of hundreds of megabytes on a small machine: the session goes on as it was.
        m_dialogs.showError(m_window, tr("There is not enough memory to open \"%1\".").arg(path));
    } catch (const std::exception &) {
        m_dialogs.showError(m_window, tr("\"%1\" could not be read.").arg(path));
    }
    return true;
}

void ProjectCommands::loadProject(const QString &path, Then then)
{
    // The whole file is read before anything is replaced; the widgets follow the session.
    const bool mayTakeLong = !path.isEmpty() && QFileInfo(path).size() > ReadAtOnceBytes;
    read(
        [path](QList<int> *mendedLines) {
            return path.isEmpty() ? NameValueList() : ReadProjectFile(path, mendedLines);
        },
        mayTakeLong,
        [this, path, then](const ProjectRead::Result &result) {
            if (reportFailure(result, path)) {
                then(false);
                return;
            }
            m_session.setLoadedProject(path, result.answers);
            m_session.checkCompleteness();
            if (!path.isEmpty()) {
                QSettings settings = windowSettings();
                RecentProjects(settings).add(path);
            }
            if (!result.mendedLines.isEmpty()) {
                QStringList lines;
                for (const int line : result.mendedLines)
                    lines.append(QString::number(line));
                m_dialogs.showInformation(
                    m_window,
                    tr("The project \"%1\" holds UTF-16 that is no text on line(s) %2. It was read as "
                       "U+FFFD there, and the rest as it stands.")
                        .arg(QDir::toNativeSeparators(path), lines.join(QStringLiteral(", "))));
            }
            then(true);
        });
}

void ProjectCommands::loadDefaultProject(const QString &path)
{
    // exists() follows a link, so a link counts only when its target is there.
    if (!m_session.hasQuestionModel() || !QFileInfo::exists(path))
        return;
    try {
        m_session.loadProject(path);
        m_session.checkCompleteness();
    } catch (const std::exception &) {
        // A default project that cannot be read (or is too large to read) is as if there were none.
    }
}

// ---- The commands ----

bool ProjectCommands::settleUnsavedChanges(const QString &question)
{
    if (!m_session.hasUnsavedChanges())
        return true;
    switch (m_dialogs.askAboutUnsavedChanges(m_window, question)) {
    case Dialogs::UnsavedChoice::Save:
        return saveProject();
    case Dialogs::UnsavedChoice::DontSave:
        return true;
    case Dialogs::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void ProjectCommands::loadProjectWithPrompt(const QString &path, Then then)
{
    const QString question =
        path.isEmpty() ? tr("Do you want to save the changes to your answers before starting a new project?")
                       : loadQuestion();
    if (settleUnsavedChanges(question))
        loadProject(path, std::move(then));
    else
        then(false);
}

void ProjectCommands::newProject()
{
    loadProjectWithPrompt(QString(), [](bool) {});
}

void ProjectCommands::openProject()
{
    if (!settleUnsavedChanges(loadQuestion()))
        return;
    if (!chooseFileToOpen(m_dialogs, m_window, m_projectOpenPanel))
        return;
    loadProject(m_projectOpenPanel.FileName, [this](bool loaded) {
        // Once the page has settled, point at what the complete project is ready for.
        if (loaded && m_session.isComplete())
            emit completeProjectOpened();
    });
}

bool ProjectCommands::saveProject()
{
    // A valid answer still in the box belongs to the project; an invalid one is left out.
    m_session.commitDraft();
    // The panel always asks, starting from the project's own file when it has one.
    m_projectSavePanel.FileName = m_session.projectPath();
    if (!chooseFileToSave(m_dialogs, m_window, m_projectSavePanel))
        return false;
    try {
        m_session.saveProject(m_projectSavePanel.FileName);
    } catch (const PelkoError &error) {
        // The old file is untouched, and the answers still count as unsaved.
        m_dialogs.showError(m_window, error.message());
        return false;
    }
    QSettings settings = windowSettings();
    RecentProjects(settings).add(m_projectSavePanel.FileName);
    return true;
}

void ProjectCommands::openRecentProject(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QSettings settings = windowSettings();
        RecentProjects(settings).remove(path);
        m_dialogs.showError(m_window,
                            tr("The project \"%1\" is no longer there. It was removed from the recent "
                               "projects.")
                                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    loadProjectWithPrompt(path, [](bool) {});
}

void ProjectCommands::openBuiltAnswers(const BuiltAnswers &kept)
{
    if (!settleUnsavedChanges(loadQuestion()))
        return;
    const BuiltAnswersStore store = m_keptAnswers;
    read([store, kept](QList<int> *) { return store.answersOf(kept); },
         QFileInfo(kept.FilePath).size() > ReadAtOnceBytes,
         [this, kept](const ProjectRead::Result &result) {
             if (reportFailure(result, kept.FilePath))
                 return;
             // A new project with those answers, to be saved where the user likes.
             m_session.restoreUnsavedAnswers(result.answers, QString());
             m_session.checkCompleteness();
             writeRecovery();
         });
}

void ProjectCommands::fillOpenMenu(QMenu *menu)
{
    menu->clear();
    QSettings settings = windowSettings();
    const QStringList paths = RecentProjects(settings).paths();
    if (paths.isEmpty())
        menu->addAction(tr("No recent projects"))->setEnabled(false);
    // Where two projects have the same name, their folders tell them apart.
    QHash<QString, int> names;
    for (const QString &path : paths)
        ++names[QFileInfo(path).fileName()];
    for (const QString &path : paths) {
        const QFileInfo file(path);
        QString label = menuText(file.fileName());
        if (names.value(file.fileName()) > 1)
            label = tr("%1 in %2").arg(label, menuText(QDir::toNativeSeparators(file.absolutePath())));
        QAction *action = menu->addAction(label);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecentProject(path); });
    }

    const QList<BuiltAnswers> built = m_keptAnswers.list();
    if (!built.isEmpty())
        menu->addSection(tr("Answers of documents built"));
    QMenu *older = nullptr;
    const QDate today = QDate::currentDate();
    for (qsizetype i = 0; i < built.size(); ++i) {
        const BuiltAnswers &kept = built.at(i);
        const QDateTime when = kept.Built.toLocalTime();
        const QString time =
            QLocale().toString(when, when.date().year() == today.year() ? QStringLiteral("d MMM HH:mm")
                                                                        : QStringLiteral("d MMM yyyy HH:mm"));
        if (i == BuiltAnswersShown)
            older = menu->addMenu(tr("Older answers"));
        QAction *action =
            (older ? older : menu)
                ->addAction(
                    tr("Answers of %1, %2").arg(menuText(QFileInfo(kept.DocumentPath).fileName()), time));
        action->setToolTip(QDir::toNativeSeparators(kept.DocumentPath));
        action->setStatusTip(QDir::toNativeSeparators(kept.DocumentPath));
        connect(action, &QAction::triggered, this, [this, kept] { openBuiltAnswers(kept); });
    }
    menu->setToolTipsVisible(true);
}

// ---- Files from outside ----

void ProjectCommands::openFilesFromOutside(const QStringList &paths)
{
    m_filesFromOutside += paths;
    openPendingFilesFromOutside();
}

void ProjectCommands::openPendingFilesFromOutside()
{
    if (m_filesFromOutside.isEmpty())
        return;
    // A dialog on screen is answered first: its caller goes on with the answers it showed. A
    // project being read is loaded first.
    if (QApplication::activeModalWidget() || isReadingProject()) {
        m_filesFromOutsideRetry->start();
        return;
    }
    // One at a time: the next follows once this one is loaded, or declined.
    loadProjectWithPrompt(m_filesFromOutside.takeFirst(), [this](bool) { openPendingFilesFromOutside(); });
}

// ---- Recovery ----

void ProjectCommands::scheduleRecovery()
{
    if (m_session.hasUnsavedChanges())
        m_recoveryTimer->start();
}

void ProjectCommands::writeRecovery()
{
    m_recoveryTimer->stop();
    if (!m_session.hasUnsavedChanges() || !m_session.hasQuestionModel())
        return;
    try {
        // What the box holds counts as soon as its question would take it.
        m_recovery.save(m_session.answersWithDraft(), m_session.projectPath(),
                        QDateTime::currentDateTimeUtc());
    } catch (const PelkoError &error) {
        // The work goes on; only the safety net is missing, and the next change tries again.
        qWarning("%s", qPrintable(error.message()));
    }
}

void ProjectCommands::followUnsavedChanges(bool unsaved)
{
    if (unsaved) {
        scheduleRecovery();
        return;
    }
    // Saved, built, a new project, or another project opened: nothing is left to recover.
    removeRecovery();
}

void ProjectCommands::removeRecovery()
{
    m_recoveryTimer->stop();
    m_recovery.remove();
}

void ProjectCommands::offerLeftBehindAnswers()
{
    if (!m_session.hasQuestionModel())
        return;
    for (const RecoveredAnswers &recovered : m_recovery.findLeftBehind()) {
        const QDateTime written = recovered.Written.toLocalTime();
        const QString when = written.date() == QDate::currentDate()
                                 ? QLocale().toString(written.time(), QStringLiteral("HH:mm"))
                                 : QLocale().toString(written, QLocale::ShortFormat);
        const bool restore =
            m_dialogs.offerRestore(m_window, tr("Restore the answers not saved at %1?").arg(when));
        if (restore) {
            m_session.restoreUnsavedAnswers(recovered.Answers, recovered.ProjectPath);
            m_session.checkCompleteness();
            // They are this window's now, until they are saved.
            writeRecovery();
        }
        m_recovery.discard(recovered);
        // One set of answers at a time: the others wait for the next start.
        if (restore)
            break;
    }
}
