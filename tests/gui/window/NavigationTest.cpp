/*
 * Drives the wizard window through its questions with Next, Previous and direct jumps, and checks
 * which question is shown, how far the progress bar goes and when Build becomes available. The
 * slots make their own WizardWindow from a few lines of question text, so no position or answer
 * passes from one test to the next. Steps go in through the window's helpers; results are read
 * back from the session, the controls and the recorded dialogs. The numbers shown count from 1
 * across the whole wizard, while section, question and queue positions in the session count from
 * 0.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/Image.h"

#include <QPropertyAnimation>
#include <QTimer>

class NavigationTest : public QObject
{
    Q_OBJECT

private slots:
    void sectionsFollowOneAnother()
    {
        // The sections hold three, two and four questions, so the third Next crosses from First to
        // Second: number 4 is section 1, question 0.
        WizardWindow w(threeTwoFourVars());
        w.answerAndNext("1");
        w.answerAndNext("2");
        QCOMPARE(w.shownCaption(), QStringLiteral("First"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("Question 3"));
        w.answerAndNext("3");
        QCOMPARE(w.shownCaption(), QStringLiteral("Second"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("Question 4"));
        QCOMPARE(w.form->session().currentSection(), 1);
        QCOMPARE(w.form->session().currentQuestion(), 0);
        QCOMPARE(w.shownNumber(), 4);
        w.previous();
        QCOMPARE(w.shownCaption(), QStringLiteral("First"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("Question 3"));
        QCOMPARE(w.shownAnswer(), QStringLiteral("3"));
        QVERIFY(w.ui().previousButton()->isEnabled());
        // Two more steps back from question 3 reach the first question, where Previous has nowhere
        // to go and is disabled.
        w.previous();
        w.previous();
        QCOMPARE(w.shownNumber(), 1);
        QVERIFY(!w.ui().previousButton()->isEnabled());
    }

    // QtTest runs the slot of this name without _data once for each row added here; column names
    // and types have to match its QFETCH lines.
    void progressFollowsThePosition_data()
    {
        QTest::addColumn<QByteArray>("vars");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("progress");
        const QByteArray eight = "(A)\na=1\nb=2\nc=3\n(B)\nd=4\ne=5\nf=6\ng=7\nh=8\n";
        // The question on show counts as reached: at index 0 of eight the bar goes to 1 / 8 =
        // 12.5, and after two steps to 3 / 8 = 37.5.
        QTest::newRow("first of eight") << eight << 0 << 12.5;
        QTest::newRow("third of eight") << eight << 2 << 37.5;
        QTest::newRow("last of eight") << eight << 7 << 100.0;
        // The explicit QByteArray matters: a bare literal would be stored as a QString and not fit
        // the column's type.
        QTest::newRow("single question") << QByteArray("(A)\nonly=The only one\n") << 0 << 100.0;
    }

    void progressFollowsThePosition()
    {
        QFETCH(QByteArray, vars);
        QFETCH(int, steps);
        QFETCH(double, progress);
        WizardWindow w(vars);
        for (int i = 0; i < steps; ++i)
            w.answerAndNext("x");
        // The animation's target is set as soon as the step is taken, so it is compared at once;
        // the bar itself arrives later and has to be waited for.
        QCOMPARE(w.ui().progressAnimation()->endValue().toDouble(), progress);
        QCOMPARE(w.ui().progressAnimation()->duration(), 200);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().progressBar()->progress(), progress, 5000);
    }

    void progressGlidesFromWhereItIs()
    {
        WizardWindow w(threeTwoFourVars());
        // With nine questions one step is 100 / 9. The bar must first come to rest there, or the
        // next glide would start from some value in between.
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().progressBar()->progress(), 100.0 / 9, 5000);
        w.answerAndNext("x");
        QCOMPARE(w.ui().progressAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(w.ui().progressAnimation()->startValue().toDouble(), 100.0 / 9);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().progressBar()->progress(), 200.0 / 9, 5000);
    }

    void lastQuestionWithEverythingAnsweredEnablesBuildAndShakes()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.type("y");
        QVERIFY(!w.ui().buildButton()->isEnabled());
        // There is no question to go on to, so this Next records the box and checks the answers:
        // the number stays 2, Build is enabled and both icons start a shake that does not repeat.
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QCOMPARE(w.recorded("b"), QStringLiteral("y"));
        QVERIFY(w.ui().buildButton()->isEnabled());
        for (TImage *icon : {w.ui().saveProjectIcon(), w.ui().buildIcon()}) {
            TUXAni *animation = uxAni(icon);
            QVERIFY(animation->shakeRestartTimer()->isActive());
            QVERIFY(!animation->repeatShake());
        }
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    void lastQuestionWithGapsDoesNothingVisible()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        // Jumps past a without answering it, so Next on the last question finds a gap: Build stays
        // disabled and neither icon shakes.
        QVERIFY(w.form->session().setQueuePosition(1));
        w.type("y");
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QVERIFY(!w.ui().buildButton()->isEnabled());
        QVERIFY(!uxAni(w.ui().saveProjectIcon())->shakeRestartTimer()->isActive());
        QVERIFY(!uxAni(w.ui().buildIcon())->shakeRestartTimer()->isActive());
    }

    void buildKeepsItsStateWhileAnswersChange()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.answerAndNext("y");
        QVERIFY(w.ui().buildButton()->isEnabled());
        w.previous();
        // Build was enabled by the Next on b. Editing or emptying an answer afterwards does not
        // take that back.
        w.clearAnswer();
        w.type("changed");
        QVERIFY(w.ui().buildButton()->isEnabled());
        w.clearAnswer();
        QVERIFY(w.ui().buildButton()->isEnabled());
    }

    void buildDisabledUntilLastNext()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.type("y");
        QVERIFY(!w.ui().buildButton()->isEnabled());
        w.previous(); // records b, checks nothing
        QCOMPARE(w.recorded("b"), QStringLiteral("y"));
        QVERIFY(!w.ui().buildButton()->isEnabled());
    }

    void positionsBeyondTheLastChangeNothing()
    {
        WizardWindow w(threeTwoFourVars());
        // Position 6 lies past the first 3 + 2 questions, hence section 2, question 1. Nine
        // questions end at position 8, so 9 is refused and 6 stays.
        QVERIFY(w.form->session().setQueuePosition(6));
        QCOMPARE(w.form->session().currentSection(), 2);
        QCOMPARE(w.form->session().currentQuestion(), 1);
        QVERIFY(!w.form->session().setQueuePosition(9));
        QCOMPARE(w.form->session().queuePosition(), 6);
    }

    // Greyed out, Build names the first questions still without an answer; Ctrl+B names them
    // too and offers to go to the first.
    void buildSaysWhichAnswersAreMissing()
    {
        WizardWindow w(threeTwoFourVars());
        w.answerAndNext("one");
        w.answerAndNext("two");
        w.next(); // refused: q3 stays without an answer
        // Forgets what the refused Next may have shown, so that the checks below see just the
        // boxes from Ctrl+B.
        w.dialogs->shown.clear();
        QVERIFY(!w.ui().buildButton()->isEnabled());
        const QString tooltip = w.ui().buildButton()->toolTip();
        // Seven of the nine questions lack an answer: three are named and the other 7 - 3 = 4 are
        // counted.
        QVERIFY2(tooltip.endsWith(QStringLiteral("These questions have no answer yet:\n3. Question 3\n"
                                                 "4. Question 4\n5. Question 5\nand 4 more")),
                 qPrintable(tooltip));

        w.previous();
        QCOMPARE(w.shownNumber(), 2);
        const QList<bool> answers{false, true};
        // Declining leaves question 2 on show; accepting goes to question 3, the first gap, and
        // the loop further down continues from there.
        for (bool goThere : answers) {
            w.dialogs->confirmAnswers.enqueue(goThere);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
            QCOMPARE(w.shownNumber(), goThere ? 3 : 2);
        }
        const QStringList asked = w.dialogs->texts(ScriptedDialogs::Kind::Confirmation);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(0).contains(QStringLiteral("\n\n3. Question 3\n4. Question 4\n5. Question 5\n"
                                                     "and 4 more\n\nGo to the first of them?")),
                 qPrintable(asked.at(0)));
        QVERIFY(!w.ui().buildPanel()->isVisible());

        // With every answer given the tooltip names none, and Ctrl+B opens the panel.
        for (int i = 3; i <= 9; ++i)
            w.answerAndNext(QStringLiteral("a%1").arg(i));
        // The Next on question 9 found no gap left, which is what enabled Build.
        QVERIFY(w.ui().buildButton()->isEnabled());
        QVERIFY(!w.ui().buildButton()->toolTip().contains(QStringLiteral("no answer")));
    }
};

PELKO_TEST(NavigationTest)
#include "NavigationTest.moc"
