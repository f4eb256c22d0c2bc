#include "gui/window/ProjectCommands.h"

#include "core/base/PelkoError.h"
#include "core/session/BuiltAnswersStore.h"
#include "core/session/ProjectFile.h"
#include "core/session/ProjectSession.h"
#include "core/session/RecentProjects.h"
#include "core/session/RecoveryStore.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionQueue.h"
#include "gui/window/Dialogs.h"
#include "gui/window/FilePanels.h"
#include "gui/window/WindowSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <new>

namespace {

// Long enough to let a burst of typing end, short enough that little is lost.
constexpr int RecoveryQuietMs = 3000;
// Steady typing never pauses that long: at most this much typing is lost.
constexpr int RecoveryLongestMs = 10000;
// The restore offer waits so long at most for the window to be on screen, to stand over it.
constexpr int OfferWaitsForWindowMs = 3000;
// A default project larger than this is as if there were none: it is read before the window
// shows, and only a file run wild grows so large.
constexpr qint64 LargestDefaultProject = qint64(1) << 30;
// So many reasons a box of projects handed over names, each once; the others are counted.
constexpr int CombinedFailuresNamed = 5;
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
    m_recoveryQuiet = new QTimer(this);
    m_recoveryQuiet->setSingleShot(true);
    m_recoveryQuiet->setInterval(RecoveryQuietMs);
    connect(m_recoveryQuiet, &QTimer::timeout, this, &ProjectCommands::writeRecovery);
    m_recoveryLongest = new QTimer(this);
    m_recoveryLongest->setSingleShot(true);
    m_recoveryLongest->setInterval(RecoveryLongestMs);
    connect(m_recoveryLongest, &QTimer::timeout, this, &ProjectCommands::writeRecovery);
    connect(&m_session, &ProjectSession::answersChanged, this, &ProjectCommands::scheduleRecovery);
    connect(&m_session, &ProjectSession::draftChanged, this, &ProjectCommands::scheduleRecovery);
    connect(&m_session, &ProjectSession::unsavedChangesChanged, this, &ProjectCommands::followUnsavedChanges);
    // Next (and every other move) records the answer: it is kept at once.
    connect(&m_session, &ProjectSession::placeChanged, this, [this] {
        if (m_session.hasUnsavedChanges())
            writeRecovery();
    });
    m_waitingRetry = new QTimer(this);
    m_waitingRetry->setSingleShot(true);
    m_waitingRetry->setInterval(200);
    connect(m_waitingRetry, &QTimer::timeout, this, &ProjectCommands::runWaitingCommands);
}

ProjectCommands::~ProjectCommands()
{
    // The write uses the store, which the window ends after this.
    if (!m_recoveryWrite)
        return;
    m_recoveryWrite->waitForFinished();
    if (m_recoveryWrite->result().isEmpty() && m_restoredFrom && !m_recovery.filePath().isEmpty())
        m_recovery.discard(*m_restoredFrom);
}

void ProjectCommands::setRecoveryDelays(int quietMs, int longestMs)
{
    m_recoveryQuiet->setInterval(quietMs);
    m_recoveryLongest->setInterval(longestMs);
}

void ProjectCommands::setProjectExtension(const QString &extension)
{
    const QString defaultExt = u'.' + extension;
    const QString filter = tr("Project Files (*%1)|*%1").arg(defaultExt);
    for (FileDialog *panel : {&m_projectOpenPanel, &m_projectSavePanel}) {
        panel->defaultExt = defaultExt;
        panel->filter = filter;
    }
}

// ---- Commands in turn ----

void ProjectCommands::runInTurn(Command command)
{
    m_waitingCommands.append(std::move(command));
    runWaitingCommands();
}

void ProjectCommands::runWaitingCommands()
{
    // A command that ends at once ends inside the loop below, which then goes on: no recursion
    // however many wait.
    if (m_runningWaitingCommands)
        return;
    m_runningWaitingCommands = true;
    while (!m_commandRunning && !m_waitingCommands.isEmpty()) {
        // A dialog on screen is answered first: its caller goes on with the answers it showed.
        if (QApplication::activeModalWidget()) {
            m_waitingRetry->start();
            break;
        }
        m_commandRunning = true;
        const Command command = m_waitingCommands.takeFirst();
        command([this, generation = m_commandGeneration] {
            if (generation != m_commandGeneration)
                return; // dropped meanwhile
            m_commandRunning = false;
            runWaitingCommands();
        });
    }
    m_runningWaitingCommands = false;
    if (!m_commandRunning && m_waitingCommands.isEmpty())
        showCombinedFailures();
}

void ProjectCommands::cancelProjectRead()
{
    m_read->cancel();
    m_inputPause.reset();
    ++m_commandGeneration;
    m_commandRunning = false;
    m_waitingCommands.clear();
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

QString ProjectCommands::failureOf(const ProjectRead::Result &result, const QString &path) const
{
    if (!result.failure)
        return {};
    try {
        std::rethrow_exception(result.failure);
    } catch (const PelkoError &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        // A file of hundreds of megabytes on a small machine: the session goes on as it was.
        return tr("There is not enough memory to open \"%1\".").arg(path);
    } catch (const std::exception &) {
    }
    return tr("\"%1\" could not be read.").arg(path);
}

bool ProjectCommands::reportFailure(const ProjectRead::Result &result, const QString &path,
                                    FailureReport report)
{
    const QString failure = failureOf(result, path);
    if (failure.isEmpty())
        return false;
    if (report == FailureReport::Shown) {
        m_dialogs.showError(m_window, failure);
        return true;
    }
    // Two thousand starts handing over one missing file are one box, not two thousand.
    const qsizetype known = m_combinedFailures.indexOf(failure);
    if (known >= 0) {
        ++m_combinedFailureCounts[known];
    } else {
        m_combinedFailures.append(failure);
        m_combinedFailureCounts.append(1);
    }
    return true;
}

void ProjectCommands::showCombinedFailures()
{
    if (m_combinedFailures.isEmpty())
        return;
    const QStringList failures = std::exchange(m_combinedFailures, {});
    const QList<int> counts = std::exchange(m_combinedFailureCounts, {});
    if (failures.size() == 1 && counts.constFirst() == 1) {
        m_dialogs.showError(m_window, failures.constFirst());
        return;
    }
    int projects = 0;
    for (const int count : counts)
        projects += count;
    QStringList lines;
    for (qsizetype i = 0; i < failures.size() && i < CombinedFailuresNamed; ++i)
        lines.append(counts.at(i) == 1 ? failures.at(i)
                                       : tr("%1 (%n times)", nullptr, counts.at(i)).arg(failures.at(i)));
    if (failures.size() > CombinedFailuresNamed)
        lines.append(tr("and %n more", nullptr, int(failures.size() - CombinedFailuresNamed)));
    m_dialogs.showError(m_window,
                        tr("%n projects handed to the window could not be opened:", nullptr, projects) +
                            QStringLiteral("\n\n") + lines.join(QStringLiteral("\n\n")));
}

void ProjectCommands::readProject(const QString &path, const ProjectRead::Continuation &then)
{
    // The whole file is read before anything is replaced.
    const bool mayTakeLong = !path.isEmpty() && QFileInfo(path).size() > ReadAtOnceBytes;
    read(
        [path](QList<int> *mendedLines) {
            return path.isEmpty() ? NameValueList() : readProjectFile(path, mendedLines);
        },
        mayTakeLong, then);
}

void ProjectCommands::applyLoadedProject(const QString &path, const ProjectRead::Result &result)
{
    // The widgets follow the session.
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
        m_dialogs.showInformation(m_window,
                                  tr("The project \"%1\" holds UTF-16 that is no text on line(s) %2. It was "
                                     "read as U+FFFD there, and the rest as it stands.")
                                      .arg(QDir::toNativeSeparators(path), lines.join(QStringLiteral(", "))));
    }
}

void ProjectCommands::loadProject(const QString &path, Then then, FailureReport report)
{
    readProject(path, [this, path, then, report](const ProjectRead::Result &result) {
        if (reportFailure(result, path, report)) {
            then(false);
            return;
        }
        applyLoadedProject(path, result);
        then(true);
    });
}

void ProjectCommands::loadDefaultProject(const QString &path)
{
    // exists() follows a link, so a link counts only when its target is there.
    if (!m_session.hasQuestionModel() || !QFileInfo::exists(path) ||
        QFileInfo(path).size() > LargestDefaultProject)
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

void ProjectCommands::loadProjectWithPrompt(const QString &path, Then then, FailureReport report)
{
    if (path.isEmpty()) {
        if (settleUnsavedChanges(
                tr("Do you want to save the changes to your answers before starting a new project?")))
            loadProject(QString(), std::move(then));
        else
            then(false);
        return;
    }
    // A project that cannot be read asks nothing: the answers stay as they are either way.
    readProject(path, [this, path, then, report](const ProjectRead::Result &result) {
        if (reportFailure(result, path, report) || !settleUnsavedChanges(loadQuestion())) {
            then(false);
            return;
        }
        applyLoadedProject(path, result);
        then(true);
    });
}

void ProjectCommands::newProject()
{
    runInTurn([this](const Done &done) { loadProjectWithPrompt(QString(), [done](bool) { done(); }); });
}

void ProjectCommands::openProject()
{
    runInTurn([this](const Done &done) {
        if (!settleUnsavedChanges(loadQuestion()) ||
            !chooseFileToOpen(m_dialogs, m_window, m_projectOpenPanel)) {
            done();
            return;
        }
        loadProject(m_projectOpenPanel.fileName, [this, done](bool loaded) {
            // Once the page has settled, point at what the complete project is ready for.
            if (loaded && m_session.isComplete())
                emit completeProjectOpened();
            done();
        });
    });
}

void ProjectCommands::saveProjectInTurn()
{
    runInTurn([this](const Done &done) {
        saveProject();
        done();
    });
}

bool ProjectCommands::saveProject()
{
    // A valid answer still in the box belongs to the project; an invalid one is left out.
    m_session.commitDraft();
    // The panel always asks, starting from the project's own file when it has one.
    m_projectSavePanel.fileName = m_session.projectPath();
    if (!chooseFileToSave(m_dialogs, m_window, m_projectSavePanel))
        return false;
    try {
        m_session.saveProject(m_projectSavePanel.fileName);
    } catch (const PelkoError &error) {
        // The old file is untouched, and the answers still count as unsaved.
        m_dialogs.showError(m_window, error.message());
        return false;
    }
    QSettings settings = windowSettings();
    RecentProjects(settings).add(m_projectSavePanel.fileName);
    return true;
}

void ProjectCommands::openRecentProject(const QString &path)
{
    runInTurn([this, path](const Done &done) {
        if (!QFileInfo::exists(path)) {
            QSettings settings = windowSettings();
            RecentProjects(settings).remove(path);
            m_dialogs.showError(m_window,
                                tr("The project \"%1\" is no longer there. It was removed from the recent "
                                   "projects.")
                                    .arg(QDir::toNativeSeparators(path)));
            done();
            return;
        }
        loadProjectWithPrompt(path, [done](bool) { done(); });
    });
}

void ProjectCommands::openBuiltAnswers(const BuiltAnswers &kept)
{
    runInTurn([this, kept](const Done &done) {
        if (!settleUnsavedChanges(loadQuestion())) {
            done();
            return;
        }
        const BuiltAnswersStore store = m_keptAnswers;
        read([store, kept](QList<int> *) { return store.answersOf(kept); },
             QFileInfo(kept.filePath).size() > ReadAtOnceBytes,
             [this, kept, done](const ProjectRead::Result &result) {
                 if (!reportFailure(result, kept.filePath)) {
                     // A new project with those answers, to be saved where the user likes.
                     m_session.restoreUnsavedAnswers(result.answers, QString());
                     m_session.checkCompleteness();
                     writeRecovery();
                 }
                 done();
             });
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
        const QDateTime when = kept.built.toLocalTime();
        const QString time =
            QLocale().toString(when, when.date().year() == today.year() ? QStringLiteral("d MMM HH:mm")
                                                                        : QStringLiteral("d MMM yyyy HH:mm"));
        if (i == BuiltAnswersShown)
            older = menu->addMenu(tr("Older answers"));
        QAction *action =
            (older ? older : menu)
                ->addAction(
                    tr("Answers of %1, %2").arg(menuText(QFileInfo(kept.documentPath).fileName()), time));
        action->setToolTip(QDir::toNativeSeparators(kept.documentPath));
        action->setStatusTip(QDir::toNativeSeparators(kept.documentPath));
        connect(action, &QAction::triggered, this, [this, kept] { openBuiltAnswers(kept); });
    }
    menu->setToolTipsVisible(true);
}

// ---- Files from outside ----

void ProjectCommands::openFilesFromOutside(const QStringList &paths)
{
    // One at a time: the next follows once this one is loaded, or declined.
    for (const QString &path : paths)
        runInTurn([this, path](const Done &done) {
            loadProjectWithPrompt(
                path, [done](bool) { done(); }, FailureReport::Combined);
        });
}

// ---- Recovery ----

void ProjectCommands::scheduleRecovery()
{
    if (!m_session.hasUnsavedChanges())
        return;
    // Each change waits for a pause in the typing, but none waits longer than the first.
    m_recoveryQuiet->start();
    if (!m_recoveryLongest->isActive())
        m_recoveryLongest->start();
}

void ProjectCommands::writeRecovery()
{
    m_recoveryQuiet->stop();
    m_recoveryLongest->stop();
    if (!m_session.hasUnsavedChanges() || !m_session.hasQuestionModel())
        return;
    // One write at a time; the answers of the moment follow the one under way.
    if (m_recoveryWrite) {
        m_recoveryWriteWaiting = true;
        return;
    }
    // What the box holds counts as soon as its question would take it. The copy is cheap (the
    // answers are shared until changed); encoding and writing them may not be, and happen on a
    // worker.
    const NameValueList answers = m_session.answersWithDraft();
    const RecoveryPlace place{m_session.projectPath(), m_session.currentVar(), m_session.queuePosition(),
                              QDateTime::currentDateTimeUtc()};
    RecoveryStore *store = &m_recovery;
    // Saved before the worker begins, the answers must not come back from it.
    const quint64 removals = m_recovery.removals();
    m_recoveryWrite = new QFutureWatcher<QString>(this);
    connect(m_recoveryWrite, &QFutureWatcherBase::finished, this, &ProjectCommands::followRecoveryWritten);
    m_recoveryWrite->setFuture(QtConcurrent::run([store, answers, place, removals]() -> QString {
        try {
            store->save(answers, place, removals);
        } catch (const PelkoError &error) {
            return error.message();
        } catch (const std::bad_alloc &) {
            return QStringLiteral("There is not enough memory to write the recovery file.");
        }
        return QString();
    }));
}

void ProjectCommands::followRecoveryWritten()
{
    const QString failure = m_recoveryWrite->result();
    m_recoveryWrite->deleteLater();
    m_recoveryWrite = nullptr;
    if (failure.isEmpty()) {
        m_recoveryFailing = false;
        // The answers restored are in this window's own file now: the file they came from goes.
        if (m_restoredFrom && !m_recovery.filePath().isEmpty()) {
            m_recovery.discard(*m_restoredFrom);
            m_restoredFrom.reset();
        }
    } else if (!m_recoveryFailing && m_session.hasUnsavedChanges()) {
        // The version written before stays; the user is told once, until a write succeeds again.
        m_recoveryFailing = true;
        m_dialogs.showError(m_window,
                            tr("Pelko cannot keep your unsaved answers safe now: should it end before "
                               "they are saved, they would be lost. Save the project to keep them.\n\n%1")
                                .arg(failure));
    }
    if (std::exchange(m_recoveryWriteWaiting, false))
        writeRecovery();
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
    m_recoveryQuiet->stop();
    m_recoveryLongest->stop();
    m_recoveryWriteWaiting = false;
    m_recoveryFailing = false;
    // A write under way leaves nothing behind once this is done.
    m_recovery.remove();
    if (m_restoredFrom) {
        m_recovery.discard(*m_restoredFrom);
        m_restoredFrom.reset();
    }
}

void ProjectCommands::offerLeftBehindAnswers()
{
    runInTurn([this](const Done &done) { offerNextLeftBehind(done); });
}

void ProjectCommands::offerNextLeftBehind(const Done &done)
{
    if (!m_session.hasQuestionModel()) {
        done();
        return;
    }
    const std::optional<RecoveredAnswers> recovered = m_recovery.nextLeftBehind();
    if (!recovered) {
        done();
        return;
    }
    offerWhenShown(*recovered, done, 0);
}

void ProjectCommands::offerWhenShown(const RecoveredAnswers &recovered, const Done &done, int waitedMs)
{
    // The offer stands over the window: a box shown before the window is on screen is placed
    // against a window that is not there yet.
    const QWindow *shown = m_window->windowHandle();
    if (m_window->isVisible() && (!shown || !shown->isExposed()) && waitedMs < OfferWaitsForWindowMs) {
        constexpr int step = 50;
        QTimer::singleShot(step, this, [this, recovered, done, waitedMs, generation = m_commandGeneration] {
            if (generation == m_commandGeneration)
                offerWhenShown(recovered, done, waitedMs + step);
        });
        return;
    }
    switch (m_dialogs.offerRestore(m_window, restoreOfferText(recovered))) {
    case Dialogs::RestoreChoice::Restore:
        restoreLeftBehind(recovered, done);
        return;
    case Dialogs::RestoreChoice::Discard:
        m_recovery.discard(recovered);
        offerNextLeftBehind(done);
        return;
    case Dialogs::RestoreChoice::Later:
        // These and any others wait for the next start.
        m_recovery.keep(recovered);
        done();
        return;
    }
}

QString ProjectCommands::restoreOfferText(const RecoveredAnswers &recovered) const
{
    const QDateTime written = recovered.place.written.toLocalTime();
    const QString when = tr("%1, %2").arg(QLocale().toString(written.date(), QLocale::LongFormat),
                                          QLocale().toString(written.time(), QLocale::ShortFormat));
    const QString project = recovered.place.projectPath.isEmpty()
                                ? tr("a new project")
                                : QFileInfo(recovered.place.projectPath).fileName();
    QStringList about;
    if (!recovered.edition.isEmpty())
        about.append(tr("Edition: %1").arg(recovered.edition));
    about.append(tr("Project: %1").arg(project));
    about.append(tr("Last changed: %1").arg(when));
    return tr("Pelko ended without saving these answers.") + QStringLiteral("\n\n") + about.join(u'\n') +
           QStringLiteral("\n\n") + tr("Restore them? Ask Later keeps them for the next start.");
}

void ProjectCommands::restoreLeftBehind(const RecoveredAnswers &recovered, const Done &done)
{
    const QString path = recovered.filePath;
    read([path](QList<int> *) { return RecoveryStore::readAnswers(path).answers; },
         QFileInfo(path).size() > ReadAtOnceBytes,
         [this, recovered, done](const ProjectRead::Result &result) {
             if (reportFailure(result, recovered.filePath)) {
                 m_recovery.keep(recovered);
                 done();
                 return;
             }
             m_session.restoreUnsavedAnswers(result.answers, recovered.place.projectPath);
             goToRecoveredPlace(recovered.place);
             m_session.checkCompleteness();
             // They are this window's now, until they are saved; the file they came from goes
             // once they are in this window's own. One set of answers at a time: any others wait
             // for the next start.
             m_restoredFrom = std::make_unique<RecoveredAnswers>(recovered);
             writeRecovery();
             done();
         });
}

void ProjectCommands::goToRecoveredPlace(const RecoveryPlace &place)
{
    const QList<QStringList> &questions = m_session.questions();
    const auto variableAt = [&questions](int position) -> std::optional<QString> {
        const std::optional<QuestionPlace> at = placeAtQueuePosition(questions, position);
        if (!at)
            return std::nullopt;
        return questionVariableName(questions.at(at->section).at(at->question));
    };
    const auto isTheVariable = [&place](const std::optional<QString> &variable) {
        return variable && variable->compare(place.variable, Qt::CaseInsensitive) == 0;
    };
    // The same place, where it still asks the same question; else where that question is now.
    int position = place.queuePosition;
    if (!place.variable.isEmpty() && (position < 0 || !isTheVariable(variableAt(position)))) {
        position = -1;
        std::optional<QString> variable;
        for (int at = 0; position < 0 && (variable = variableAt(at)); ++at) {
            if (isTheVariable(variable))
                position = at;
        }
    }
    if (position > 0)
        m_session.setQueuePosition(position);
}
