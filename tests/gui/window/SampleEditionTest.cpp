/*
 * Takes a whole wizard window through the questions of data/vars.txt, once by key presses and once
 * by mouse clicks. Both tests choose each answer from the current variable's name and step on
 * until the build button is enabled. Only then do they jump by number, since the jump is meant for
 * a project with every question answered. The keyboard test also compares what was recorded with
 * what was typed.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "gui/controls/JumpTrackBox.h"

#include <QDoubleSpinBox>
#include <QFile>

namespace {

// An answer each question of the sample edition accepts, by the kind its name gives it.
QString acceptedAnswerFor(const QString &variable)
{
    // The prefixes are matched case-sensitively; a name with neither gets the free-text answer at
    // the end.
    if (variable.startsWith(QStringLiteral("date")))
        return QStringLiteral("12/31/2026");
    if (variable.startsWith(QStringLiteral("numberof")))
        return QStringLiteral("3.5");
    // The line break makes the recorded form differ from the typed one, so the comparison through
    // unescapeAnswer has something to undo.
    return QStringLiteral("Answer to ") + variable + QStringLiteral("\nsecond line");
}

QByteArray sampleVars()
{
    QFile file(QStringLiteral(PELKO_SOURCE_DIR "/data/vars.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The sample edition shipped with the program, answered end to end.
class SampleEditionTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleEditionEndToEndWithTheKeyboard()
    {
        WizardWindow w(sampleVars());
        QVERIFY(w.dialogs->shown.isEmpty());
        const int total = w.form->session().totalQuestions();
        // Tied to vars.txt: a question added or removed there changes this number, and the jump
        // below needs at least 11 questions.
        QCOMPARE(total, 13);

        // Forward, typing every answer and moving on with the keyboard alone.
        QStringList variables;
        for (int number = 1; number <= total; ++number) {
            QCOMPARE(w.shownNumber(), number);
            const QString variable = w.form->session().currentVar();
            variables.append(variable);
            QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
            w.type(acceptedAnswerFor(variable));
            w.nextByKeyboard();
        }
        // The last step forward has nowhere to go, so the number stays at 13 instead of running
        // past the end.
        QCOMPARE(w.shownNumber(), total);
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(w.ui().buildButton()->isEnabled());
        for (const QString &variable : variables)
            QCOMPARE(unescapeAnswer(w.recorded(variable)), acceptedAnswerFor(variable));

        // Back to the start; every answer shows again.
        for (int number = total; number > 1; --number)
            w.previousByKeyboard();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(w.shownAnswer(), acceptedAnswerFor(variables.first()));
        QVERIFY(!w.ui().previousButton()->isEnabled());

        // By number: open the jump box, type the number, confirm, close.
        QTest::keyClick(w.ui().answerBox(), Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().questionJumpBox()->isVisible(), 5000);
        QDoubleSpinBox *box = w.ui().jumpTrackBox()->numberBox();
        QCOMPARE(QApplication::focusWidget(), box);
        // Without the selection the digits would be inserted beside the number already shown
        // instead of replacing it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("10"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.shownNumber(), 10);
        // Questions count from 1 and the list from 0, so question 10 is variables.at(9).
        QCOMPARE(w.shownAnswer(), acceptedAnswerFor(variables.at(9)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().questionJumpBox()->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w.ui().answerBox(), 5000);
        w.nextByKeyboard();
        QCOMPARE(w.shownNumber(), 11);
    }

    void sampleEditionEndToEndWithTheMouse()
    {
        WizardWindow w(sampleVars());
        const int total = w.form->session().totalQuestions();
        for (int number = 1; number <= total; ++number) {
            w.type(acceptedAnswerFor(w.form->session().currentVar()));
            w.next();
        }
        QVERIFY(w.ui().buildButton()->isEnabled());
        w.previous();
        // The loop ends on question 13, the last, so one step back shows 12.
        QCOMPARE(w.shownNumber(), total - 1);
        QTest::mouseClick(w.ui().questionJumpStrip(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().questionJumpBox()->isVisible(), 5000);
        w.ui().jumpTrackBox()->setValue(3);
        QCOMPARE(w.shownNumber(), 3);
        QTest::mouseClick(w.ui().closeJumpButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().questionJumpBox()->isVisible(), 5000);
        QVERIFY(w.dialogs->shown.isEmpty());
    }
};

PELKO_TEST(SampleEditionTest)
#include "SampleEditionTest.moc"
