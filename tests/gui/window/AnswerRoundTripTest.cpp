/*
 * Types answers into a real wizard window and follows them through the answer box, a project file
 * and a built text document, expecting the same characters back each time. Date answers are tried
 * at two points: when typed, and when loaded from a project file written by hand. The scripted
 * dialogs take their replies from queues, so a test queues a path or an answer before the click
 * that opens the dialog. The texts they showed accumulate for the life of the window, which is why
 * later checks count on from earlier ones.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "core/base/StringFns.h"
#include "gui/controls/WidgetOpacity.h"

#include <QListWidget>
#include <QTemporaryDir>

namespace {

const QString DateMessage = QStringLiteral("Please enter a valid date as mm/dd/yyyy.");

// Builds the edition's one TXT template from the build panel into `path`.
void buildText(const WizardWindow &w, const QString &path)
{
    // The save path must be queued before the build is started, because the build asks for it. The
    // click returns while the build still runs, so the helper waits for isBuilding() to end before
    // it presses Finish and the caller reads the file.
    QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
    QVERIFY(w.ui().buildPanel()->isVisible());
    w.ui().templateList()->setCurrentRow(0);
    w.dialogs->savePaths.enqueue(path);
    QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);
    QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
}

} // namespace

// What the user types comes back exactly: in the answer box, from a saved project and in a built
// document; and a date answer names a real day.
class AnswerRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void typedBackslashesComeBackExactly_data()
    {
        // "\n" in `typed` is a press of Return.
        QTest::addColumn<QString>("typed");
        // These are the two characters backslash and n, as in a Windows path. Code that took them
        // for an escape would give back "C:", a line break and "ew folder".
        QTest::newRow("folder with \\n") << "C:\\new folder";
        QTest::newRow("folder with \\r") << "D:\\reports\\2026";
        QTest::newRow("network path") << "\\\\server\\new";
        // Here a real line break follows a typed backslash, so the two must not merge into one
        // escape when stored.
        QTest::newRow("backslash ending a line") << "first\\\nsecond";
        QTest::newRow("escapes typed out") << "a\\r\\n b \\\\n";
    }

    void typedBackslashesComeBackExactly()
    {
        QFETCH(QString, typed);
        QTemporaryDir out;
        // The angle brackets in the template mark where the answer starts and ends, so a lost or
        // added character at either end shows.
        WizardWindow w("(S)\npath=Which folder?\nnext=Then?\n", [](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Note.txt"), "<[path]>\n");
        });
        w.type(typed);
        w.next();
        w.answerAndNext(QStringLiteral("done"));

        // The answer box.
        w.previous();
        QCOMPARE(w.shownAnswer(), typed);

        // A saved project, opened again after a new one.
        const QString project = out.filePath(QStringLiteral("p.abc"));
        w.dialogs->savePaths.enqueue(project);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(project));
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        // The new project has emptied the box, so the text found after reopening can come only
        // from the file.
        QCOMPARE(w.shownAnswer(), QString());
        w.dialogs->openPaths.enqueue(project);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.shownAnswer(), typed);
        QVERIFY(w.ui().buildButton()->isEnabled());

        // A built document.
        const QString document = out.filePath(QStringLiteral("note.txt"));
        buildText(w, document);
        QCOMPARE(getFileToString(document), u'<' + typed + QStringLiteral(">\n"));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());
    }

    void dateAnswersMustNameARealDay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Refusal needs a calendar, not just a pattern: 2/29 passes in 2024 and fails in 2023, and
        // 4/31 has the right shape but no such day.
        QTest::newRow("12/31/2026") << "12/31/2026" << true;
        QTest::newRow("leap day 2/29/2024") << "2/29/2024" << true;
        QTest::newRow("two-digit year 1/2/26") << "1/2/26" << true;
        QTest::newRow("month 13, day 45") << "13/45/2026" << false;
        QTest::newRow("February 30") << "2/30/2024" << false;
        QTest::newRow("February 29, 2023") << "2/29/2023" << false;
        QTest::newRow("April 31") << "4/31/2026" << false;
        QTest::newRow("day 0") << "5/0/2026" << false;
        QTest::newRow("month 0") << "0/5/2026" << false;
        QTest::newRow("not a date at all") << "next week" << false;
    }

    void dateAnswersMustNameARealDay()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        WizardWindow w("(S)\ndatestart=When?\nnext=Then?\n");
        w.type(typed);
        w.next();
        // A refused answer leaves question 1 showing and records nothing. An accepted one is
        // recorded as typed: "1/2/26" keeps its two-digit year.
        QCOMPARE(w.shownNumber(), accepted ? 2 : 1);
        QCOMPARE(w.recorded("datestart"), accepted ? typed : QString());
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 accepted ? QStringList() : QStringList{DateMessage});
    }

    void projectWithAnImpossibleDateStillLoads()
    {
        QTemporaryDir out;
        const QString project = out.filePath(QStringLiteral("old.abc"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written straight to the file, because the window would refuse 2/30/2024 as a typed
        // answer.
        file.write("datestart=2/30/2024\nnext=x\n");
        file.close();
        WizardWindow w("(S)\ndatestart=When?\nnext=Then?\n");
        w.dialogs->openPaths.enqueue(project);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        // Loading keeps the impossible date and shows no error, and Build is on, so the user can
        // still reach the answers of such a project.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());
        QCOMPARE(w.shownAnswer(), QStringLiteral("2/30/2024"));
        QVERIFY(w.ui().buildButton()->isEnabled());
        // Moving on asks for a real day, as for a typed answer.
        w.next();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information), QStringList{DateMessage});
    }

    // Loaded answers the checks refuse are marked where their question shows; Build names them
    // and offers to go to the first, or builds anyway.
    void refusedLoadedAnswersAreMarkedAndNamedAtBuild()
    {
        QTemporaryDir out;
        const QString project = out.filePath(QStringLiteral("old.abc"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "Ada" passes, while 31/4/2026 has 31 in the month's place and 1,5 uses a comma; these
        // two are the answers to be named later.
        file.write("name=Ada\ndatestart=31/4/2026\nnumberofrate=1,5\n");
        file.close();
        WizardWindow w("(S)\nname=Who?\ndatestart=When?\nnumberofrate=Rate?\n");
        w.dialogs->openPaths.enqueue(project);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        QCOMPARE(w.shownNumber(), 1);
        // The mark may be hidden or merely faded out; either counts as not marked, and a fade
        // takes time.
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().missingAnswerMark()->isVisible() ||
                                     widgetOpacity(w.ui().missingAnswerMark()) == 0.0,
                                 5000);
        QVERIFY(w.ui().buildButton()->isEnabled());

        // True accepts the offer to go to the first refused answer, so the window moves to
        // question 2 and the build panel stays shut.
        w.dialogs->confirmAnswers.enqueue(true);
        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        const QStringList asked = w.dialogs->texts(ScriptedDialogs::Kind::Confirmation);
        QCOMPARE(asked.size(), 1);
        // The list numbers answers by their question, so it starts at 2: question 1 was accepted.
        QVERIFY2(
            asked.at(0).contains(QStringLiteral("\n\n2. datestart: 31/4/2026\n3. numberofrate: 1,5\n\n")),
            qPrintable(asked.at(0)));
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(w.shownNumber(), 2);
        QCOMPARE(w.shownAnswer(), QStringLiteral("31/4/2026"));
        QVERIFY(w.ui().missingAnswerMark()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 1.0, 5000);

        // No: the build goes ahead with the answers as they are (from a question whose answer
        // the box takes).
        w.previous();
        // False declines the offer, and this time the panel opens with both answers still refused.
        w.dialogs->confirmAnswers.enqueue(false);
        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).size(), 2);
        QVERIFY(w.ui().buildPanel()->isVisible());
    }
};

PELKO_TEST(AnswerRoundTripTest)
#include "AnswerRoundTripTest.moc"
