#include "WizardWindow.h"
#include "common/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The answers files in the window's recovery folder (their locks left out).
QStringList RecoveryFiles()
{
    QStringList files = QDir(WizardWindow::recoveryFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".lock")); });
    return files;
}

// Ends the window the way a crash would, leaving its files, and starts another on the same
// edition and data folder, answering the restore offer with `restore`.
void CrashAndStartAgain(WizardWindow &w, bool restore)
{
    w.form.reset();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->restoreAnswers.enqueue(restore);
    w.dialogs = dialogs.get();
    w.form = std::make_unique<MainWindow>(w.edition.baseDir(), std::move(dialogs));
    w.form->show();
    // The window makes its offer once it runs its events, on screen.
    QCoreApplication::processEvents();
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    // A few seconds after typing, and at once at Next, the answers are written; once nothing is
    // unsaved (a save, New, a close) the file goes.
    void answersAreKeptWhileUnsaved()
    {
        WizardWindow w(ThreeTwoFourVars());
        QVERIFY(RecoveryFiles().isEmpty());
        w.type(QStringLiteral("one"));
        QVERIFY(RecoveryFiles().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 10000);

        const QString path = w.edition.baseDir() + QStringLiteral("/saved.abc");
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QVERIFY(RecoveryFiles().isEmpty());

        w.answerAndNext(QStringLiteral("two"));
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QVERIFY(RecoveryFiles().isEmpty());

        w.answerAndNext(QStringLiteral("three"));
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Cancel);
        QVERIFY(!w.form->close());
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QVERIFY(w.form->close());
        QVERIFY(RecoveryFiles().isEmpty());
    }

    void leftBehindAnswersAreOffered_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Restore") << true;
        QTest::newRow("Discard") << false;
    }

    void leftBehindAnswersAreOffered()
    {
        QFETCH(bool, restore);
        WizardWindow w(ThreeTwoFourVars());
        const QString path = w.edition.baseDir() + QStringLiteral("/letter.abc");
        QFile project(path);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("q1=saved\n");
        project.close();
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        w.answerAndNext(QStringLiteral("changed"));
        QCOMPARE(RecoveryFiles().size(), 1);
        const auto written = [] {
            QFile file(QDir(WizardWindow::recoveryFolder()).filePath(RecoveryFiles().value(0)));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray atNext = written();
        // Typed in the box, not yet recorded: it is kept too, a moment later.
        w.type(QStringLiteral("in the box"));
        QTRY_VERIFY_WITH_TIMEOUT(written() != atNext, 10000);

        CrashAndStartAgain(w, restore);
        const QStringList offers = w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer);
        QCOMPARE(offers.size(), 1);
        QVERIFY(w.dialogs->restoreOfferedOverShownWindow);
        QVERIFY2(QRegularExpression(QStringLiteral("^Restore the answers not saved at \\d\\d:\\d\\d\\?$"))
                     .match(offers.first())
                     .hasMatch(),
                 qPrintable(offers.first()));
        if (restore) {
            QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("changed"));
            QCOMPARE(w.recorded(QStringLiteral("q2")), QStringLiteral("in the box"));
            QCOMPARE(w.form->session().projectPath(), path);
            QVERIFY(w.form->session().hasUnsavedChanges());
            QCOMPARE(ShownTitle(*w.form), QStringLiteral("Letters - letter.abc*"));
            // They are the new window's to keep now.
            QCOMPARE(RecoveryFiles().size(), 1);
        } else {
            QVERIFY(w.form->session().answers().isEmpty());
            QVERIFY(!w.form->session().hasUnsavedChanges());
            QVERIFY(RecoveryFiles().isEmpty());
        }
        // Whatever the answer, the same answers are never offered twice.
        CrashAndStartAgain(w, true);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer).size(), restore ? 1 : 0);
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
        const QString folder = home.filePath(QStringLiteral("data/Pelko"));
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
            scripted->restoreAnswers.enqueue(true);
            MainWindow window(QStringLiteral(PELKO_SAMPLE_BASE_DIR), std::move(dialogs));
            QCoreApplication::processEvents();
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
