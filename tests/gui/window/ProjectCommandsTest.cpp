#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "gui/controls/AniRectangle.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QTimer>

namespace {

const QString kLoadQuestion =
    QStringLiteral("You have unsaved changes. Are you sure you want to load a new project?");

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray Utf16Project(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The state a failed or declined load must leave alone.
struct Shown {
    QStringList answers;
    int position;
    bool unsaved;
    QString caption;
    QString answerBox;

    static Shown Of(const WizardWindow &w)
    {
        return {w.form->session().answers().lines(), w.form->session().queuePosition(),
                w.form->session().hasUnsavedChanges(), w.form->windowTitle(), w.shownAnswer()};
    }
    bool operator==(const Shown &) const = default;
};

// A window on question 4 of ThreeTwoFourVars() with answers to q1 to q3 and q4 typed, unsaved.
void WorkInProgress(WizardWindow &w)
{
    w.answerAndNext(QStringLiteral("one"));
    w.answerAndNext(QStringLiteral("two"));
    w.answerAndNext(QStringLiteral("three"));
    w.type(QStringLiteral("typed"));
    QVERIFY(w.form->session().hasUnsavedChanges());
}

} // namespace

class ProjectCommandsTest : public QObject
{
    Q_OBJECT

    QString projectPath(const WizardWindow &w, const QString &name) const
    {
        return w.edition.baseDir() + QStringLiteral("/projects/") + name;
    }

private slots:
    void openShowsTheFirstQuestionWithNothingUnsaved()
    {
        WizardWindow w(ThreeTwoFourVars());
        WorkInProgress(w);
        const QString path = projectPath(w, QStringLiteral("My plan.abc"));
        WriteFile(path, "q1=First\\nanswer\r\nnotaquestion=kept\r\nq5=Five\r\n");

        w.dialogs->confirmAnswers.enqueue(true);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);

        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation), QStringList{kLoadQuestion});
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel), QStringList{"Project Files (*.abc)"});
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QStringLiteral("First\nanswer"));
        QCOMPARE(w.form->session().answers().lines(),
                 (QStringList{"q1=First\\nanswer", "notaquestion=kept", "q5=Five"}));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Letters - My plan.abc"));
        QVERIFY(!w.ui().buildButton()->isEnabled());
        QVERIFY(!w.ui().previousButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());

        // Nothing unsaved: closing asks nothing.
        QVERIFY(w.form->close());
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).size(), 1);
    }

    void completeProjectEnablesBuildAndShakesItsIconHalfASecondLater()
    {
        WizardWindow w("(A)\na=A?\nb=B?\n");
        const QString path = projectPath(w, QStringLiteral("done.abc"));
        WriteFile(path, Utf16Project(QStringLiteral("a=1\nb=2\n")));
        w.dialogs->openPaths.enqueue(path);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(w.ui().buildButton()->isEnabled());
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).isEmpty());

        TUXAni *buildIcon = UXAni(w.ui().buildIcon());
        QVERIFY(!buildIcon->ShakeRestartTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(buildIcon->ShakeRestartTimer()->isActive(), 5000);
        QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!buildIcon->RepeatShake());
        QVERIFY(!UXAni(w.ui().saveProjectIcon())->ShakeRestartTimer()->isActive());
    }

    void openDeclinedOrCancelledChangesNothing()
    {
        WizardWindow w(ThreeTwoFourVars());
        WorkInProgress(w);
        const Shown before = Shown::Of(w);

        w.dialogs->confirmAnswers.enqueue(false);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).isEmpty());
        QVERIFY(Shown::Of(w) == before);

        w.dialogs->confirmAnswers.enqueue(true); // and then the panel is cancelled
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).size(), 1);
        QVERIFY(Shown::Of(w) == before);
    }

    void unreadableProjectKeepsTheCurrentWork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("makeFolder");
        QTest::newRow("missing") << "gone.abc" << false;
        QTest::newRow("a folder") << "folder.abc" << true;
    }

    void unreadableProjectKeepsTheCurrentWork()
    {
        QFETCH(QString, name);
        QFETCH(bool, makeFolder);
        WizardWindow w(ThreeTwoFourVars());
        WorkInProgress(w);
        const QString path = projectPath(w, name);
        if (makeFolder)
            QVERIFY(QDir().mkpath(path));
        const Shown before = Shown::Of(w);

        w.dialogs->confirmAnswers.enqueue(true);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);

        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
        QVERIFY(Shown::Of(w) == before);
        QCOMPARE(w.shownNumber(), 4);
    }

    void newAnsweredNoKeepsTheWorkAndStillFlies()
    {
        WizardWindow w(ThreeTwoFourVars());
        WorkInProgress(w);
        const Shown before = Shown::Of(w);
        TAniRectangle *flight = w.ui().attentionRectangle();
        QVERIFY(!flight->isVisible());

        w.dialogs->confirmAnswers.enqueue(false);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation), QStringList{kLoadQuestion});
        QVERIFY(Shown::Of(w) == before);
        // The flight starts on the New button and ends over the work area.
        QVERIFY(flight->isVisible());
        QCOMPARE(flight->geometry(), QRect(w.ui().newProjectButton()->mapTo(w.form.get(), QPoint(0, 0)),
                                           w.ui().newProjectButton()->size()));
        QTRY_COMPARE_WITH_TIMEOUT(flight->geometry(), w.ui().workArea()->geometry(), 5000);

        w.dialogs->confirmAnswers.enqueue(true);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QVERIFY(w.form->session().answers().isEmpty());
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QString());
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Letters - New Project"));
    }

    void saveRecordsTheBoxAndAsksForAPathEveryTime()
    {
        WizardWindow w(ThreeTwoFourVars());
        w.answerAndNext(QStringLiteral("one"));
        w.type(QStringLiteral("two\nlines"));
        const QString path = projectPath(w, QStringLiteral("saved.abc"));
        QDir().mkpath(QFileInfo(path).absolutePath());

        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{"Project Files (*.abc)"});
        QCOMPARE(w.dialogs->lastSaveSuffix, QStringLiteral("abc"));
        QCOMPARE(ReadFile(path), Utf16Project(QStringLiteral("q1=one\nq2=two\\nlines\n")));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Letters - saved.abc"));

        // No silent save to the same file: the panel comes again, and cancelling it saves nothing.
        w.type(QStringLiteral(" more"));
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 2);
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(ReadFile(path), Utf16Project(QStringLiteral("q1=one\nq2=two\\nlines\n")));
    }

    void failedSaveKeepsTheOldFileByteForByte()
    {
        WizardWindow w(ThreeTwoFourVars());
        WorkInProgress(w);
        const QString folder = projectPath(w, QStringLiteral("locked"));
        const QString path = folder + QStringLiteral("/kept.abc");
        const QByteArray old = Utf16Project(QStringLiteral("q1=old answer\n"));
        WriteFile(path, old);
        w.form->showProjectName(QStringLiteral("kept.abc"));
        const Shown before = Shown::Of(w);
        {
            UnwritableFolder locked(folder);
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            w.dialogs->savePaths.enqueue(path);
            QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        }
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
        QCOMPARE(ReadFile(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kept.abc"});
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->windowTitle(), before.caption);
        QCOMPARE(w.form->session().answers().value("q4"), QStringLiteral("typed")); // recorded
    }

    void withoutAnExtensionOpenDoesNothingAndSaveIsUnrestricted()
    {
        WizardWindow w("(A)\na=A?\n", "app_name=Letters\nproject_extension=\n");
        w.type(QStringLiteral("x"));
        w.dialogs->confirmAnswers.enqueue(true);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation), QStringList{kLoadQuestion});
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).isEmpty());
        QCOMPARE(w.shownAnswer(), QStringLiteral("x"));
        QVERIFY(w.form->session().hasUnsavedChanges());

        const QString path = projectPath(w, QStringLiteral("no extension"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{QString()});
        QCOMPARE(ReadFile(path), Utf16Project(QStringLiteral("a=x\n")));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Letters - no extension"));
    }

    void defaultProjectAtStartUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("answer");
        QTest::newRow("file") << "file"
                              << "Letters - default.abc"
                              << "Shipped answer";
        QTest::newRow("link to a file") << "link"
                                        << "Letters - default.abc"
                                        << "Shipped answer";
        QTest::newRow("broken link") << "broken link"
                                     << "Letters - New Project"
                                     << "";
        QTest::newRow("unreadable: a folder") << "folder"
                                              << "Letters - New Project"
                                              << "";
        QTest::newRow("none") << "none"
                              << "Letters - New Project"
                              << "";
    }

    void defaultProjectAtStartUp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, answer);
        TestEdition prepared; // only a place for the link's target
        const QString target = prepared.dataDir() + QStringLiteral("shipped.abc");
        WriteFile(target, "q1=Shipped answer\n");
        QHash<QString, QByteArray> files;
        if (kind == u"file")
            files.insert(QStringLiteral("default.abc"), "q1=Shipped answer\r\n");
        WizardWindow w(ThreeTwoFourVars(), "app_name=Letters\nproject_extension=abc\n", files);
        if (kind != u"file" && kind != u"none") {
            // Made after start-up, then the window is made again over the same edition.
            const QString path = w.form->dataFolder() + QStringLiteral("default.abc");
            if (kind == u"link")
                QVERIFY(QFile::link(target, path));
            else if (kind == u"broken link")
                QVERIFY(QFile::link(target + QStringLiteral(".gone"), path));
            else
                QVERIFY(QDir().mkpath(path));
            auto dialogs = std::make_unique<ScriptedDialogs>();
            w.dialogs = dialogs.get();
            w.form = std::make_unique<MainWindow>(w.edition.baseDir(), std::move(dialogs));
        }
        QCOMPARE(w.form->windowTitle(), caption);
        QCOMPARE(w.shownAnswer(), answer);
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(!w.form->session().hasUnsavedChanges());
    }

    void newOpenAndSaveAnswerTheStandardKeys()
    {
        WizardWindow w(ThreeTwoFourVars());
        const struct {
            QAbstractButton *button;
            QKeySequence::StandardKey key;
        } commands[] = {{w.ui().newProjectButton(), QKeySequence::New},
                        {w.ui().openProjectButton(), QKeySequence::Open},
                        {w.ui().saveProjectButton(), QKeySequence::Save}};
        for (const auto &command : commands) {
            const QKeySequence key = QKeySequence::keyBindings(command.key).value(0);
            QVERIFY(!key.isEmpty());
            QVERIFY2(command.button->toolTip().contains(key.toString(QKeySequence::NativeText)),
                     qPrintable(command.button->toolTip()));
        }
        w.type(QStringLiteral("typed"));
        auto press = [](QKeySequence::StandardKey key) {
            const QKeyCombination combination = QKeySequence::keyBindings(key).value(0)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        };
        press(QKeySequence::Save);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1);
        press(QKeySequence::Open); // declined
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation), QStringList{kLoadQuestion});
        w.dialogs->confirmAnswers.enqueue(true);
        press(QKeySequence::New);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).size(), 2);
        QVERIFY(w.form->session().answers().isEmpty());
        QCOMPARE(w.shownAnswer(), QString());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
    }
};

PELKO_TEST(ProjectCommandsTest)
#include "ProjectCommandsTest.moc"
