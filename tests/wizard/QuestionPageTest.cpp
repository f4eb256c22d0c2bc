/*
 * Checks how a question page takes, refuses, stores and shows answers. Each test opens a real
 * window over a small variables file, types and clicks through WizardWindow, and reads the result
 * from the box, the recorded answers and the scripted dialogs. MainFormProbe reaches the state a
 * user cannot see, such as the answers list and the unsaved-changes flag. Leaving a page records
 * its answer, and coming back fills the box from the record, so many tests go forward and back to
 * see both directions.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "controls/ControlHelper.h"
#include "controls/FloatProgressBar.h"
#include "controls/WidgetOpacity.h"

class QuestionPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The text before the first heading is skipped, and spaces around heading, variable name and
    // question are dropped, while markup inside them is kept as written.
    void firstQuestionShownAtStartUp()
    {
        WizardWindow w("Intro text\n(  About <b>you</b> )\n"
                       "firstname = What is your <i>first</i> name? \n");
        QVERIFY(w.dialogs->shown.isEmpty());
        QCOMPARE(w.shownCaption(), QStringLiteral("About <b>you</b>"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("What is your <i>first</i> name?"));
        QCOMPARE(MainFormProbe::currentVar(*w.form), QStringLiteral("firstname"));
        QCOMPARE(w.shownAnswer(), QString());
        QVERIFY(!w.form->bbPrevious->isEnabled());
        QVERIFY(w.form->bbNext->isEnabled());
        // Nothing is answered yet, so building is not offered.
        QVERIFY(!w.form->bbBuild->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.form->moAnswer);
        QVERIFY(!MainFormProbe::unsavedChanges(*w.form));
    }

    void unusableVariablesFileLeavesTheWizardInert_data()
    {
        QTest::addColumn<QByteArray>("vars");
        // A null array makes WizardWindow write no vars.txt at all, unlike an empty one, which
        // would create an empty file.
        QTest::newRow("missing file") << QByteArray();
        // Questions count only under a heading. The two here come before it and the heading has
        // none, so no question is left.
        QTest::newRow("questions only before the first heading") << QByteArray("a=1\nb=2\n(Empty)\n");
        QTest::newRow("only comments") << QByteArray("# nothing\n; here\n");
    }

    void unusableVariablesFileLeavesTheWizardInert()
    {
        QFETCH(QByteArray, vars);
        WizardWindow w(vars);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error),
                 QStringList{"Could not open this presentation file. Please choose another file."});
        QCOMPARE(w.shownQuestion(), QString());
        // Checked one by one with the object name as message, so that a failure tells which
        // control stayed enabled.
        for (QWidget *control : QList<QWidget *>{
                 w.form->bbNext, w.form->bbPrevious, w.form->bbBuild, w.form->QuestionJumpLayout,
                 w.form->moAnswer, w.form->bbNewProject, w.form->bbLoadProject, w.form->bbSaveProject})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }

    void answerTrimmedWithInnerLineBreaksKept()
    {
        WizardWindow w("(S)\nplan=Your plan?\nnext=Then?\n");
        // Blank lines and spaces around the whole text go, including the indent of the first line.
        // The break between the lines and the indent of the second line stay.
        w.type("  \n\n  First line\n  Second line \n \n");
        w.next();
        // The break is recorded as two characters, a backslash and an n, which keeps the answer on
        // one line.
        QCOMPARE(w.recorded("plan"), QStringLiteral("First line\\n  Second line"));
        w.previous();
        QCOMPARE(w.shownAnswer(), QStringLiteral("First line\n  Second line"));
    }

    void typedBackslashNComesBackAsLineBreak()
    {
        // The answers list escapes line breaks but not the backslash, so this is the one text
        // that does not survive recording unchanged.
        WizardWindow w("(S)\npath=Which folder?\nnext=Then?\n");
        w.type("C:\\new\\r2");
        w.next();
        QCOMPARE(w.recorded("path"), QStringLiteral("C:\\new\\r2"));
        w.previous();
        // On the way back both \n and \r are read as line breaks, so C:\new\r2 appears as three
        // lines: "C:", "ew" and "2".
        QCOMPARE(w.shownAnswer(), QStringLiteral("C:\new\n2"));
    }

    void recordedAnswerWithCarriageReturnsShowsAsLines()
    {
        WizardWindow w("(S)\nplan=Your plan?\n");
        // Puts the value straight into the answers list, as typing could not produce these escapes
        // on purpose. The name is in capitals although the question says plan, so the lookup must
        // ignore case.
        MainFormProbe::answers(*w.form)->setValue("PLAN", "one\\r\\ntwo\\rthree");
        MainFormProbe::loadCurrentQuestion(*w.form);
        // The pair \r\n makes one line break, not two, and a lone \r makes one as well.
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
        // Going back with an empty box neither erases the recorded answer nor complains, unlike
        // Next, which refuses an empty answer.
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
        // The second question is filled in on arrival, since name and NAME lead to the same
        // record.
        QCOMPARE(w.shownAnswer(), QStringLiteral("Ada"));
        QCOMPARE(MainFormProbe::answers(*w.form)->count(), 1);
    }

    void refusedAnswerStaysWithMarkAndMessage_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("date, default message") << QByteArray("datestart=When?") << "12-31-1980"
                                               << QStringList{"Please enter a valid date as mm/dd/yyyy."};
        // The check takes no thousands separator, so 1,000 is refused instead of being read as 1
        // or 1000.
        QTest::newRow("number, default message")
            << QByteArray("numberofkids=How many?") << "1,000" << QStringList{"Please enter a valid number."};
        QTest::newRow("number, own message") << QByteArray("numberofkids=How many?|||Digits only, please.")
                                             << "+3" << QStringList{"Digits only, please."};
        // Spaces and line breaks alone are trimmed away, so this counts as an empty answer.
        QTest::newRow("plain with own message left empty")
            << QByteArray("name=Who?|||Please tell us your name.") << "  \n "
            << QStringList{"Please tell us your name."};
        QTest::newRow("plain without message: only the mark")
            << QByteArray("name=Who?") << "" << QStringList{};
    }

    void refusedAnswerStaysWithMarkAndMessage()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        // The second question makes the check of the page number meaningful: Next has a page to go
        // to and must still stay on 1.
        WizardWindow w("(S)\n" + line + "\nlast=Last?\n");
        w.type(typed);
        w.next();
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information), messages);
        QCOMPARE(w.shownNumber(), 1);
        QVERIFY(MainFormProbe::answers(*w.form)->isEmpty());
        QVERIFY(w.form->rectMissingAnswer->isVisible());
        // The mark fades in, so its opacity is awaited and not read at once.
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(w.form->rectMissingAnswer), 1.0, 5000);

        // The mark goes when the user comes back to the box.
        w.form->bbNext->setFocus(Qt::TabFocusReason);
        w.form->moAnswer->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(w.form->rectMissingAnswer), 0.0, 5000);
    }

    void markStaysWhenFocusReturnsWithTheWindowButNotOnTheNextQuestion()
    {
        WizardWindow w("(S)\nname=Who?\nlast=Last?\n");
        w.next();
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(w.form->rectMissingAnswer), 1.0, 5000);
        QFocusEvent windowBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        // Sends the event Qt gives a widget when its window becomes active again. Only the focus
        // reason differs from a user returning to the box, and this reason must not remove the
        // mark.
        QApplication::sendEvent(w.form->moAnswer, &windowBack);
        // Gives a wrongly started fade time to show; checked at once, the opacity would still be
        // 1.0 either way.
        QTest::qWait(300);
        QCOMPARE(WidgetOpacity(w.form->rectMissingAnswer), 1.0);
        w.type("Ada");
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(w.form->rectMissingAnswer), 0.0, 5000);
    }

    void nothingRecordedWhileTheBuildPanelIsOpen()
    {
        WizardWindow w("(S)\nnumberofx=How many?\n");
        w.type("many");
        w.form->crBuild->PopIn(false);
        // While the panel is open the call reports success but neither checks nor stores the text.
        // The same call after closing it refuses "many", which proves that the panel made the
        // difference.
        QVERIFY(MainFormProbe::recordAnswer(*w.form, true));
        QVERIFY(MainFormProbe::answers(*w.form)->isEmpty());
        QVERIFY(w.dialogs->shown.isEmpty());
        w.form->crBuild->PopOut(false);
        QVERIFY(!MainFormProbe::recordAnswer(*w.form, true));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 QStringList{"Please enter a valid number."});
    }

    void showingAQuestionIsNoUserEdit()
    {
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        w.answerAndNext("alpha");
        QVERIFY(MainFormProbe::unsavedChanges(*w.form));
        // The probe hands out a reference, so the flag can be cleared here and later changes stand
        // out.
        MainFormProbe::unsavedChanges(*w.form) = false;
        w.previous(); // fills the box with "alpha"
        QCOMPARE(w.shownAnswer(), QStringLiteral("alpha"));
        // Next finds the unchanged "alpha" in the box, so passing through the page again must not
        // count as an edit either.
        w.next(); // clears it
        QVERIFY(!MainFormProbe::unsavedChanges(*w.form));
        w.type("x");
        QVERIFY(MainFormProbe::unsavedChanges(*w.form));
    }
};

PELKO_TEST(QuestionPageTest)
#include "QuestionPageTest.moc"
