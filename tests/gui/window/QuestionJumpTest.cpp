/*
 * Drives the question jump callout of a real wizard window with mouse and key events, then checks
 * the question shown, the recorded answers, the callout's texts and the keyboard focus. Most tests
 * first answer up to the last question, because the jump controls stay disabled while the project
 * is incomplete. After that they open the callout and enter a number or move the slider. Each test
 * builds its own window, so no answers carry over from one to the next.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/AniCallout.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/controls/StrokeLine.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QPropertyAnimation>
#include <QSlider>

namespace {

void openJumpCallout(const WizardWindow &w)
{
    // The callout may take a while to appear, so this polls for up to five seconds instead of
    // checking once.
    QTest::mouseClick(w.ui().questionJumpStrip(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.ui().questionJumpBox()->isVisible(), 5000);
}

// Types a number into the jump box as a user would, with the locale's decimal separator.
void typeJumpNumber(const WizardWindow &w, const QString &number)
{
    QDoubleSpinBox *box = w.ui().jumpTrackBox()->numberBox();
    // With the old number selected, the typed keys replace it rather than join it.
    box->selectAll();
    QString typed = number;
    // The test data is written with a point; under a locale with a decimal comma "4.6" is typed as
    // "4,6".
    typed.replace(u'.', box->locale().decimalPoint());
    QTest::keyClicks(box, typed);
    // Return is what enters the number and makes the jump; until then it is only text in the box.
    QTest::keyClick(box, Qt::Key_Return);
}

// Answers questions 1 to count in order and leaves the window on question count + 1. With nine
// questions and a count of 8, question 9 is shown and still unanswered.
void answerAll(const WizardWindow &w, int count)
{
    for (int i = 0; i < count; ++i)
        w.answerAndNext(QStringLiteral("answer %1").arg(i + 1));
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row of its
// table.
class QuestionJumpTest : public QObject
{
    Q_OBJECT

private slots:
    void incompleteProjectOffersNoJump()
    {
        WizardWindow w(threeTwoFourVars());
        w.answerAndNext("1");
        openJumpCallout(w);
        QCOMPARE(w.ui().jumpHeaderLabel()->text(), QStringLiteral("Please complete the project first"));
        QVERIFY(!w.ui().jumpControls()->isEnabled());
        QVERIFY(!w.ui().jumpTrackBox()->isEnabled());
        QVERIFY(!w.ui().buildButton()->isEnabled());
        // One answer was given, so question 2 is shown. The disabled box still carries that
        // position and the full range of 1 to 9.
        QCOMPARE(w.ui().jumpTrackBox()->value(), 2.0);
        QCOMPARE(w.ui().jumpTrackBox()->minimum(), 1.0);
        QCOMPARE(w.ui().jumpTrackBox()->maximum(), 9.0);
    }

    void completeProjectOffersTheJump()
    {
        WizardWindow w(threeTwoFourVars());
        answerAll(w, 8);
        w.type("answer 9"); // typed but not yet confirmed with Next
        openJumpCallout(w);
        QCOMPARE(w.ui().jumpHeaderLabel()->text(), QStringLiteral("Choose a question to go to:"));
        QVERIFY(w.ui().jumpControls()->isEnabled());
        QVERIFY(w.ui().buildButton()->isEnabled());
        QCOMPARE(w.ui().jumpTrackBox()->value(), 9.0);
        // The focus lands in the number box, so a number can be typed at once without a click or
        // Tab.
        QCOMPARE(QApplication::focusWidget(), w.ui().jumpTrackBox()->numberBox());
    }

    void typedNumbersRoundHalfToEven_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("4.6 shows 5") << "4.6" << 5;
        // This row and the next tell half-to-even from half-up: 2.5 lies midway between 2 and 3
        // and goes to the even 2, where half-up would give 3, while 3.5 gives 4 either way.
        QTest::newRow("2.5 shows 2") << "2.5" << 2;
        QTest::newRow("3.5 shows 4") << "3.5" << 4;
        QTest::newRow("9 shows the last") << "9" << 9;
    }

    void typedNumbersRoundHalfToEven()
    {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        WizardWindow w(threeTwoFourVars());
        answerAll(w, 8);
        w.type("answer 9");
        openJumpCallout(w);
        typeJumpNumber(w, typed);
        QCOMPARE(w.shownNumber(), shown);
        QCOMPARE(w.shownQuestion(), QStringLiteral("Question %1").arg(shown));
        QCOMPARE(w.shownAnswer(), QStringLiteral("answer %1").arg(shown));
        // Answer 9 was typed but never confirmed with Next, so it is the jump that recorded it.
        QCOMPARE(w.recorded("q9"), QStringLiteral("answer 9"));
        QVERIFY(w.ui().questionJumpBox()->isVisible()); // the callout stays for another jump
    }

    // The box takes every number typed; the jump decides, and one beyond the series changes
    // nothing but says so.
    void typedNumbersOutsideTheSeries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("said");
        const QString choose = QStringLiteral("Choose a question to go to:");
        QTest::newRow("0 changes nothing") << "0" << 13 << "There is no question 0; choose 1 to 13.";
        QTest::newRow("14 changes nothing") << "14" << 13 << "There is no question 14; choose 1 to 13.";
        // Guards against a box that refuses the second digit because 20 is over the maximum: it
        // would keep "2" and jump to question 2.
        QTest::newRow("20 is not 2") << "20" << 13 << "There is no question 20; choose 1 to 13.";
        QTest::newRow("a negative number changes nothing")
            << "-3" << 13 << "There is no question -3; choose 1 to 13.";
        QTest::newRow("4.6 shows 5") << "4.6" << 5 << choose;
        QTest::newRow("12.5 shows 12") << "12.5" << 12 << choose;
    }

    void typedNumbersOutsideTheSeries()
    {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        QFETCH(QString, said);
        // Thirteen questions make two-digit numbers valid, which the nine-question project cannot
        // do.
        QByteArray vars = "(S)\n";
        for (int i = 1; i <= 13; ++i)
            vars += "q" + QByteArray::number(i) + "=Question " + QByteArray::number(i) + "\n";
        WizardWindow w(vars);
        answerAll(w, 12);
        w.type("answer 13");
        openJumpCallout(w);
        QCOMPARE(w.ui().jumpTrackBox()->numberBox()->text(), QStringLiteral("13"));
        typeJumpNumber(w, typed);
        QString shownText = typed;
        shownText.replace(u'.', w.ui().jumpTrackBox()->numberBox()->locale().decimalPoint());
        // The box keeps the text as typed even when the jump rounds or refuses it: after "4.6"
        // question 5 is shown, but the box still reads 4.6.
        QCOMPARE(w.ui().jumpTrackBox()->numberBox()->text(), shownText);
        QCOMPARE(w.shownNumber(), shown);
        QCOMPARE(w.shownAnswer(), QStringLiteral("answer %1").arg(shown));
        // A refused number is reported in the callout alone, with no dialog to dismiss.
        QVERIFY(w.dialogs->shown.isEmpty());
        // In the box and to a screen reader, where the keyboard is.
        QCOMPARE(w.ui().jumpHeaderLabel()->text(), said);
        QCOMPARE(w.ui().jumpTrackBox()->numberBox()->accessibleDescription(), said);
    }

    // The box opens with the number of the question shown chosen: a number typed replaces it.
    void typedNumberReplacesTheOneShown_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("typed");
        QTest::newRow("on 13, 5") << 13 << "5";
        QTest::newRow("on 1, 7") << 1 << "7";
    }

    void typedNumberReplacesTheOneShown()
    {
        QFETCH(int, from);
        QFETCH(QString, typed);
        QByteArray vars = "(S)\n";
        for (int i = 1; i <= 13; ++i)
            vars += "q" + QByteArray::number(i) + "=Question " + QByteArray::number(i) + "\n";
        WizardWindow w(vars);
        answerAll(w, 12);
        w.type("answer 13");
        // Queue positions count from zero, so question 13 is position 12.
        QVERIFY(w.form->session().setQueuePosition(from - 1));
        openJumpCallout(w);
        QDoubleSpinBox *box = w.ui().jumpTrackBox()->numberBox();
        QCOMPARE(QApplication::focusWidget(), box);
        // Typed without selecting first, unlike in typeJumpNumber. If the callout did not select
        // the 13 itself, the 5 would be added to its digits.
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.shownNumber(), typed.toInt());
        // Chosen again for the next number.
        QTest::keyClicks(box, QStringLiteral("2"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.shownNumber(), 2);
    }

    void jumpRecordsTheShownAnswerWithoutChecking()
    {
        WizardWindow w("(A)\na=1\nnumberofb=2\nc=3\n");
        w.answerAndNext("x");
        w.answerAndNext("2");
        w.answerAndNext("z");
        // Back to the second question, numberofb, whose recorded answer is 2.
        QVERIFY(w.form->session().setQueuePosition(1));
        w.clearAnswer();
        w.type("not a number");
        openJumpCallout(w);
        typeJumpNumber(w, "1");
        QCOMPARE(w.shownNumber(), 1);
        // The jump leaves the question although its text is no number; the earlier 2 stays
        // recorded and no dialog appears.
        QCOMPARE(w.recorded("numberofb"), QStringLiteral("2"));
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    void sliderJumpsToo()
    {
        WizardWindow w(threeTwoFourVars());
        answerAll(w, 8);
        w.type("answer 9");
        openJumpCallout(w);
        QSlider *slider = w.ui().jumpTrackBox()->slider();
        w.ui().jumpTrackBox()->showSlider();
        QVERIFY(w.ui().jumpTrackBox()->isSliderShown());
        // Question 9 puts the slider at its far end, so this is a real change of value. Moving the
        // slider jumps at once, with no Return needed.
        slider->setValue(slider->minimum());
        QCOMPARE(w.ui().jumpTrackBox()->value(), 1.0);
        QCOMPARE(w.shownNumber(), 1);
        slider->setValue(slider->maximum() / 2); // 1 + 8 / 2 = 5
        QCOMPARE(w.shownNumber(), 5);
    }

    void closeButtonAndEscapeCloseTheCallout()
    {
        WizardWindow w(threeTwoFourVars());
        openJumpCallout(w);
        QTest::mouseClick(w.ui().closeJumpButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().questionJumpBox()->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w.ui().answerBox(), 5000);

        openJumpCallout(w);
        // Nothing is answered here, so the number box is disabled; Escape goes to whichever widget
        // holds the focus and must close the callout from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().questionJumpBox()->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w.ui().answerBox(), 5000);
    }

    void escapeDropsANumberNotYetEntered()
    {
        WizardWindow w(threeTwoFourVars());
        answerAll(w, 8);
        w.type("answer 9");
        openJumpCallout(w);
        // A disabled box ignores keys, so the 7 would never be typed and the checks below would
        // prove nothing.
        QVERIFY(w.ui().jumpTrackBox()->isEnabled());
        const int shown = w.shownNumber();
        QDoubleSpinBox *number = w.ui().jumpTrackBox()->numberBox();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("7"));
        QTest::keyClick(number, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().questionJumpBox()->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w.ui().answerBox(), 5000);
        QCOMPARE(w.shownNumber(), shown);
        // The 7 was never entered with Return, so closing puts the box back to the question shown,
        // 9.
        QCOMPARE(w.ui().jumpTrackBox()->value(), double(shown));
    }

    void jumpLineSwellsOnHover()
    {
        WizardWindow w(threeTwoFourVars());
        QCOMPARE(w.ui().questionJumpStripLine()->strokeThickness(), 1.0);
        // The event is sent straight to the strip, so the test does not depend on where the real
        // pointer is. sendEvent returns after delivery, so the direction can be checked right
        // away.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w.ui().questionJumpStrip(), &enter);
        QCOMPARE(w.ui().questionJumpStripLineAnimation()->direction(), QAbstractAnimation::Forward);
        QCOMPARE(w.ui().questionJumpStripLineAnimation()->duration(), 200);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().questionJumpStripLine()->strokeThickness(), 3.0, 5000);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.ui().questionJumpStrip(), &leave);
        // Leaving runs the same animation backwards, taking the line from 3 back to 1.
        QCOMPARE(w.ui().questionJumpStripLineAnimation()->direction(), QAbstractAnimation::Backward);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui().questionJumpStripLine()->strokeThickness(), 1.0, 5000);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included after it for the
// program to link.
PELKO_TEST(QuestionJumpTest)
#include "QuestionJumpTest.moc"
