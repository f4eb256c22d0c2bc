#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "core/edition/Configuration.h"
#include "gui/window/ProjectCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

namespace {

// The answers files in the window's recovery folder (their locks and the files being written
// left out).
QStringList recoveryFiles(const WizardWindow &w)
{
    return QDir(w.recoveryFolder()).entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

QByteArray recoveryBytes(const WizardWindow &w)
{
    QFile file(QDir(w.recoveryFolder()).filePath(recoveryFiles(w).value(0)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ProjectCommands &commandsOf(MainWindow &window)
{
    auto *commands = window.findChild<ProjectCommands *>(QStringLiteral("projectCommands"));
    if (!commands)
        qFatal("the window has no project commands");
    return *commands;
}

// The window is on screen and done with what it does at start, the restore offer among it.
void waitUntilStarted(MainWindow &window)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!commandsOf(window).hasCommandsUnderWay(), 10000);
}

// Ends the window the way a crash would, leaving its files, and starts another on the same
// edition and data folder, answering the restore offer with `choice`.
void crashAndStartAgain(WizardWindow &w, Dialogs::RestoreChoice choice)
{
    w.form.reset();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->restoreChoices.enqueue(choice);
    w.dialogs = dialogs.get();
    w.form = std::make_unique<MainWindow>(w.edition.baseDir(), std::move(dialogs));
    w.form->show();
    waitUntilStarted(*w.form);
}

// The file size limit of the program refuses every byte while it lives, as a full disk does.
class FileSizeLimit
{
public:
    FileSizeLimit()
        : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit none = m_before;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int);
};

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    // A few seconds after typing, and at once at Next, the answers are written; once nothing is
    // unsaved (a save, New, a close) the file goes.
    void answersAreKeptWhileUnsaved()
    {
        WizardWindow w(threeTwoFourVars());
        QVERIFY(recoveryFiles(w).isEmpty());
        w.type(QStringLiteral("one"));
        QVERIFY(recoveryFiles(w).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 10000);

        const QString path = w.edition.baseDir() + QStringLiteral("/saved.abc");
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QVERIFY(recoveryFiles(w).isEmpty());

        w.answerAndNext(QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 10000);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QVERIFY(recoveryFiles(w).isEmpty());

        w.answerAndNext(QStringLiteral("three"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 10000);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Cancel);
        QVERIFY(!w.form->close());
        QCOMPARE(recoveryFiles(w).size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QVERIFY(w.form->close());
        QVERIFY(recoveryFiles(w).isEmpty());
    }

    // The offer says what it would restore; Restore goes on at the question the user was on,
    // Discard removes the answers, and Ask Later (Escape, or closing the box) keeps them for the
    // next start.
    void leftBehindAnswersAreOffered_data()
    {
        QTest::addColumn<Dialogs::RestoreChoice>("choice");
        QTest::newRow("Restore") << Dialogs::RestoreChoice::Restore;
        QTest::newRow("Discard") << Dialogs::RestoreChoice::Discard;
        QTest::newRow("Ask Later") << Dialogs::RestoreChoice::Later;
    }

    void leftBehindAnswersAreOffered()
    {
        QFETCH(Dialogs::RestoreChoice, choice);
        WizardWindow w(threeTwoFourVars());
        // What is typed is kept a moment later; how long a moment is answersAreKeptWhileUnsaved's.
        commandsOf(*w.form).setRecoveryDelays(100, 1000);
        const QString path = w.edition.baseDir() + QStringLiteral("/letter.abc");
        QFile project(path);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("q1=saved\n");
        project.close();
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        w.answerAndNext(QStringLiteral("changed"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!recoveryBytes(w).isEmpty(), 10000);
        const QByteArray atNext = recoveryBytes(w);
        // Typed in the box, not yet recorded: it is kept too, a moment later.
        w.type(QStringLiteral("in the box"));
        QTRY_VERIFY_WITH_TIMEOUT(recoveryBytes(w) != atNext, 10000);
        const std::optional<RecoveryFileContent> kept = decodeRecoveryFile(recoveryBytes(w));
        QVERIFY(kept);
        const QString leftBehind = recoveryFiles(w).constFirst();

        crashAndStartAgain(w, choice);
        const QStringList offers = w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer);
        QCOMPARE(offers.size(), 1);
        QVERIFY(w.dialogs->restoreOfferedOverShownWindow);
        const QDateTime written = kept->place.written.toLocalTime();
        for (const QString &part :
             {QStringLiteral("Pelko ended without saving"), QStringLiteral("Edition: Letters"),
              QStringLiteral("Project: letter.abc"), QLocale().toString(written.date(), QLocale::LongFormat),
              QLocale().toString(written.time(), QLocale::ShortFormat)})
            QVERIFY2(offers.first().contains(part),
                     qPrintable(offers.first() + QStringLiteral(" lacks ") + part));
        if (choice == Dialogs::RestoreChoice::Restore) {
            QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("changed"));
            QCOMPARE(w.recorded(QStringLiteral("q2")), QStringLiteral("in the box"));
            QCOMPARE(w.shownNumber(), 2);
            QCOMPARE(w.shownAnswer(), QStringLiteral("in the box"));
            QCOMPARE(w.form->session().projectPath(), path);
            QVERIFY(w.form->session().hasUnsavedChanges());
            QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - letter.abc*"));
            // They are the new window's to keep now: its own file holds them, the other goes.
            QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles(w).size() == 1 && !recoveryFiles(w).contains(leftBehind),
                                     10000);
        } else {
            QVERIFY(w.form->session().answers().isEmpty());
            QVERIFY(!w.form->session().hasUnsavedChanges());
            QCOMPARE(recoveryFiles(w).size(), choice == Dialogs::RestoreChoice::Later ? 1 : 0);
        }
        // Restored or kept, they are offered again after another crash; discarded, never.
        crashAndStartAgain(w, Dialogs::RestoreChoice::Restore);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer).size(),
                 choice == Dialogs::RestoreChoice::Discard ? 0 : 1);
        if (choice != Dialogs::RestoreChoice::Discard)
            QCOMPARE(w.recorded(QStringLiteral("q2")), QStringLiteral("in the box"));
    }

    // Each edition keeps its own: a German edition's answers are never offered to the sample
    // edition, whose questions are others.
    void editionsKeepTheirAnswersApart()
    {
        WizardWindow letters(threeTwoFourVars());
        commandsOf(*letters.form).setRecoveryDelays(100, 1000);
        letters.type(QStringLiteral("for the letters"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(letters).size(), 1, 10000);
        letters.form.reset();

        TestEdition offers;
        offers.write(QStringLiteral("config.txt"), "app_name=Offers\nproject_extension=abc\n");
        offers.write(QStringLiteral("vars.txt"), "(A)\nprice=Price?\n");
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *scripted = dialogs.get();
        {
            MainWindow other(offers.baseDir(), std::move(dialogs));
            other.show();
            waitUntilStarted(other);
            QCOMPARE(scripted->texts(ScriptedDialogs::Kind::RestoreOffer), QStringList());
        }
        crashAndStartAgain(letters, Dialogs::RestoreChoice::Restore);
        QCOMPARE(letters.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer).size(), 1);
        QCOMPARE(letters.recorded(QStringLiteral("q1")), QStringLiteral("for the letters"));
    }

    // Steady typing, never pausing long enough, is kept all the same once the longest wait
    // after the first change is over.
    void steadyTypingIsKeptWithinTheLongestWait()
    {
        WizardWindow w(threeTwoFourVars());
        commandsOf(*w.form).setRecoveryDelays(400, 1000);
        bool keptWhileTyping = false;
        for (int key = 0; key < 30 && !keptWhileTyping; ++key) {
            QTest::keyClick(w.ui().answerBox(), Qt::Key_A);
            QTest::qWait(100);
            keptWhileTyping = !recoveryFiles(w).isEmpty();
        }
        QVERIFY(keptWhileTyping);
    }

    // A write that fails keeps the version before, and the window says so once, until a write
    // succeeds again.
    void failedWriteIsToldOnce()
    {
        WizardWindow w(threeTwoFourVars());
        w.answerAndNext(QStringLiteral("kept"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!recoveryBytes(w).isEmpty(), 10000);
        const QByteArray before = recoveryBytes(w);
        {
            const FileSizeLimit full;
            w.answerAndNext(QStringLiteral("not kept"));
            QTRY_COMPARE_WITH_TIMEOUT(w.dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1, 10000);
            w.answerAndNext(QStringLiteral("not kept either"));
        }
        const QString told = w.dialogs->texts(ScriptedDialogs::Kind::Error).constFirst();
        QVERIFY2(told.contains(QStringLiteral("cannot keep your unsaved answers safe")), qPrintable(told));
        QCOMPARE(recoveryBytes(w), before);
        w.answerAndNext(QStringLiteral("kept again"));
        QTRY_VERIFY_WITH_TIMEOUT(recoveryBytes(w).contains("kept again"), 10000);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1);
        QCOMPARE(QDir(w.recoveryFolder()).entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Tens of megabytes of answers are written while the window goes on: the move returns before
    // the file is there.
    void largeAnswersAreWrittenOffTheWindowsThread()
    {
        WizardWindow w(threeTwoFourVars());
        w.type(QStringLiteral("x"));
        w.form->session().setAnswers(NameValueList({QStringLiteral("q9=") + QString(30'000'000, u'y')}));
        QVERIFY(w.form->session().hasUnsavedChanges());
        w.next();
        QVERIFY(recoveryFiles(w).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(w).size(), 1, 30000);
        QVERIFY(QFileInfo(QDir(w.recoveryFolder()).filePath(recoveryFiles(w).constFirst())).size() >
                30'000'000);
    }

    // The real program, typed into on a virtual display and killed with SIGKILL once its answers
    // are written: a window started afterwards on the same data folder offers them back.
    void killedProgramsAnswersAreOffered()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("needs Xvfb and xdotool to type into the real program");
#ifdef PELKO_SANITIZED
        // The sanitized program starts too slowly on a display of its own for the waits here; the
        // plain build runs this test, and the recovery itself is the same code under both.
        QSKIP("the real program is run by the plain build's suite");
#endif
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("run"))));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The server takes the first free display and names it: no clash with another server,
        // nor with the lock a killed one left behind.
        QProcess server;
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("800x600x24")});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
        const QString display = u':' + QString::fromLatin1(server.readLine().trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        const auto xdo = [&](const QStringList &arguments) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(xdotool, arguments);
            return tool.waitForFinished(20000) && tool.exitCode() == 0;
        };
        // The display is up once xdotool can speak to it.
        QTRY_VERIFY_WITH_TIMEOUT(xdo({QStringLiteral("getmouselocation")}), 20000);
        QProcess pelko;
        pelko.setProcessEnvironment(env);
        // What the program says, should it end early, goes into this test's output.
        pelko.setProcessChannelMode(QProcess::ForwardedChannels);
        pelko.start(QStringLiteral(PELKO_PROGRAM), {});
        QVERIFY(pelko.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("New Project")}),
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                      QStringLiteral("Jane")}),
                                 10000);
        const QString folder = RecoveryStore::folderFor(home.filePath(QStringLiteral("data/Pelko")),
                                                        appDocDirFor(QStringLiteral(PELKO_SAMPLE_BASE_DIR)));
        const auto answersFiles = [&folder] {
            return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files);
        };
        QTRY_COMPARE_WITH_TIMEOUT(answersFiles().size(), 1, 60000);
        ::kill(static_cast<pid_t>(pelko.processId()), SIGKILL);
        QVERIFY(pelko.waitForFinished(10000));
        server.terminate();
        server.waitForFinished(10000);
        QCOMPARE(answersFiles().size(), 1);

        // This test program stands in for the next start of the program on the same folder.
        const QByteArray runDataHome = qgetenv("XDG_DATA_HOME");
        const QString ownName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        QCoreApplication::setApplicationName(QStringLiteral("Pelko"));
        {
            auto dialogs = std::make_unique<ScriptedDialogs>();
            ScriptedDialogs *scripted = dialogs.get();
            scripted->restoreChoices.enqueue(Dialogs::RestoreChoice::Restore);
            MainWindow window(QStringLiteral(PELKO_SAMPLE_BASE_DIR), std::move(dialogs));
            window.show();
            waitUntilStarted(window);
            QCOMPARE(scripted->texts(ScriptedDialogs::Kind::RestoreOffer).size(), 1);
            QVERIFY(window.session().hasUnsavedChanges());
            QVERIFY2(window.session().answers().lines().join(u'\n').contains(QStringLiteral("=Jane")),
                     qPrintable(window.session().answers().lines().join(u'\n')));
        }
        QCoreApplication::setApplicationName(ownName);
        qputenv("XDG_DATA_HOME", runDataHome);
    }
};

PELKO_TEST(RecoveryTest)
#include "RecoveryTest.moc"
