/*
 * Builds the main form over an edition folder written by the test and checks what shows at
 * start-up, after a caption change and on closing. The edition's files are written before
 * openWindow runs, because the form is constructed there and the expectations rest on what it
 * finds. Dialogs are scripted: answers are queued before the action, and the messages shown are
 * read back by kind afterwards. A slot ending in _data supplies the rows with which Qt Test runs
 * the slot of the same name, once per row.
 */
#include "common/MainFormProbe.h"
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// dialogs does not own its object; that went to the form with the constructor call, so use the
// pointer only while form is alive.
struct Window {
    ScriptedDialogs *dialogs;
    std::unique_ptr<TPelkoMainForm> form;
    MainFormProbe ui() const { return MainFormProbe(*form); }
};

Window openWindow(const TestEdition &edition)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move, which leaves the unique_ptr null.
    ScriptedDialogs *raw = dialogs.get();
    return {raw, std::make_unique<TPelkoMainForm>(edition.baseDir(), std::move(dialogs))};
}

} // namespace

class MainFormLifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    void captionAfterStartUp_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("caption");
        QTest::newRow("with app_name")
            << QByteArray("app_name=Letters\nproject_extension=abc\n") << "Letters - New Project";
        // The separator stays when the name is missing, so the caption begins with a blank: "" + "
        // - " + "New Project".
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
        QCOMPARE(w.form->windowTitle(), caption);
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(!w.form->terminationRequested());
        // The one question in vars.txt has no answer yet, so Build starts greyed out.
        QVERIFY(!w.ui().bbBuild()->isEnabled());
        QCOMPARE(MainFormProbe(*w.form).appDocDir(), edition.dataDir());
        // Both dialogs take their extension from project_extension: "abc" becomes ".abc" as the
        // default and "*.abc" in the filter, which names the pattern twice, once to read and once
        // to match.
        for (const TFileDialog &dialog : {w.ui().projectOpenDialog(), w.ui().projectSaveDialog()}) {
            QCOMPARE(dialog.DefaultExt, QStringLiteral(".abc"));
            QCOMPARE(dialog.Filter, QStringLiteral("Project Files (*.abc)|*.abc"));
        }
    }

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
        // Blanks count as no name only when nothing else is there. Here the two leading blanks
        // follow the one of the separator, giving three in a row, and the trailing one stays too.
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
        w.form->SetProjectNameInCaption(name);
        QCOMPARE(w.form->windowTitle(), caption);
    }

    void missingConfigurationReportsAndAsksToEnd()
    {
        TestEdition edition;
        edition.write(QStringLiteral("vars.txt"), "(Section)\nname=Your name?\n");
        Window w = openWindow(edition);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error),
                 QStringList{"Could not find configuration file. Please reinstall the program."});
        // The form is still constructed after the error and merely asks to be ended, which is why
        // its caption and filters can be examined below.
        QVERIFY(w.form->terminationRequested());
        QCOMPARE(w.form->windowTitle(), QStringLiteral(" - New Project"));
        // With no configuration the extension is empty, and the filter shrinks to "*." rather than
        // being left out.
        QCOMPARE(w.ui().projectOpenDialog().Filter, QStringLiteral("Project Files (*.)|*."));
    }

    void bannerLoadedWhenPresent()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        QImage banner(385, 89, QImage::Format_RGB32);
        banner.fill(Qt::darkCyan);
        // QImage::save does not create folders, so Images has to exist first. The path is joined
        // without a slash, which relies on dataDir() ending in one.
        QVERIFY(QDir().mkpath(edition.dataDir() + QStringLiteral("Images")));
        QVERIFY(banner.save(edition.dataDir() + QStringLiteral("Images/top_banner.png")));
        Window w = openWindow(edition);
        QCOMPARE(w.ui().TopImage()->pixmap().size(), QSize(385, 89));
    }

    void closeAsksOnlyWithUnsavedChanges_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        // The answer false would keep the window open if a question did come up, so this row fails
        // on an unwanted question in two ways.
        QTest::newRow("saved: no question") << false << false << true << 0;
        QTest::newRow("unsaved, Yes") << true << true << true << 1;
        QTest::newRow("unsaved, No") << true << false << false << 1;
    }

    void closeAsksOnlyWithUnsavedChanges()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        Window w = openWindow(edition);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        w.form->session().setUnsavedChanges(unsaved);
        // Queued for every row; with nothing unsaved it is simply left in the queue.
        w.dialogs->confirmAnswers.enqueue(answer);
        QCOMPARE(w.form->close(), closes);
        QCOMPARE(w.form->isVisible(), !closes);
        const QStringList asked = w.dialogs->texts(ScriptedDialogs::Kind::Confirmation);
        QCOMPARE(asked.size(), questions);
        // The list is empty in the saved row, and first() may not be called on an empty list.
        if (questions > 0)
            QCOMPARE(asked.first(),
                     QStringLiteral("You have unsaved changes. Do you want to close the application?"));
        // Refusing to close must not drop the mark, or the next attempt would close without
        // asking.
        if (!closes)
            QVERIFY(w.form->session().hasUnsavedChanges());
    }

    void fixedWindowWithControlsInPlace()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        edition.write(QStringLiteral("vars.txt"), "(About you)\nname=What is your name?\n");
        Window w = openWindow(edition);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QCOMPARE(w.form->size(), QSize(615, 545));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.form->minimumSize(), w.form->maximumSize());
        // geometry() is relative to the parent widget; mapping to the form gives window
        // coordinates however deeply a control is nested.
        const auto onWindow = [&w](const QWidget *control) {
            return QRect(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
        };
        // Texts that fit their places keep them.
        QCOMPARE(onWindow(w.ui().lbCaption()), QRect(15, 96, 578, 25));
        QCOMPARE(onWindow(w.ui().lbQuestion()), QRect(15, 128, 578, 90));
        QCOMPARE(w.ui().moAnswer()->geometry(), QRect(15, 221, 578, 204));
        QCOMPARE(w.ui().rectBanner()->geometry(), QRect(16, 440, 385, 89));
        // The right edge lines up with the answer box: 416 + 177 = 593 = 15 + 578.
        QCOMPARE(w.ui().Layout_Navi()->geometry(), QRect(416, 440, 177, 89));
        QVERIFY(!(w.form->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The program's icon.
        QVERIFY(!w.form->windowIcon().isNull());
        QVERIFY(!w.form->windowIcon().pixmap(32, 32).isNull());
    }
};

// The class has Q_OBJECT but lives in a .cpp file, so moc's output is included after it.
PELKO_TEST(MainFormLifecycleTest)
#include "MainFormLifecycleTest.moc"
