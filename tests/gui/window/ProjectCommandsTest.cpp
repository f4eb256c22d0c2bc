/*
 * Exercises the project commands New, Open and Save of the wizard window, with the recent projects
 * menu, the default project at start-up and the standard keys. A test brings the window into a
 * known state, queues replies for the boxes and file panels, triggers a command and then compares
 * the session, the title, the recorded dialogs and the bytes on disk. A command that may lose
 * answers asks first, then shows its panel, then reads or writes, so replies have to be queued
 * before the click. An empty queue stands for a cancelled box or panel. Loads of a few bytes are
 * done when the click returns; those of megabytes go on in the event loop and have to be waited
 * for.
 */
#include "gui/window/ProjectCommands.h"
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "gui/controls/AniRectangle.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// These two are compared in full with the recorded text, which also tells the tests which command
// did the asking.
const QString kLoadQuestion =
    QStringLiteral("Do you want to save the changes to your answers before loading another project?");
const QString kNewQuestion =
    QStringLiteral("Do you want to save the changes to your answers before starting a new project?");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure marks the test as failed but returns from this helper alone; the calling test goes
    // on. The bytes are flushed when the file closes at the end of the scope.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be read apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Builds the bytes that Save is expected to write: a UTF-16 byte order mark, then the text with
// two bytes per code unit. The units are taken as the host stores them, which fits this mark on a
// little-endian machine.
QByteArray utf16Project(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The state a failed or declined load must leave alone.
struct Shown {
    QStringList answers;
    // The queue position, counted from 0 across the sections: question 4 is position 3.
    int position;
    bool unsaved;
    QString caption;
    // The text on screen, kept apart from the answers because typed text may not have been
    // recorded yet.
    QString answerBox;

    static Shown of(const WizardWindow &w)
    {
        return {w.form->session().answers().lines(), w.form->session().queuePosition(),
                w.form->session().hasUnsavedChanges(), shownTitle(*w.form), w.shownAnswer()};
    }
    // Compares the five members one by one, so a member added to the struct is included without
    // further work.
    bool operator==(const Shown &) const = default;
};

// A window on question 4 of threeTwoFourVars() with answers to q1 to q3 and q4 typed, unsaved.
void workInProgress(WizardWindow &w)
{
    w.answerAndNext(QStringLiteral("one"));
    w.answerAndNext(QStringLiteral("two"));
    w.answerAndNext(QStringLiteral("three"));
    w.type(QStringLiteral("typed"));
    // Makes sure there is something to lose; without unsaved answers the commands would not ask,
    // and the tests built on this state would check nothing.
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
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const QString path = projectPath(w, QStringLiteral("My plan.abc"));
        // The doubled backslash puts a backslash and an n into the file, which the box shows as a
        // line break. The CRLF ends are not part of the answers, and a name that matches no
        // question is kept.
        writeFile(path, "q1=First\\nanswer\r\nnotaquestion=kept\r\nq5=Five\r\n");

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);

        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        // The filter offered by the panel is made from the edition's project extension.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel), QStringList{"Project Files (*.abc)"});
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QStringLiteral("First\nanswer"));
        QCOMPARE(w.form->session().answers().lines(),
                 (QStringList{"q1=First\\nanswer", "notaquestion=kept", "q5=Five"}));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - My plan.abc"));
        // Two of the nine questions have answers, so Build stays disabled after the load.
        QVERIFY(!w.ui().buildButton()->isEnabled());
        QVERIFY(!w.ui().previousButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());

        // Nothing unsaved: closing asks nothing.
        QVERIFY(w.form->close());
        // Still the one question from before the load.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 1);
    }

    void completeProjectEnablesBuildAndShakesItsIconHalfASecondLater()
    {
        // Two questions, both answered by the file, so the project is complete as soon as it is
        // read.
        WizardWindow w("(A)\na=A?\nb=B?\n");
        const QString path = projectPath(w, QStringLiteral("done.abc"));
        writeFile(path, utf16Project(QStringLiteral("a=1\nb=2\n")));
        w.dialogs->openPaths.enqueue(path);
        QElapsedTimer clock;
        // Started before the click, so the time measured covers the whole delay and cannot come
        // out shorter than it.
        clock.start();
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(w.ui().buildButton()->isEnabled());
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).isEmpty());

        TUXAni *buildIcon = uxAni(w.ui().buildIcon());
        // Build itself is enabled at once, while its icon must not have started to shake yet.
        QVERIFY(!buildIcon->shakeRestartTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(buildIcon->shakeRestartTimer()->isActive(), 5000);
        QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!buildIcon->repeatShake());
        // Opening a complete project shakes the Build icon alone, unlike finishing the last
        // question with Next, which shakes the Save icon as well.
        QVERIFY(!uxAni(w.ui().saveProjectIcon())->shakeRestartTimer()->isActive());
    }

    void openDeclinedOrCancelledChangesNothing()
    {
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const Shown before = Shown::of(w);

        // Cancel in the box ends the command before any file panel comes up.
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Cancel);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).isEmpty());
        QVERIFY(Shown::of(w) == before);

        w.dialogs->unsavedChoices.enqueue(
            Dialogs::UnsavedChoice::DontSave); // and then the panel is cancelled
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).size(), 1);
        // DontSave by itself gives nothing up: the answers go when another project has been read,
        // not when the box is answered.
        QVERIFY(Shown::of(w) == before);
    }

    // Refused at once with the reason: a FIFO would wait for a writer for ever, a device might
    // never end.
    void unreadableProjectKeepsTheCurrentWork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone.abc"
                                 << "No such file or directory";
        QTest::newRow("a folder") << "folder.abc"
                                  << "it is a folder.";
        QTest::newRow("a FIFO") << "fifo.abc"
                                << "it is not a regular file but a pipe (FIFO).";
        QTest::newRow("a device") << "/dev/zero"
                                  << "it is not a regular file but a device.";
    }

    void unreadableProjectKeepsTheCurrentWork()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        // The device has an absolute name and is used as it stands; the other names are placed in
        // the projects folder.
        const QString path = name.startsWith(u'/') ? name : projectPath(w, name);
        // The folder must exist before the FIFO can be made in it, and it makes the missing file
        // the one reason for the first row's failure.
        QVERIFY(QDir().mkpath(projectPath(w, QString())));
        if (name == u"folder.abc")
            QVERIFY(QDir().mkpath(path));
        if (name == u"fifo.abc")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Taken after the preparations and before the command, so any difference found later comes
        // from the failed load.
        const Shown before = Shown::of(w);

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);

        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The message names both the file and the cause, so the user can tell which file was
        // meant.
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QVERIFY(Shown::of(w) == before);
        QCOMPARE(w.shownNumber(), 4);
    }

    void newAnsweredNoKeepsTheWorkAndStillFlies()
    {
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const Shown before = Shown::of(w);
        TAniRectangle *flight = w.ui().attentionRectangle();
        // The rectangle is hidden until a click on New, which makes its visibility below a sign of
        // that click.
        QVERIFY(!flight->isVisible());

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Cancel);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kNewQuestion});
        QVERIFY(Shown::of(w) == before);
        // The flight starts on the New button and ends over the work area.
        QVERIFY(flight->isVisible());
        // The button's corner is mapped into the window's coordinates, since the rectangle flies
        // across the window and not inside the button's own parent.
        QCOMPARE(flight->geometry(), QRect(w.ui().newProjectButton()->mapTo(w.form.get(), QPoint(0, 0)),
                                           w.ui().newProjectButton()->size()));
        QTRY_COMPARE_WITH_TIMEOUT(flight->geometry(), w.ui().workArea()->geometry(), 5000);

        // With the answers given up, the same button empties the session and goes back to question
        // 1, with no asterisk in the title.
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QVERIFY(w.form->session().answers().isEmpty());
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QString());
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project"));
    }

    void saveRecordsTheBoxAndAsksForAPathEveryTime()
    {
        WizardWindow w(threeTwoFourVars());
        w.answerAndNext(QStringLiteral("one"));
        // The text is in the box but Next has not been pressed, so Save itself has to record it.
        w.type(QStringLiteral("two\nlines"));
        const QString path = projectPath(w, QStringLiteral("saved.abc"));
        QDir().mkpath(QFileInfo(path).absolutePath());

        w.dialogs->savePaths.enqueue(path);
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project*"));
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{"Project Files (*.abc)"});
        QCOMPARE(w.dialogs->lastSaveSuffix, QStringLiteral("abc"));
        // A new project has no file yet, hence no suggested path.
        QCOMPARE(w.dialogs->lastSaveSuggestion, QString());
        // The line break in the answer is written as a backslash and an n, which keeps an answer
        // on one line of the file.
        QCOMPARE(readFile(path), utf16Project(QStringLiteral("q1=one\nq2=two\\nlines\n")));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - saved.abc"));

        // No silent save to the same file: the panel comes again, and cancelling it saves nothing.
        w.type(QStringLiteral(" more"));
        // No path is queued, so the panel counts as cancelled: the file keeps its former bytes and
        // the answers stay unsaved.
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 2);
        // It starts from the project's own file.
        QCOMPARE(w.dialogs->lastSaveSuggestion, path);
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - saved.abc*"));
        QCOMPARE(readFile(path), utf16Project(QStringLiteral("q1=one\nq2=two\\nlines\n")));
    }

    void unsavedBoxSaveGoesOnOnlyOnceSaved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("new") << "new";
        QTest::newRow("close") << "close";
    }

    // Save in the unsaved-changes box runs the save command; a cancelled panel keeps everything.
    void unsavedBoxSaveGoesOnOnlyOnceSaved()
    {
        QFETCH(QString, command);
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const QString other = projectPath(w, QStringLiteral("other.abc"));
        // Its q1 differs from the one typed, so the end of the test can tell whether the file was
        // really opened.
        writeFile(other, "q1=from other\n");
        const QString saved = projectPath(w, QStringLiteral("saved.abc"));
        // Runs the command under test from the user's side. It is called twice: first with the
        // save panel cancelled, then with a path to save to.
        const auto run = [&] {
            if (command == QLatin1String("open")) {
                w.dialogs->openPaths.enqueue(other);
                QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
            } else if (command == QLatin1String("new")) {
                QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
            } else {
                w.form->close();
            }
        };

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Save); // and the panel is cancelled
        run();
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1);
        // The save recorded the box's answer; everything else is as it was.
        QVERIFY(w.form->isVisible());
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(w.shownNumber(), 4);
        QCOMPARE(w.shownAnswer(), QStringLiteral("typed"));
        QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("one"));
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project*"));
        // The first Open stopped at the save panel and never used its queued path. run() queues a
        // new one, so the old one is removed first.
        w.dialogs->openPaths.clear();

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Save);
        w.dialogs->savePaths.enqueue(saved);
        run();
        // q4 was merely typed, so its line in the file shows that the box was recorded before the
        // save.
        QCOMPARE(readFile(saved), utf16Project(QStringLiteral("q1=one\nq2=two\nq3=three\nq4=typed\n")));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 2);
        // Once the save has succeeded the command goes on: the other project is loaded, the
        // answers are emptied or the window closes.
        if (command == QLatin1String("open"))
            QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("from other"));
        else if (command == QLatin1String("new"))
            QVERIFY(w.form->session().answers().isEmpty());
        else
            QVERIFY(!w.form->isVisible());
    }

    void fileThatIsNoProjectIsRefusedByName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // The length is given because the literal holds a NUL. Without it the array would end at
        // q1=a, a perfectly good project line.
        QTest::newRow("NUL") << QByteArray("q1=a\0b\n", 7) << "NUL";
        // Neither this row nor the next contains an equals sign, so no line has the form the
        // message asks for.
        QTest::newRow("random bytes") << QByteArray("\x93\x01\xfe\x7fzz\x80\n\x02") << "name=value";
        QTest::newRow("prose") << QByteArray("Dear reader,\nthis is a letter.\n") << "name=value";
    }

    void fileThatIsNoProjectIsRefusedByName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const QString path = projectPath(w, QStringLiteral("not a project.abc"));
        writeFile(path, bytes);
        const Shown before = Shown::of(w);

        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The path tells which file was refused, and the second part tells why.
        QVERIFY2(errors.first().contains(path) && errors.first().contains(why), qPrintable(errors.first()));
        QVERIFY(Shown::of(w) == before);
    }

    void emptyFileOpensWithoutAnswersAndTheCaptionSaysSo()
    {
        WizardWindow w(threeTwoFourVars());
        const QString path = projectPath(w, QStringLiteral("blank.abc"));
        // Zero bytes, so there is not even a byte order mark. This is no error, unlike the files
        // without a name=value line.
        writeFile(path, QByteArray());
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
        QVERIFY(w.form->session().answers().isEmpty());
        // The addition to the title tells an opened empty file from a new project, which has no
        // answers either.
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - blank.abc (empty project)"));
        // Once answers are saved into it, it is a project like any other.
        w.type(QStringLiteral("first"));
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - blank.abc"));
    }

    void mendedUtf16LinesAreNamed()
    {
        WizardWindow w(threeTwoFourVars());
        const QString path = projectPath(w, QStringLiteral("mended.abc"));
        // Line 2 holds half of a surrogate pair.
        QByteArray bytes = utf16Project(QStringLiteral("q1=fine\nq2=x"));
        // The length is needed here too, since the first byte is a NUL. In little-endian order the
        // pair is the code unit D800, which is not valid without a second half after it.
        bytes += QByteArray("\x00\xD8", 2);
        const char16_t rest[] = u"y\nq3=z\n";
        // The array counts its terminating zero as a code unit: 8 units are 16 bytes, of which 14
        // are text.
        bytes += QByteArray(reinterpret_cast<const char *>(rest), sizeof rest - sizeof rest[0]);
        writeFile(path, bytes);
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        const QStringList warnings = w.dialogs->texts(ScriptedDialogs::Kind::Information);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(path) && warnings.first().contains(QStringLiteral("line(s) 2.")),
                 qPrintable(warnings.first()));
        QCOMPARE(w.recorded(QStringLiteral("q3")), QStringLiteral("z"));
    }

    void recentProjectsBesideOpen()
    {
        // The list is kept in the user's settings and outlasts a window, so entries from earlier
        // tests or runs have to go before the window is made.
        QSettings(QSettings::UserScope, QStringLiteral("Pelko"), QStringLiteral("window"))
            .remove("recentProjects");
        WizardWindow w(threeTwoFourVars());
        const QString first = projectPath(w, QStringLiteral("first.abc"));
        const QString second = projectPath(w, QStringLiteral("second.abc"));
        const QString saved = projectPath(w, QStringLiteral("saved.abc"));
        writeFile(first, "q1=from first\n");
        writeFile(second, "q1=from second\n");
        QMenu *menu = w.form->findChild<QMenu *>(QStringLiteral("recentProjectsMenu"));
        QVERIFY(menu);
        const auto offered = [menu] {
            // The menu is brought up to date when it is about to show. Sending the signal by hand
            // does that without opening the menu, which would block the test.
            emit menu->aboutToShow();
            QStringList names;
            for (const QAction *action : menu->actions())
                names.append(action->isEnabled() ? action->text()
                                                 : QStringLiteral("(disabled) ") + action->text());
            return names;
        };
        QCOMPARE(offered(), QStringList{"(disabled) No recent projects"});

        for (const QString &path : {first, second}) {
            w.dialogs->openPaths.enqueue(path);
            QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        }
        w.type(QStringLiteral(" edited"));
        w.dialogs->savePaths.enqueue(saved);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        // The latest comes first, and saving under a new name counts as well as opening.
        QCOMPARE(offered(), (QStringList{"saved.abc", "second.abc", "first.abc"}));

        // Choosing one opens it, asking first about unsaved answers.
        w.type(QStringLiteral(" again"));
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        // Index 2 is first.abc in the list just compared. The actions must be those of the latest
        // update, so the menu is not refreshed in between.
        menu->actions().at(2)->trigger();
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("from first"));
        // The chosen project moves to the front and is not listed twice.
        QCOMPARE(offered(), (QStringList{"first.abc", "saved.abc", "second.abc"}));

        // A project that is gone is said so and taken off the list; nothing else changes.
        QVERIFY(QFile::remove(second));
        // Updates the menu after the file is gone. The entry is still offered at index 2: it is
        // choosing it that finds the file missing and removes it.
        offered();
        menu->actions().at(2)->trigger();
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(second), qPrintable(errors.first()));
        QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("from first"));
        QCOMPARE(offered(), (QStringList{"first.abc", "saved.abc"}));

        // Two projects of one name are told apart by their folders.
        const QString twin = projectPath(w, QStringLiteral("other/first.abc"));
        writeFile(twin, "q1=from the other first\n");
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        w.dialogs->openPaths.enqueue(twin);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        // Both projects called first.abc get their folder added, while saved.abc, the one of its
        // name, stays short.
        QCOMPARE(offered(), (QStringList{QStringLiteral("first.abc in ") +
                                             QDir::toNativeSeparators(QFileInfo(twin).absolutePath()),
                                         QStringLiteral("first.abc in ") +
                                             QDir::toNativeSeparators(QFileInfo(first).absolutePath()),
                                         "saved.abc"}));

        // The keyboard reaches it: Tab stops on the drop-down, and Space opens the menu. The
        // pointer hits it at once: it is no narrower or lower than 24 pixels.
        auto *dropDown = w.form->findChild<QToolButton *>(QStringLiteral("recentProjectsButton"));
        QVERIFY(dropDown && (dropDown->focusPolicy() & Qt::TabFocus));
        QVERIFY(dropDown->width() >= 24 && dropDown->height() >= 24);
        QWidget *popped = nullptr;
        // The opened menu runs an event loop of its own, so keyClick does not return until it
        // closes. The timer has to be set beforehand: it fires inside that loop, notes the popup
        // and closes it.
        QTimer::singleShot(0, [&popped] {
            popped = QApplication::activePopupWidget();
            if (popped)
                popped->close();
        });
        dropDown->setFocus();
        QTest::keyClick(dropDown, Qt::Key_Space);
        // The cast gives both sides the same type, as QCOMPARE needs. The pointer may be compared
        // after the popup has closed, since the menu belongs to the window.
        QCOMPARE(popped, static_cast<QWidget *>(menu));
    }

    // A project of megabytes is read while the window paints; the keys and clicks meanwhile are
    // held back, so nothing typed goes under the answers read. Closing the window drops the read.
    void inputWaitsWhileALargeProjectIsRead_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("read to the end") << false;
        QTest::newRow("closed meanwhile") << true;
    }

    void inputWaitsWhileALargeProjectIsRead()
    {
        QFETCH(bool, close);
        WizardWindow w(threeTwoFourVars());
        const QString path = projectPath(w, QStringLiteral("large.abc"));
        // Five million characters in one answer keep the read going after the click has returned.
        // q2 comes first, so a short answer can be checked too.
        writeFile(path, "q2=second\nq1=" + QByteArray(5'000'000, 'x') + '\n');
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // Keys and click arrive during the read and must leave no trace: no draft, and still
        // question 1.
        QTest::keyClicks(w.ui().answerBox(), QStringLiteral("typed"));
        QTest::mouseClick(w.ui().nextButton(), Qt::LeftButton);
        QVERIFY(!w.form->session().draft());
        QCOMPARE(w.shownNumber(), 1);
        if (close) {
            QVERIFY(w.form->close());
            // The busy cursor is set for the whole application, so a window that closes has to
            // take it back itself.
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            // Leaves time for a read that was not dropped to deliver its result, which the next
            // two checks would notice.
            QTest::qWait(500);
            QCOMPARE(w.form->session().projectPath(), QString());
            QVERIFY(w.form->session().answers().isEmpty());
            return;
        }
        // The path is set when the project is in place, which makes it the sign that the read is
        // over.
        QTRY_COMPARE_WITH_TIMEOUT(w.form->session().projectPath(), path, 30000);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(w.recorded(QStringLiteral("q2")), QStringLiteral("second"));
        // The huge answer to q1 is on show, and the box does not let it be edited.
        QVERIFY(w.ui().answerBox()->isReadOnly());
        QVERIFY(!w.form->session().hasUnsavedChanges());
        // The window takes input again.
        w.next();
        // The move to question 2 shows both that clicks count again and that q1 is taken as
        // answered.
        QCOMPARE(w.shownNumber(), 2);
    }

    // Commands that come while a project is read each run in their turn, in the order they came:
    // the one asked for last is the one that stays.
    void commandsRunInTheOrderTheyCame_data()
    {
        QTest::addColumn<bool>("newFirst");
        QTest::newRow("New, then a project from outside") << true;
        QTest::newRow("a project from outside, then New") << false;
    }

    void commandsRunInTheOrderTheyCame()
    {
        QFETCH(bool, newFirst);
        WizardWindow w(threeTwoFourVars());
        const QString large = projectPath(w, QStringLiteral("large.abc"));
        // Large enough to be still under way when the next two commands arrive; the check of
        // isReadingProject() below makes sure of that.
        writeFile(large, "q2=second\nq1=" + QByteArray(5'000'000, 'x') + '\n');
        const QString handed = projectPath(w, QStringLiteral("handed.abc"));
        writeFile(handed, "q1=handed over\n");
        auto *commands = w.form->findChild<ProjectCommands *>(QStringLiteral("projectCommands"));
        QVERIFY(commands);
        w.dialogs->openPaths.enqueue(large);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QVERIFY(commands->isReadingProject());
        if (newFirst) {
            w.ui().newProjectAction()->trigger();
            w.form->openFileFromOutside(handed);
        } else {
            w.form->openFileFromOutside(handed);
            w.ui().newProjectAction()->trigger();
        }
        // Waits for the queue as a whole, not just for the first read, since the two later
        // commands run after it.
        QTRY_VERIFY_WITH_TIMEOUT(!commands->hasCommandsUnderWay(), 30000);
        if (newFirst) {
            // New emptied the session first and the project came last, so its path and answer
            // remain. In the other order New comes last and leaves neither.
            QCOMPARE(w.form->session().projectPath(), handed);
            QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("handed over"));
        } else {
            QCOMPARE(w.form->session().projectPath(), QString());
            QVERIFY(w.form->session().answers().isEmpty());
        }
        // A project just read has nothing unsaved, so none of the queued commands has a reason to
        // ask.
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).isEmpty());
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
    }

    void failedSaveKeepsTheOldFileByteForByte()
    {
        WizardWindow w(threeTwoFourVars());
        workInProgress(w);
        const QString folder = projectPath(w, QStringLiteral("locked"));
        const QString path = folder + QStringLiteral("/kept.abc");
        const QByteArray old = utf16Project(QStringLiteral("q1=old answer\n"));
        writeFile(path, old);
        // Puts the file's name in the title without loading it, so the test can see that a failed
        // save leaves the title alone.
        w.form->showProjectName(QStringLiteral("kept.abc"));
        const Shown before = Shown::of(w);
        {
            UnwritableFolder locked(folder);
            // Without a folder that really refuses writing the save would succeed, so the test is
            // skipped there.
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            w.dialogs->savePaths.enqueue(path);
            QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        }
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
        QCOMPARE(readFile(path), old);
        // Hidden entries are listed as well, so a temporary file left behind by the save would be
        // found.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kept.abc"});
        QVERIFY(w.form->session().hasUnsavedChanges());
        // The title alone is compared with the earlier state, because the save did record q4
        // although it could not write the file.
        QCOMPARE(shownTitle(*w.form), before.caption);
        QCOMPARE(w.form->session().answers().value("q4"), QStringLiteral("typed")); // recorded
    }

    void withoutAnExtensionOpenDoesNothingAndSaveIsUnrestricted()
    {
        // The extension key is present but blank, so there is no pattern by which Open could offer
        // files.
        WizardWindow w("(A)\na=A?\n", "app_name=Letters\nproject_extension=\n");
        w.type(QStringLiteral("x"));
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        // The question about unsaved answers still comes, but no panel follows it, and the answer
        // stays although DontSave was chosen.
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::OpenPanel).isEmpty());
        QCOMPARE(w.shownAnswer(), QStringLiteral("x"));
        QVERIFY(w.form->session().hasUnsavedChanges());

        const QString path = projectPath(w, QStringLiteral("no extension"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        // An empty filter places no limit on the name, and the file is written under the name
        // given, with nothing appended.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{QString()});
        QCOMPARE(readFile(path), utf16Project(QStringLiteral("a=x\n")));
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - no extension"));
    }

    void defaultProjectAtStartUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("answer");
        QTest::newRow("file") << "file"
                              << "Letters - default.abc"
                              << "Shipped answer";
        // The title shows the name of the link, default.abc, and not that of the file it leads to.
        QTest::newRow("link to a file") << "link"
                                        << "Letters - default.abc"
                                        << "Shipped answer";
        // The four rows from here on start as a new project without a word: no default project, or
        // one that cannot be read, is no error at start-up.
        QTest::newRow("broken link") << "broken link"
                                     << "Letters - New Project"
                                     << "";
        QTest::newRow("unreadable: a folder") << "folder"
                                              << "Letters - New Project"
                                              << "";
        QTest::newRow("unreadable: a FIFO") << "fifo"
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
        // Declared before the window so that the link's target lasts until the window is gone.
        TestEdition prepared; // only a place for the link's target
        const QString target = prepared.dataDir() + QStringLiteral("shipped.abc");
        writeFile(target, "q1=Shipped answer\n");
        QHash<QString, QByteArray> files;
        if (kind == u"file")
            files.insert(QStringLiteral("default.abc"), "q1=Shipped answer\r\n");
        WizardWindow w(threeTwoFourVars(), "app_name=Letters\nproject_extension=abc\n", files);
        // The edition takes plain files alone, so links, folders and FIFOs have to be made by hand
        // in the data folder, which exists once the first window has been made.
        if (kind != u"file" && kind != u"none") {
            // Made after start-up, then the window is made again over the same edition.
            const QString path = w.form->dataFolder() + QStringLiteral("default.abc");
            if (kind == u"link")
                QVERIFY(QFile::link(target, path));
            else if (kind == u"broken link")
                QVERIFY(QFile::link(target + QStringLiteral(".gone"), path));
            else if (kind == u"fifo")
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                QVERIFY(QDir().mkpath(path));
            auto dialogs = std::make_unique<ScriptedDialogs>();
            // The window takes ownership of the dialogs, so the plain pointer has to be fetched
            // before the move. Afterwards the unique_ptr is empty.
            w.dialogs = dialogs.get();
            // The new window is built before the assignment destroys the old one. Both work on the
            // same base folder, and this one finds the entry made above.
            w.form = std::make_unique<MainWindow>(w.edition.baseDir(), std::move(dialogs));
        }
        QCOMPARE(shownTitle(*w.form), caption);
        // An empty literal in the table and a null QString compare as equal, so the rows without
        // an answer match either.
        QCOMPARE(w.shownAnswer(), answer);
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(!w.form->session().hasUnsavedChanges());
    }

    void newOpenAndSaveAnswerTheStandardKeys()
    {
        WizardWindow w(threeTwoFourVars());
        const struct {
            QAbstractButton *button;
            QKeySequence::StandardKey key;
        } commands[] = {{w.ui().newProjectButton(), QKeySequence::New},
                        {w.ui().openProjectButton(), QKeySequence::Open},
                        {w.ui().saveProjectButton(), QKeySequence::Save}};
        for (const auto &command : commands) {
            // A platform may have several bindings for a command or none. value(0) takes the first
            // and gives an empty sequence when there is none, which the next check catches.
            const QKeySequence key = QKeySequence::keyBindings(command.key).value(0);
            QVERIFY(!key.isEmpty());
            QVERIFY2(command.button->toolTip().contains(key.toString(QKeySequence::NativeText)),
                     qPrintable(command.button->toolTip()));
        }
        w.type(QStringLiteral("typed"));
        // Sends the key to the focused widget, the answer box, so the test also covers that the
        // text editor does not keep these keys for itself.
        auto press = [](QKeySequence::StandardKey key) {
            const QKeyCombination combination = QKeySequence::keyBindings(key).value(0)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        };
        // No save path is queued, so the panel is cancelled and the typed text stays unsaved. That
        // is why Open and New both ask below.
        press(QKeySequence::Save);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1);
        press(QKeySequence::Open); // declined
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        press(QKeySequence::New);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 2);
        QVERIFY(w.form->session().answers().isEmpty());
        QCOMPARE(w.shownAnswer(), QString());
        // After New the user can type at once, without clicking into the box.
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
    }
};

PELKO_TEST(ProjectCommandsTest)
#include "ProjectCommandsTest.moc"
