/*
 * Simulates key presses on the question window and checks which question is shown, what text its
 * box holds and which widget has the focus. Each test opens its own WizardWindow, so no answer or
 * focus carries over to the next test.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/JumpTrackBox.h"

#include <QDoubleSpinBox>

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void returnIsANewLineAndCtrlReturnMovesOn()
    {
        WizardWindow w(threeTwoFourVars());
        QTest::keyClicks(w.ui().answerBox(), "one");
        QTest::keyClick(w.ui().answerBox(), Qt::Key_Return);
        QTest::keyClicks(w.ui().answerBox(), "two");
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QStringLiteral("one\ntwo"));
        w.nextByKeyboard();
        QCOMPARE(w.shownNumber(), 2);
        // The box holds a real line feed (7 characters), while the recorded answer has a backslash
        // and an n in its place (8 characters).
        QCOMPARE(w.recorded("q1"), QStringLiteral("one\\ntwo"));
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        w.previousByKeyboard();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
    }

#ifndef Q_OS_MACOS
    // Left out on macOS, where Option with an arrow key moves the text cursor by words.
    void altArrowsMoveLikeBackAndForward()
    {
        WizardWindow w(threeTwoFourVars());
        w.type("one");
        QTest::keyClick(w.ui().answerBox(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(w.shownNumber(), 2);
        QTest::keyClick(w.ui().answerBox(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), QStringLiteral("one"));
    }
#endif

    void shortcutsShownInTooltips()
    {
        WizardWindow w(threeTwoFourVars());
        // NativeText gives the key names of the platform running the test, so the expected text
        // matches there too.
        const QString ctrlReturn = QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText);
        const QString ctrlShiftReturn =
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText);
        QVERIFY2(w.ui().nextButton()->toolTip().contains(ctrlReturn),
                 qPrintable(w.ui().nextButton()->toolTip()));
        QVERIFY2(w.ui().previousButton()->toolTip().contains(ctrlShiftReturn),
                 qPrintable(w.ui().previousButton()->toolTip()));
        QVERIFY(w.ui().questionJumpStrip()->toolTip().contains(
            QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)));
    }

    void refusedAnswerKeepsTheUserOnTheQuestion()
    {
        // The second question gives the window somewhere to go: staying on number 1 then shows a
        // refusal, not the end of the list.
        WizardWindow w("(A)\ndatestart=When?\nlast=Last?\n");
        w.type("tomorrow");
        w.nextByKeyboard();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 QStringList{"Please enter a valid date as mm/dd/yyyy."});
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
    }

    void tabLeavesTheAnswerBox()
    {
        WizardWindow w(threeTwoFourVars());
        w.type("one");
        QTest::keyClick(w.ui().answerBox(), Qt::Key_Tab);
        // The unchanged text below shows that Tab was not typed into the answer.
        QVERIFY(QApplication::focusWidget() != w.ui().answerBox());
        QCOMPARE(w.shownAnswer(), QStringLiteral("one"));
    }

    void jumpStripReachableByKeyboard()
    {
        WizardWindow w(threeTwoFourVars());
        w.ui().questionJumpStrip()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ui().questionJumpStrip(), Qt::Key_Space);
        // Polled, as the box need not be visible yet when the key click returns.
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().questionJumpBox()->isVisible(), 5000);
    }
};

PELKO_TEST(KeyboardTest)
#include "KeyboardTest.moc"
