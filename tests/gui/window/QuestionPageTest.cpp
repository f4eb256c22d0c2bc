/*
 * Drives the wizard window through its question page with typing, clicks and focus changes, then
 * compares what the page shows with what the session holds. Each test builds its own WizardWindow
 * from vars text given in the test or its data rows, so no window or session is shared between
 * tests. Dialogs are scripted: a path is queued before the click that asks for it, and the texts
 * shown are read back afterwards. The mark's opacity is polled with a timeout wherever it has to
 * change.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/session/ProjectFile.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/WidgetOpacity.h"

#include <QTemporaryDir>

// QTest runs each private slot as a test and calls the slot of the same name ending in _data first
// for its rows, so a renamed test must take its _data slot along.
class QuestionPageTest : public QObject
{
    Q_OBJECT

private slots:
    void firstQuestionShownAtStartUp()
    {
        // The line before the heading, the blanks inside the parentheses and around the equals
        // sign, and the trailing space must all go, while the markup in the caption and the
        // question stays as written.
        WizardWindow w("Intro text\n(  About <b>you</b> )\n"
                       "firstname = What is your <i>first</i> name? \n");
        QVERIFY(w.dialogs->shown.isEmpty());
        QCOMPARE(w.shownCaption(), QStringLiteral("About <b>you</b>"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("What is your <i>first</i> name?"));
        QCOMPARE(w.form->session().currentVar(), QStringLiteral("firstname"));
        QCOMPARE(w.shownAnswer(), QString());
        QVERIFY(!w.ui().previousButton()->isEnabled());
        // Next is enabled although this is the only question, because it is also what records the
        // answer.
        QVERIFY(w.ui().nextButton()->isEnabled());
        QVERIFY(!w.ui().buildButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        // Filling the page at start must not count as an edit, or an untouched window would ask
        // about saving when closed.
        QVERIFY(!w.form->session().hasUnsavedChanges());
    }

    void unusableVariablesFileLeavesTheWizardInert_data()
    {
        QTest::addColumn<QByteArray>("vars");
        QTest::newRow("missing file") << QByteArray();
        // a and b stand before any heading and so belong to no section, and the one section there
        // is has no question.
        QTest::newRow("questions only before the first heading") << QByteArray("a=1\nb=2\n(Empty)\n");
        QTest::newRow("only comments") << QByteArray("# nothing\n; here\n");
    }

    void unusableVariablesFileLeavesTheWizardInert()
    {
        QFETCH(QByteArray, vars);
        WizardWindow w(vars);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error),
                 QStringList{"Could not open this presentation file. Please choose another file."});
        // No question: the page says what is wrong instead (QuestionPageLayoutTest).
        QCOMPARE(w.shownCaption(), QStringLiteral("No questions to show"));
        for (QWidget *control :
             QList<QWidget *>{w.ui().nextButton(), w.ui().previousButton(), w.ui().buildButton(),
                              w.ui().questionJumpStrip(), w.ui().answerBox(), w.ui().newProjectButton(),
                              w.ui().openProjectButton(), w.ui().saveProjectButton()})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }

    void answerTrimmedWithInnerLineBreaksKept()
    {
        WizardWindow w("(S)\nplan=Your plan?\nnext=Then?\n");
        // Only the outer blanks are trimmed: the two spaces before "First" go, the two before
        // "Second" stay because they follow an inner line break.
        w.type("  \n\n  First line\n  Second line \n \n");
        w.next();
        // The record holds the line break as a backslash and an n, which keeps the answer on one
        // line; the box gets a real break back.
        QCOMPARE(w.recorded("plan"), QStringLiteral("First line\\n  Second line"));
        w.previous();
        QCOMPARE(w.shownAnswer(), QStringLiteral("First line\n  Second line"));
    }

    void recordedAnswerWithCarriageReturnsShowsAsLines()
    {
        WizardWindow w("(S)\nplan=Your plan?\n");
        NameValueList answers;
        // PLAN has to reach the question named plan, so names match whatever their case. The pair
        // \r\n must become one line break, not two, and a lone \r becomes one as well.
        answers.setValue("PLAN", "one\\r\\ntwo\\rthree");
        // Replacing the answers must refresh the question already on the page; no move is made
        // here.
        w.form->session().setAnswers(answers);
        QCOMPARE(w.shownAnswer(), QStringLiteral("one\ntwo\nthree"));
    }

    void clearedAnswerKeptOnPrevious()
    {
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        w.answerAndNext("alpha");
        w.type("beta");
        w.previous();
        QCOMPARE(w.recorded("b"), QStringLiteral("beta"));
        w.next();
        QCOMPARE(w.shownAnswer(), QStringLiteral("beta"));
        w.clearAnswer();
        // Leaving with an empty box does not erase the answer: "beta" stays recorded and is shown
        // again on return.
        w.previous();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.recorded("b"), QStringLiteral("beta"));
        w.next();
        QCOMPARE(w.shownAnswer(), QStringLiteral("beta"));
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    void sameVariableTwiceSharesOneAnswer()
    {
        WizardWindow w("(S)\nname=Your name?\n(T)\nNAME=Your name again?\n");
        w.answerAndNext("Ada");
        QCOMPARE(w.shownAnswer(), QStringLiteral("Ada"));
        // The two names differ only in case, so they share one entry, and the second question
        // shows "Ada" before anything is typed there.
        QCOMPARE(w.form->session().answers().count(), 1);
    }

    void refusedAnswerStaysWithMarkAndMessage_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("said"); // under the answer box
        // Month 12 and day 31 are in the order asked for; the dashes are what gets it refused. The
        // variable's name alone selects the check, as the line carries no other sign of it.
        QTest::newRow("date, default message") << QByteArray("datestart=When?") << "12-31-1980"
                                               << QStringList{"Please enter a valid date as mm/dd/yyyy."}
                                               << "Please enter a valid date as mm/dd/yyyy.";
        QTest::newRow("number, default message")
            << QByteArray("numberofkids=How many?") << "1,000" << QStringList{"Please enter a valid number."}
            << "Please enter a valid number.";
        // A sign is refused as well as a thousands separator, and the text after the three bars
        // replaces the default message.
        QTest::newRow("number, own message")
            << QByteArray("numberofkids=How many?|||Digits only, please.") << "+3"
            << QStringList{"Digits only, please."} << "Digits only, please.";
        // Blanks and a line break trim down to nothing, so this counts as an empty answer.
        QTest::newRow("plain with own message left empty")
            << QByteArray("name=Who?|||Please tell us your name.") << "  \n "
            << QStringList{"Please tell us your name."} << "Please tell us your name.";
        QTest::newRow("plain without message: no box, said in the window")
            << QByteArray("name=Who?") << "" << QStringList{} << "This question needs an answer.";
    }

    void refusedAnswerStaysWithMarkAndMessage()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, said);
        // The second question gives Next somewhere to go, so staying on number 1 can only mean a
        // refusal.
        WizardWindow w("(S)\n" + line + "\nlast=Last?\n");
        w.type(typed);
        w.next();
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information), messages);
        QCOMPARE(w.shownNumber(), 1);
        QVERIFY(w.form->session().answers().isEmpty());
        QVERIFY(w.ui().missingAnswerMark()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 1.0, 5000);
        QVERIFY(w.ui().answerStatus()->isVisible());
        QCOMPARE(w.ui().answerStatus()->text(), said);

        // The mark goes when the user comes back to the box; the words stay until an answer is
        // taken.
        w.ui().nextButton()->setFocus(Qt::TabFocusReason);
        // The focus has to be elsewhere first, since Qt sends no focus event to a widget that
        // already has it.
        w.ui().answerBox()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 0.0, 5000);
        QCOMPARE(w.ui().answerStatus()->text(), said);
    }

    // The last answer taken, the mark and the words of a refusal go, and the page says that
    // every question is answered and points at Build; the next question shown takes that away.
    void lastAnswerClearsTheMarkAndSaysAllIsAnswered()
    {
        WizardWindow w("(S)\nname=Who?\nnumberofkids=How many?\n");
        w.answerAndNext(QStringLiteral("Ada"));
        w.type(QStringLiteral("two"));
        w.next();
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 1.0, 5000);
        w.clearAnswer();
        w.type(QStringLiteral("2"));
        w.next();
        // There is no third question, so an accepted answer leaves the page on number 2, just as a
        // refused one would; the mark and the note tell the two apart.
        QCOMPARE(w.shownNumber(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 0.0, 5000);
        QCOMPARE(w.ui().answerStatus()->text(),
                 QStringLiteral("Every question has an answer. Build (%1) makes a document from them.")
                     .arg(QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText)));
        QVERIFY(w.ui().answerStatus()->isVisible());
        // The note takes its room from the answer box, inside the page.
        const QRect status(w.ui().answerStatus()->mapTo(w.ui().questionPage(), QPoint(0, 0)),
                           w.ui().answerStatus()->size());
        QVERIFY(w.ui().questionPage()->rect().contains(status));
        QVERIFY(w.ui().answerBox()->geometry().bottom() < status.top());
        w.previous();
        QVERIFY(!w.ui().answerStatus()->isVisible());
    }

    // The note under an answer shown in part counts its characters as typed: a line break is one.
    void longAnswerNoteCountsItsCharacters()
    {
        QTemporaryDir dir;
        QString answer;
        // Each round adds 41 characters, so the loop ends after 26,830 rounds at 1,100,030, and
        // chopping the last break leaves 1,100,029. Escaped, each of the 26,829 breaks left takes
        // two characters, 1,126,858 in all, so a note that counted the escaped text would fail.
        while (answer.size() < 1'100'000)
            answer += QStringLiteral("Forty-two characters and one line break.\n");
        answer.chop(1);
        NameValueList answers;
        answers.setValue(QStringLiteral("notes"), escapeAnswer(answer));
        const QString project = dir.filePath(QStringLiteral("long.abc"));
        writeProjectFile(project, answers);
        WizardWindow w("(S)\nnotes=Notes?\n");
        w.dialogs->openPaths.enqueue(project);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        // The box turning read-only is the sign that the project is loaded and its answer shown in
        // part.
        QTRY_VERIFY(w.ui().answerBox()->isReadOnly());
        const QLabel *note = w.ui().answerPartNote()->findChild<QLabel *>();
        QVERIFY(note);
        QVERIFY2(note->text().contains(QLocale().toString(qsizetype(answer.size()))),
                 qPrintable(note->text()));
    }

    // Previous records silently; an edit the check refuses is kept for the question, shown again
    // with the mark when the user comes back, until an accepted answer replaces it.
    void refusedEditSurvivesGoingBack()
    {
        WizardWindow w("(S)\nname=Who?\nnumberofkids=How many?\nlast=Last?\n");
        w.answerAndNext("Ada");
        w.answerAndNext("2");
        w.previous();
        QCOMPARE(w.shownAnswer(), QStringLiteral("2"));
        w.clearAnswer();
        w.type("two or three");
        w.previous();
        QCOMPARE(w.shownNumber(), 1);
        QVERIFY(w.dialogs->shown.isEmpty());
        // The refused text is held apart from the record, which still has the last accepted
        // answer.
        QCOMPARE(w.recorded(QStringLiteral("numberofkids")), QStringLiteral("2"));

        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QCOMPARE(w.shownAnswer(), QStringLiteral("two or three"));
        QVERIFY(w.ui().missingAnswerMark()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 1.0, 5000);

        // Mended and accepted, the answer is what the question shows from then on.
        w.answerAndNext("3");
        QCOMPARE(w.recorded(QStringLiteral("numberofkids")), QStringLiteral("3"));
        w.previous();
        QCOMPARE(w.shownAnswer(), QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 0.0, 5000);
    }

    void markStaysWhenFocusReturnsWithTheWindowButNotOnTheNextQuestion()
    {
        WizardWindow w("(S)\nname=Who?\nlast=Last?\n");
        w.next();
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 1.0, 5000);
        // This is the reason Qt gives when the whole window becomes active again. Unlike the Tab
        // focus in refusedAnswerStaysWithMarkAndMessage, it must leave the mark alone.
        QFocusEvent windowBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.ui().answerBox(), &windowBack);
        // A fade would need time to show; without the wait the next check could pass before the
        // opacity had begun to change.
        QTest::qWait(300);
        QCOMPARE(widgetOpacity(w.ui().missingAnswerMark()), 1.0);
        w.type("Ada");
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(w.ui().missingAnswerMark()), 0.0, 5000);
    }

    void nothingRecordedWhileTheBuildPanelIsOpen()
    {
        WizardWindow w("(S)\nnumberofx=How many?\n", [](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Letter.txt"), "[numberofx]");
        });
        w.type("many");
        w.ui().buildPanel()->popIn(false);
        // With the panel open, the click must neither record "many", nor complain about it, nor
        // start a build.
        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        QVERIFY(w.form->session().answers().isEmpty());
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(!w.ui().isBuilding());
        w.ui().buildPanel()->popOut(false);
        // The same text is refused aloud once the panel is closed, so it was still in the box and
        // only the open panel kept the check quiet.
        w.next();
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 QStringList{"Please enter a valid number."});
    }

    void showingAQuestionIsNoUserEdit()
    {
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        w.answerAndNext("alpha");
        QVERIFY(w.form->session().hasUnsavedChanges());
        w.dialogs->savePaths.enqueue(w.edition.baseDir() + QStringLiteral("/saved.abc"));
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        // Saving resets the flag, so that any later change to it comes from the moves below.
        QVERIFY(!w.form->session().hasUnsavedChanges());
        w.previous(); // fills the box with "alpha"
        QCOMPARE(w.shownAnswer(), QStringLiteral("alpha"));
        w.next(); // clears it
        QVERIFY(!w.form->session().hasUnsavedChanges());
        // One typed character counts as unsaved at once, before Next or Previous records it.
        w.type("x");
        QVERIFY(w.form->session().hasUnsavedChanges());
    }
};

// The class is defined in a source file, so the moc output included below must come after it.
PELKO_TEST(QuestionPageTest)
#include "QuestionPageTest.moc"
