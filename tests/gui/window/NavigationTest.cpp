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
        WizardWindow w(ThreeTwoFourVars());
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
        QVERIFY(w.ui().bbPrevious()->isEnabled());
        w.previous();
        w.previous();
        QCOMPARE(w.shownNumber(), 1);
        QVERIFY(!w.ui().bbPrevious()->isEnabled());
    }

    void progressFollowsThePosition_data()
    {
        QTest::addColumn<QByteArray>("vars");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("progress");
        const QByteArray eight = "(A)\na=1\nb=2\nc=3\n(B)\nd=4\ne=5\nf=6\ng=7\nh=8\n";
        QTest::newRow("first of eight") << eight << 0 << 12.5;
        QTest::newRow("third of eight") << eight << 2 << 37.5;
        QTest::newRow("last of eight") << eight << 7 << 100.0;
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
        QCOMPARE(w.ui().aniProgress()->endValue().toDouble(), progress);
        QCOMPARE(w.ui().aniProgress()->duration(), 200);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().ProgressBar()->progress(), progress, 5000);
    }

    void progressGlidesFromWhereItIs()
    {
        WizardWindow w(ThreeTwoFourVars());
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().ProgressBar()->progress(), 100.0 / 9, 5000);
        w.answerAndNext("x");
        QCOMPARE(w.ui().aniProgress()->state(), QAbstractAnimation::Running);
        QCOMPARE(w.ui().aniProgress()->startValue().toDouble(), 100.0 / 9);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().ProgressBar()->progress(), 200.0 / 9, 5000);
    }

    void lastQuestionWithEverythingAnsweredEnablesBuildAndShakes()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.type("y");
        QVERIFY(!w.ui().bbBuild()->isEnabled());
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QCOMPARE(w.recorded("b"), QStringLiteral("y"));
        QVERIFY(w.ui().bbBuild()->isEnabled());
        for (TImage *icon : {w.ui().imgSaveButton(), w.ui().imgBuildButton()}) {
            TUXAni *animation = UXAni(icon);
            QVERIFY(animation->ShakeRestartTimer()->isActive());
            QVERIFY(!animation->RepeatShake());
        }
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    void lastQuestionWithGapsDoesNothingVisible()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        QVERIFY(MainFormProbe(*w.form).setQuestionQueuePosition(1));
        MainFormProbe(*w.form).loadCurrentQuestion();
        w.type("y");
        w.next();
        QCOMPARE(w.shownNumber(), 2);
        QVERIFY(!w.ui().bbBuild()->isEnabled());
        QVERIFY(!UXAni(w.ui().imgSaveButton())->ShakeRestartTimer()->isActive());
        QVERIFY(!UXAni(w.ui().imgBuildButton())->ShakeRestartTimer()->isActive());
    }

    void buildKeepsItsStateWhileAnswersChange()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.answerAndNext("y");
        QVERIFY(w.ui().bbBuild()->isEnabled());
        w.previous();
        w.clearAnswer();
        w.type("changed");
        QVERIFY(w.ui().bbBuild()->isEnabled());
        w.clearAnswer();
        QVERIFY(w.ui().bbBuild()->isEnabled());
    }

    void buildDisabledUntilLastNext()
    {
        WizardWindow w("(A)\na=1\nb=2\n");
        w.answerAndNext("x");
        w.type("y");
        QVERIFY(!w.ui().bbBuild()->isEnabled());
        w.previous(); // records b, checks nothing
        QCOMPARE(w.recorded("b"), QStringLiteral("y"));
        QVERIFY(!w.ui().bbBuild()->isEnabled());
    }

    void positionsBeyondTheLastChangeNothing()
    {
        WizardWindow w(ThreeTwoFourVars());
        QVERIFY(MainFormProbe(*w.form).setQuestionQueuePosition(6));
        QCOMPARE(w.form->session().currentSection(), 2);
        QCOMPARE(w.form->session().currentQuestion(), 1);
        QVERIFY(!MainFormProbe(*w.form).setQuestionQueuePosition(9));
        QCOMPARE(MainFormProbe(*w.form).questionQueuePosition(), 6);
    }
};

PELKO_TEST(NavigationTest)
#include "NavigationTest.moc"
