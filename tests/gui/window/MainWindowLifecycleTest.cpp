/*
 * Opens the main window on an edition folder that each test writes for itself, and checks its
 * caption, closing, About text, layout, remembered size and accessible role. The edition's files
 * are written before openWindow(), because the window reads its configuration while it is
 * constructed. ScriptedDialogs stands in for the real dialogs: a test queues the choices
 * beforehand and afterwards reads which texts were shown. WindowProbe gives access to the window's
 * controls and actions.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "common/WindowProbe.h"
#include "core/session/ProjectSession.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The form owns the dialogs; `dialogs` only points at them and is valid no longer than `form`
// lives. The window must therefore be kept while a test still reads the texts shown.
struct Window {
    ScriptedDialogs *dialogs;
    std::unique_ptr<MainWindow> form;
    WindowProbe ui() const { return WindowProbe(*form); }
};

Window openWindow(const TestEdition &edition)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move below, which leaves the unique_ptr empty.
    ScriptedDialogs *raw = dialogs.get();
    return {raw, std::make_unique<MainWindow>(edition.baseDir(), std::move(dialogs))};
}

} // namespace

class MainWindowLifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the function of the same name ending in _data first, then the test once for
    // each row.
    void captionAfterStartUp_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("caption");
        QTest::newRow("with app_name")
            << QByteArray("app_name=Letters\nproject_extension=abc\n") << "Letters - New Project";
        // Without app_name the separator stays, so the caption begins with a space.
        QTest::newRow("without app_name") << QByteArray("project_extension=abc\n") << " - New Project";
    }

    void captionAfterStartUp()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, caption);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), config);
        edition.write(QStringLiteral("vars.txt"), "(Section)\nname=Your name?\n");
        Window w = openWindow(edition);
        QCOMPARE(shownTitle(*w.form), caption);
        // A sound configuration starts without any dialog; compare
        // missingConfigurationReportsAndAsksToEnd(), where an error is shown at this point.
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(!w.form->terminationRequested());
        QVERIFY(!w.ui().buildButton()->isEnabled());
        QCOMPARE(w.form->dataFolder(), edition.dataDir());
        // Both panels take their extension from project_extension: "abc" becomes the default
        // extension ".abc" and the filter pattern "*.abc".
        for (const FileDialog &dialog : {w.form->projectOpenPanel(), w.form->projectSavePanel()}) {
            QCOMPARE(dialog.defaultExt, QStringLiteral(".abc"));
            QCOMPARE(dialog.filter, QStringLiteral("Project Files (*.abc)|*.abc"));
        }
    }

    // A name with nothing visible in it counts as no name. Any other name is shown untouched: the
    // two leading blanks of "  My plan.abc " follow the separator's own, which makes three after
    // the hyphen, and the trailing blank stays too.
    void captionRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << ""
                               << "Letters - New Project";
        QTest::newRow("blanks only") << "   "
                                     << "Letters - New Project";
        QTest::newRow("control characters only") << "\t\r\n"
                                                 << "Letters - New Project";
        QTest::newRow("padded name kept as given") << "  My plan.abc "
                                                   << "Letters -   My plan.abc ";
    }

    void captionRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        Window w = openWindow(edition);
        w.form->showProjectName(name);
        QCOMPARE(shownTitle(*w.form), caption);
    }

    void missingConfigurationReportsAndAsksToEnd()
    {
        TestEdition edition;
        // vars.txt is present, so the missing config.txt is the one thing left to report.
        edition.write(QStringLiteral("vars.txt"), "(Section)\nname=Your name?\n");
        Window w = openWindow(edition);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error),
                 QStringList{"Could not find configuration file. Please reinstall the program."});
        // The window only raises a flag and does not end the process, so the checks below can
        // still look at it.
        QVERIFY(w.form->terminationRequested());
        QCOMPARE(shownTitle(*w.form), QStringLiteral(" - New Project"));
        // With no project_extension read, the extension is empty and the pattern shrinks to "*.".
        QCOMPARE(w.form->projectOpenPanel().filter, QStringLiteral("Project Files (*.)|*."));
    }

    void bannerLoadedWhenPresent()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        // Drawn here so that the test needs no image file of its own; the size lets the pixmap be
        // recognised below.
        QImage banner(385, 89, QImage::Format_RGB32);
        banner.fill(Qt::darkCyan);
        // QImage::save() does not create folders, so Images has to exist first.
        QVERIFY(QDir().mkpath(edition.dataDir() + QStringLiteral("Images")));
        QVERIFY(banner.save(edition.dataDir() + QStringLiteral("Images/top_banner.png")));
        Window w = openWindow(edition);
        QCOMPARE(w.ui().bannerImage()->pixmap().size(), QSize(385, 89));
    }

    // Closing the window, Close (Ctrl+W) and Quit (Ctrl+Q) ask alike about unsaved answers.
    void closeAsksOnlyWithUnsavedChanges_data()
    {
        // `answer` stands for the choice in the dialog: true is Don't Save, false is Cancel. It
        // has no effect in the saved rows, where no question comes up. Three ways of closing with
        // three rows each make nine cases.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        for (const char *way : {"window", "Ctrl+W", "Ctrl+Q"}) {
            QTest::addRow("%s, saved: no question", way) << way << false << false << true << 0;
            QTest::addRow("%s, unsaved, Don't Save", way) << way << true << true << true << 1;
            QTest::addRow("%s, unsaved, Cancel", way) << way << true << false << false << 1;
        }
    }

    void closeAsksOnlyWithUnsavedChanges()
    {
        QFETCH(QString, way);
        QFETCH(bool, unsaved);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        edition.write(QStringLiteral("vars.txt"), "(Section)\nname=Your name?\n");
        Window w = openWindow(edition);
        w.form->show();
        w.form->activateWindow();
        // Shortcuts are matched in the active window, so a key sent before this could go
        // unnoticed.
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        if (unsaved)
            QTest::keyClicks(w.ui().answerBox(), QStringLiteral("Ada"));
        QCOMPARE(w.form->session().hasUnsavedChanges(), unsaved);
        // Queued before closing, because the question is asked and answered while the close is
        // still under way. In the saved rows the choice stays in the queue unused.
        w.dialogs->unsavedChoices.enqueue(answer ? Dialogs::UnsavedChoice::DontSave
                                                 : Dialogs::UnsavedChoice::Cancel);
        if (way == u"window") {
            // close() returns false when the window turns the request down, as it must after
            // Cancel.
            QCOMPARE(w.form->close(), closes);
        } else {
            const QKeySequence key(way);
            // The key may belong to either action, as both are expected to close the window.
            // key[0] is the first, and here the only, key combination of the sequence.
            QVERIFY(w.ui().closeAction()->shortcuts().contains(key) ||
                    w.ui().quitAction()->shortcuts().contains(key));
            QTest::keyClick(w.ui().answerBox(), key[0].key(), key[0].keyboardModifiers());
        }
        QCOMPARE(w.form->isVisible(), !closes);
        // The count matters as well as the text: it would be 2 if one close asked twice.
        const QStringList asked = w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges);
        QCOMPARE(asked.size(), questions);
        if (questions > 0)
            QCOMPARE(asked.first(),
                     QStringLiteral("Do you want to save the changes to your answers before closing?"));
        // Cancel must leave the typed answer in place and still unsaved.
        if (!closes)
            QVERIFY(w.form->session().hasUnsavedChanges());
    }

    // The window's every command is in the tool bar's context menu, About among them: it names the
    // program, the edition and where the edition's files are.
    void aboutNamesTheProgramAndTheEdition()
    {
        TestEdition edition;
        // The ampersand shows that the name is escaped for the rich text of the dialog: it must
        // arrive as "&amp;".
        edition.write(QStringLiteral("config.txt"), "app_name=Letters & Co\n");
        edition.write(QStringLiteral("vars.txt"), "(Section)\nname=Your name?\n");
        Window w = openWindow(edition);
        const WindowProbe ui = w.ui();
        QCOMPARE(ui.toolBar()->contextMenuPolicy(), Qt::ActionsContextMenu);
        // Comparing whole lists checks the order too, so a command added to the tool bar has to be
        // added here. The parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(ui.toolBar()->actions(),
                 (QList<QAction *>{ui.newProjectAction(), ui.openProjectAction(), ui.saveProjectAction(),
                                   ui.buildAction(), ui.aboutAction(), ui.closeAction(), ui.quitAction()}));
        ui.aboutAction()->trigger();
        const QStringList shown = w.dialogs->texts(ScriptedDialogs::Kind::About);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("About Pelko\n")), qPrintable(shown.first()));
        // Native separators, since the folder is expected with backslashes on Windows.
        for (const QString &said : {QStringLiteral("<b>Pelko</b>"), QStringLiteral("Letters &amp; Co"),
                                    QDir::toNativeSeparators(edition.dataDir())})
            QVERIFY2(shown.first().contains(said), qPrintable(shown.first()));
    }

    void opensAtItsSizeWithControlsInPlace()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        edition.write(QStringLiteral("vars.txt"), "(About you)\nname=What is your name?\n");
        Window w = openWindow(edition);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QCOMPARE(w.form->size(), QSize(615, 545));
        // mapTo() gives a place relative to the window however deeply the control is nested;
        // geometry() would be relative to its parent only.
        const auto onWindow = [&w](const QWidget *control) {
            return QRect(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
        };
        // Texts that fit their places keep them.
        QCOMPARE(onWindow(w.ui().sectionLabel()), QRect(15, 96, 578, 25));
        QCOMPARE(onWindow(w.ui().questionLabel()), QRect(15, 128, 578, 90));
        QCOMPARE(onWindow(w.ui().answerBox()), QRect(15, 221, 578, 204));
        QCOMPARE(onWindow(w.ui().bannerFrame()), QRect(16, 440, 385, 89));
        // Shares its right edge with the labels and the answer box: 416 + 177 = 15 + 578 = 593.
        QCOMPARE(onWindow(w.ui().questionNavigation()), QRect(416, 440, 177, 89));
        // Open, its recent-projects drop-down (24 wide), Save, then Build.
        QCOMPARE(onWindow(w.ui().buildButton()), QRect(280, 0, 78, 81));
        // The window can be resized and maximised.
        QVERIFY(w.form->minimumSize().width() < w.form->maximumSize().width());
        QVERIFY(w.form->windowFlags() & Qt::WindowMaximizeButtonHint);
        // The program's icon.
        QVERIFY(!w.form->windowIcon().isNull());
        // An icon whose image cannot be loaded may still not be null, so one is rendered as well.
        QVERIFY(!w.form->windowIcon().pixmap(32, 32).isNull());
    }

    // The question text and the answer box take the room a resized window gives, and every
    // control stays inside the window down to its smallest size.
    void resizedWindowGivesTheRoomToTheQuestionPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large") << QSize(1200, 900);
        QTest::newRow("smallest") << QSize(0, 0);
    }

    void resizedWindowGivesTheRoomToTheQuestionPage()
    {
        QFETCH(QSize, size);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        edition.write(QStringLiteral("vars.txt"), "(About you)\nname=What is your name?\n");
        Window w = openWindow(edition);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QSize before = w.ui().answerBox()->size();
        // expandedTo() takes the larger width and height: QSize(0, 0) becomes the smallest size,
        // while 1200 by 900 stays unless the window needs more.
        w.form->resize(size.expandedTo(w.form->minimumSizeHint()));
        QTRY_COMPARE(w.form->size(), size.expandedTo(w.form->minimumSizeHint()));
        // The layout may follow the resize later; reading the places before the box has changed
        // could measure the old layout.
        QTRY_VERIFY(w.ui().answerBox()->size() != before);
        const QRect window = w.form->rect();
        const QList<QWidget *> controls{w.ui().answerBox(),   w.ui().sectionLabel(),
                                        w.ui().nextButton(),  w.ui().previousButton(),
                                        w.ui().progressBar(), w.ui().tutorialsButton()};
        for (QWidget *control : controls) {
            const QRect place(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
            QVERIFY2(window.contains(place), qPrintable(control->objectName()));
        }
        // At the default size Next starts at x = 514 in a window 615 wide, 101 from the right
        // edge. At 1200 wide it must therefore start at 1099.
        if (size.width() > 615) {
            // Next keeps to the right edge and the answer box fills the width.
            QCOMPARE(w.form->width() - w.ui().nextButton()->mapTo(w.form.get(), QPoint(0, 0)).x(), 615 - 514);
            // 578 by 204 is the box at the default window size, as checked in
            // opensAtItsSizeWithControlsInPlace().
            QVERIFY(w.ui().answerBox()->width() > 578);
            QVERIFY(w.ui().answerBox()->height() > 204);
        } else {
            QVERIFY(w.ui().answerBox()->height() >= 40);
        }
    }

    // The window opens again where and as large as it was closed.
    void remembersItsSize()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        edition.write(QStringLiteral("vars.txt"), "(About you)\nname=What is your name?\n");
        {
            // The block destroys the first window before the second is made, so the size can only
            // come from what was stored.
            Window w = openWindow(edition);
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            w.form->resize(700, 600);
            QTRY_COMPARE(w.form->size(), QSize(700, 600));
            QVERIFY(w.form->close());
        }
        Window again = openWindow(edition);
        // Checked without show(): the size is already restored when the constructor returns.
        QCOMPARE(again.form->size(), QSize(700, 600));
        // Left as the other tests expect it: a window of the default size.
        again.form->resize(615, 545);
        // Closing stores the default size again, just as closing the first window stored 700 by
        // 600.
        QVERIFY(again.form->close());
    }

    // A screen reader meets the window as a window, named by its caption.
    void accessibleAsAWindow()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        Window w = openWindow(edition);
        // Qt keeps this interface in its own cache, so the test must not delete it.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w.form.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Window);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
PELKO_TEST(MainWindowLifecycleTest)
#include "MainWindowLifecycleTest.moc"
