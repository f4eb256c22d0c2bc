/*
 * Checks what reaches the wizard window from outside the program and what it hands back out:
 * projects arriving by system file-open events, drops and command line arguments, the program's
 * help and version output, and the web addresses behind buttons and links. Projects are written
 * beside the test edition and then loaded through the same window that holds the user's answers,
 * so the tests watch above all that unsaved work survives a refusal or a failed read. Replies to
 * dialogs are queued in w.dialogs before the action that needs them, and the texts shown are read
 * from it afterwards. With no reply queued, the unsaved-changes box counts as cancelled.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/window/CommandLine.h"

#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFileOpenEvent>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace {

// Compared as a whole with the recorded text, so a change of wording in the program has to be made
// here too.
const QString kLoadQuestion =
    QStringLiteral("Do you want to save the changes to your answers before loading another project?");

// Writes a project beside the edition and returns its path.
QString writeProject(const WizardWindow &w, const QString &name, const QByteArray &bytes)
{
    // The projects folder need not exist yet; mkpath creates it with any missing parents and also
    // succeeds when it is already there.
    const QString path = w.edition.baseDir() + QStringLiteral("/projects/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a path;
    // qFatal ends the run instead. The file is flushed and closed when it goes out of scope,
    // before the caller opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a project");
    return path;
}

// A drag over `target` with `data`, entered, moved and dropped as the system delivers it.
// Returns whether the drop was taken as a copy.
bool dragAndDrop(QWidget *target, const QMimeData &data)
{
    // Positions are in the target's own coordinates, and its centre is sure to lie inside it.
    const QPoint at = target->rect().center();
    // Both copy and move are offered, so the receiver has to choose. The result must be a copy:
    // after a move, the source of a drag may delete what it handed over.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drag refused on entering, or on moving, gets no drop, so the function stops here with
    // false just as a real drag would end without one.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted() || move.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// The caller owns the returned object. It is made on the heap because QMimeData, being a QObject,
// cannot be copied.
QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    // fromLocalFile gives file: addresses, the form in which file managers hand over dragged
    // files, and escapes blanks and the like in the path.
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

} // namespace

class OutsideWorldTest : public QObject
{
    Q_OBJECT

private slots:
    void systemFileOpenRequestAsksOverUnsavedChanges()
    {
        WizardWindow w(threeTwoFourVars());
        const QString path = writeProject(w, QStringLiteral("from finder.abc"), "q1=From outside\n");
        w.type(QStringLiteral("unsaved"));

        // No reply is queued for this request, so the box counts as cancelled and the typed answer
        // has to stay. sendEvent returns after the event has been handled, which is why the checks
        // can follow directly.
        QFileOpenEvent declined(path);
        QApplication::sendEvent(qApp, &declined);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        QCOMPARE(w.shownAnswer(), QStringLiteral("unsaved"));
        QVERIFY(w.form->session().hasUnsavedChanges());

        // This time the answers are given up: the project replaces them, its file name goes into
        // the title, and nothing counts as unsaved any more.
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QFileOpenEvent accepted(path);
        QApplication::sendEvent(qApp, &accepted);
        QCOMPARE(w.shownAnswer(), QStringLiteral("From outside"));
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - from finder.abc"));
        QVERIFY(!w.form->session().hasUnsavedChanges());

        // Nothing unsaved: no question.
        QFileOpenEvent again(path);
        QApplication::sendEvent(qApp, &again);
        // Three requests but still two questions: the third came when there was nothing to lose.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 2);
    }

    void twoDroppedFilesLoadInTurn_data()
    {
        QTest::addColumn<bool>("ontoAnswerBox");
        // Both places are tried because the answer box is a text editor with drop handling of its
        // own, which could otherwise insert the file addresses as text.
        QTest::newRow("onto the window") << false;
        QTest::newRow("onto the answer box") << true;
    }

    void twoDroppedFilesLoadInTurn()
    {
        QFETCH(bool, ontoAnswerBox);
        WizardWindow w(threeTwoFourVars());
        const QString first =
            writeProject(w, QStringLiteral("first.abc"), "q1=First\nq2=Only in the first\n");
        const QString second = writeProject(w, QStringLiteral("second.txt"), "q1=Second\n");
        w.type(QStringLiteral("unsaved"));
        // One reply for two files. The first load leaves nothing unsaved, so the second must not
        // ask; if it did, the comparison with a single question below would fail.
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);

        std::unique_ptr<QMimeData> data(filesData({first, second}));
        // A scrolling text editor receives its drops on the viewport, not on the frame around it.
        QWidget *target = ontoAnswerBox ? w.ui().answerBox()->viewport() : w.form.get();
        QVERIFY(dragAndDrop(target, *data));
        // The drop returns at once; the files load after it.
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(*w.form), QStringLiteral("Letters - second.txt"), 5000);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList{kLoadQuestion});
        // q2 was in the first file alone. Its absence shows that the second project replaced the
        // first and was not merged into it.
        QCOMPARE(w.form->session().answers().lines(), QStringList{"q1=Second"});
        QCOMPARE(w.shownAnswer(), QStringLiteral("Second"));
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
    }

    void textDragIsLeftAlone()
    {
        WizardWindow w(threeTwoFourVars());
        QMimeData text;
        text.setText(QStringLiteral("dragged words"));
        // The window itself takes files, so plain text dropped on it is refused already on
        // entering.
        QVERIFY(!dragAndDrop(w.form.get(), text));

        // The answer box still takes dropped text as its own, and no project is loaded.
        QVERIFY(dragAndDrop(w.ui().answerBox()->viewport(), text));
        QCOMPARE(w.shownAnswer(), QStringLiteral("dragged words"));
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project*"));
        QVERIFY(w.dialogs->shown.isEmpty());

        // Links to pages on the web are no files either.
        QMimeData web;
        // The name ends in the project extension, yet the address is not a local file, and that is
        // what decides.
        web.setUrls({QUrl(QStringLiteral("https://example.org/plan.abc"))});
        QVERIFY(!dragAndDrop(w.form.get(), web));
    }

    void fileFromOutsideWaitsForAnOpenDialog()
    {
        WizardWindow w(threeTwoFourVars());
        const QString path = writeProject(w, QStringLiteral("later.abc"), "q1=Later\n");
        QDialog busy(w.form.get());
        // A modal dialog stands for a box the user has not answered yet. The test goes on once the
        // dialog really is the active one, since the request must arrive while it is open.
        busy.setModal(true);
        busy.show();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), &busy, 5000);

        w.form->openFileFromOutside(path);
        // Lets the event loop run for a while, so that a load which did not wait for the dialog
        // would show up in the next comparison.
        QTest::qWait(300);
        QCOMPARE(w.shownAnswer(), QString());
        busy.close();
        QTRY_COMPARE_WITH_TIMEOUT(w.shownAnswer(), QStringLiteral("Later"), 5000);
    }

    void unreadableFileFromOutsideKeepsTheWork()
    {
        WizardWindow w(threeTwoFourVars());
        w.type(QStringLiteral("unsaved"));
        // Even with this reply ready, which would let the answers go, a file that cannot be read
        // must leave them, the title and the unsaved mark as they were.
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        const QString missing = w.edition.baseDir() + QStringLiteral("/gone.abc");
        w.form->openFileFromOutside(missing);
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(missing), qPrintable(errors.first()));
        QCOMPARE(w.shownAnswer(), QStringLiteral("unsaved"));
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project*"));
    }

    // Thousands of starts handing over files that cannot be opened, while a box is on screen:
    // once it is answered, one box tells of them all, each reason once; no question is asked
    // about unsaved answers for a file that cannot be opened, and a project that can be stays.
    void failuresHandedOverTogetherAreToldInOneBox_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("nothing unsaved") << false;
        QTest::newRow("answers unsaved") << true;
    }

    void failuresHandedOverTogetherAreToldInOneBox()
    {
        QFETCH(bool, unsaved);
        WizardWindow w(threeTwoFourVars());
        if (unsaved)
            w.type(QStringLiteral("unsaved"));
        const QString missing = w.edition.baseDir() + QStringLiteral("/gone.abc");
        const QString other = w.edition.baseDir() + QStringLiteral("/not there either.abc");
        const QString good = writeProject(w, QStringLiteral("good.abc"), "q1=Good\n");
        QDialog busy(w.form.get());
        busy.setModal(true);
        busy.show();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), &busy, 5000);
        // The same path 200 times makes one entry with a count; the other path adds a second entry
        // to the same box.
        for (int start = 0; start < 200; ++start)
            w.form->openFileFromOutside(missing);
        w.form->openFileFromOutside(other);
        // The readable project is handed over just when nothing is unsaved. Otherwise it would
        // rightly bring up the question that this test expects not to see.
        if (!unsaved)
            w.form->openFileFromOutside(good);
        busy.close();

        QTRY_COMPARE_WITH_TIMEOUT(w.dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1, 10000);
        const QString told = w.dialogs->texts(ScriptedDialogs::Kind::Error).constFirst();
        // The quotation mark closes the quoted path in the message, so path, reason and count are
        // matched as one piece.
        QVERIFY2(told.contains(missing + QStringLiteral("\". No such file or directory (200 times)")),
                 qPrintable(told));
        QVERIFY2(told.contains(other), qPrintable(told));
        // One mention for 200 requests: the count replaces repetition.
        QCOMPARE(told.count(missing), 1);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).isEmpty());
        // Compared without waiting, so the readable project has to be in place by the time the box
        // is seen.
        QCOMPARE(w.shownAnswer(), unsaved ? QStringLiteral("unsaved") : QStringLiteral("Good"));
        QCOMPARE(w.form->session().hasUnsavedChanges(), unsaved);
    }

    void commandLineProjectOpensAtStartUp()
    {
        // Over the default project, named relative to the folder the program was started in.
        WizardWindow w(threeTwoFourVars(), "app_name=Letters\nproject_extension=abc\n",
                       {{QStringLiteral("default.abc"), "q1=Default\n"}});
        // The default project is already loaded at this point; the one from the command line then
        // takes its place without a question, as nothing has been typed.
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - default.abc"));
        const QString path = writeProject(w, QStringLiteral("client one.abc"), "q1=Client one\n");
        // The second argument is the folder that relative names are resolved against, here the
        // edition's base folder.
        const QStringList paths =
            projectPathsOfArguments({QStringLiteral("projects/client one.abc")}, w.edition.baseDir());
        QCOMPARE(paths, QStringList{path});
        for (const QString &argument : paths)
            w.form->openFileFromOutside(argument);
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - client one.abc"));
        QCOMPARE(w.shownAnswer(), QStringLiteral("Client one"));
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    void commandLinePathsBecomeAbsolute_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        QTest::newRow("relative") << "a b/plan.abc"
                                  << "/start/a b/plan.abc";
        // The dots are resolved away and not kept in the path: from /start, one level up gives
        // /plan.abc.
        QTest::newRow("dot dot") << "../plan.abc"
                                 << "/plan.abc";
        QTest::newRow("absolute") << "/x/plan.abc"
                                  << "/x/plan.abc";
        // An address is turned into a path, with %20 decoded to a blank.
        QTest::newRow("file address") << "file:///x/my%20plan.abc"
                                      << "/x/my plan.abc";
        // Read as an address this would have the scheme v1. It has to be taken as a file name all
        // the same and put under /start.
        QTest::newRow("colon in a relative name") << "v1:draft.abc"
                                                  << "/start/v1:draft.abc";
    }

    void commandLinePathsBecomeAbsolute()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QCOMPARE(projectPathsOfArguments({argument}, QStringLiteral("/start")), QStringList{path});
    }

    // The program answers these before it looks for a display: with none to find, it still prints
    // and ends well.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed"); // all of it, or its start when `holds` is given
        QTest::addColumn<QString>("holds");

        // PELKO_VERSION and PELKO_PROGRAM are joined to their neighbours by the preprocessor's
        // string concatenation, so both must be defined as string literals.
        const QString version = QStringLiteral("Pelko " PELKO_VERSION "\n");
        const QString usage = QStringLiteral("Usage: " PELKO_PROGRAM " [options] [project...]\n");
        const QString described = QStringLiteral("A question wizard that writes documents.");
        QTest::newRow("--version") << QStringList{"--version"} << version << QString();
        QTest::newRow("-v") << QStringList{"-v"} << version << QString();
        QTest::newRow("--help") << QStringList{"--help"} << usage << described;
        // The option has to be found although a project name and an option with a separate value
        // stand before it.
        QTest::newRow("-h after a project and a display option")
            << QStringList{"plan.abc", "-style", "fusion", "-h"} << usage << "--version";
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        QFETCH(QString, holds);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child would inherit these from the test run. A platform such as offscreen set there
        // would let it start without a display and hide the very case under test.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        QProcess pelko;
        pelko.setProcessEnvironment(environment);
        pelko.start(QStringLiteral(PELKO_PROGRAM), arguments);
        // Also false when the program cannot be started at all, so the checks below are about a
        // run that took place and ended within a minute.
        QVERIFY(pelko.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(pelko.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(pelko.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(pelko.exitStatus(), QProcess::NormalExit);
        QVERIFY2(pelko.exitCode() == 0, qPrintable(err));
        // Nothing may go to the error output, not even a warning about a display.
        QCOMPARE(err, QString());
        if (holds.isEmpty()) {
            QCOMPARE(out, printed);
        } else {
            QVERIFY2(out.startsWith(printed), qPrintable(out));
            QVERIFY2(out.contains(holds), qPrintable(out));
        }
    }

    void linkButtonsOpenTheirAddresses_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("opened");
        // The buttons are clicked in the order support, FAQ, tutorials, so the list expects
        // image3_url first, then image2_url and image1_url.
        QTest::newRow("each button its key")
            << QByteArray("image1_url=https://t.example/\nimage2_url=https://f.example/\n"
                          "image3_url=https://s.example/\n")
            << QStringList{"https://s.example/", "https://f.example/", "https://t.example/"};
        QTest::newRow("blank keys do nothing")
            << QByteArray("image1_url=\nimage2_url= \t \nimage3_url=   \n") << QStringList{};
        // The other two keys are missing and their buttons open nothing. The one address arrives
        // unchanged, with its leading blank and with the characters a shell would interpret.
        QTest::newRow("address passed as read, blanks, quotes and semicolons included")
            << QByteArray("image3_url= https://s.example/a b?q=\"x\";rm -rf ~;'y'\n")
            << QStringList{" https://s.example/a b?q=\"x\";rm -rf ~;'y'"};
    }

    void linkButtonsOpenTheirAddresses()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, opened);
        WizardWindow w(threeTwoFourVars(), "app_name=Letters\nproject_extension=abc\n" + config);
        for (QAbstractButton *button : {w.ui().supportButton(), w.ui().faqButton(), w.ui().tutorialsButton()})
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.dialogs->opened, opened);
    }

    // Where no program opens an address, a box says so and holds the address to copy.
    void addressNoProgramOpensIsShownForCopying()
    {
        WizardWindow w("(S)\nq1=<a href=\"https://example.org/tips\">Tips</a>\n",
                       "app_name=Letters\nproject_extension=abc\nimage3_url=https://s.example/help\n");
        // The scripted opener now reports that no program was found. It still notes the addresses
        // it was asked to open, as the list below shows.
        w.dialogs->openerFound = false;
        QTest::mouseClick(w.ui().supportButton(), Qt::LeftButton);
        // The question text begins with its link, so a point near the label's upper left corner
        // hits it.
        QTest::mouseClick(w.ui().questionLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QCOMPARE(w.dialogs->opened, (QStringList{"https://s.example/help", "https://example.org/tips"}));
        const QStringList shown = w.dialogs->texts(ScriptedDialogs::Kind::CopyableError);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).endsWith(QStringLiteral("\n\nhttps://s.example/help")), qPrintable(shown.at(0)));
        QVERIFY2(shown.at(1).startsWith(QStringLiteral("No program on this computer opens this address.")),
                 qPrintable(shown.at(1)));
        QVERIFY2(shown.at(1).endsWith(QStringLiteral("\n\nhttps://example.org/tips")),
                 qPrintable(shown.at(1)));

        // Opened: nothing to say.
        w.dialogs->openerFound = true;
        QTest::mouseClick(w.ui().supportButton(), Qt::LeftButton);
        // Still the two boxes from before: a click that found an opener adds none.
        QCOMPARE(w.dialogs->shown.size(), 2);
    }

    void questionLinkOpensAndLeavesTheFocusInTheAnswerBox()
    {
        // Blanks, a semicolon, both kinds of quote and an ampersand have to survive the way
        // through the label's rich text.
        const QByteArray address = "https://example.org/a b;c?q=\"quoted\"&x='y'";
        WizardWindow w("(<a href='https://example.org/section'>Section</a>)\n"
                       "q1=<a href=\"" +
                       QByteArray(address).replace("&", "&amp;").replace("\"", "&quot;") +
                       "\">Tips</a> on this question\n");
        QLabel *question = w.ui().questionLabel();
        QTest::mouseClick(question, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QCOMPARE(w.dialogs->opened, QStringList{QString::fromUtf8(address)});
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        // Keys go to whatever has the focus, so the text reaching the answer box proves that the
        // click on the link did not take the focus away.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        QCOMPARE(w.shownAnswer(), QStringLiteral("typed"));

        QTest::mouseClick(w.ui().sectionLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
        QCOMPARE(w.dialogs->opened.last(), QStringLiteral("https://example.org/section"));
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
    }
};

PELKO_TEST(OutsideWorldTest)
#include "OutsideWorldTest.moc"
