/*
 * Sets up one window part at a time on a ProjectSession, drives one side and checks the other:
 * session calls must show in the controls, and clicks or typing must arrive as session state or as
 * a signal. Controls are looked up by object name, so renaming one in the widget breaks its test
 * here. The navigation bar, jump box and build panel are given a lambda as answer recorder, whose
 * result says whether the current answer was accepted. Queue positions count from 0, the question
 * numbers shown from 1.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/NavigationBar.h"
#include "gui/window/QuestionJumpBox.h"
#include "gui/window/QuestionPage.h"
#include "gui/window/ToolBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Two sections, with c alone in the second: position 2 is therefore both the last question and the
// one that shows a change of section.
QuestionModel threeQuestions()
{
    return ParseQuestionModel("(First)\na=Question A\nb=Question B\n(Second)\nc=Question C\n");
}

// Searches the whole tree below the parent, which keeps ownership of what is found. A missing name
// ends the test program through qFatal, so callers use the result without a null check.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

// Each widget of the window on its own, over a bare session: it follows the session's signals
// and changes the session only through its operations.
class SessionWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void toolBarFollowsTheModelAndTheCompletenessCheck()
    {
        ProjectSession session;
        ToolBar bar(session);
        auto *open = child<QAbstractButton>(&bar, "openProjectButton");
        auto *build = child<QAbstractButton>(&bar, "buildButton");
        QVERIFY(!open->isEnabled());
        session.setQuestionModel(threeQuestions());
        QVERIFY(open->isEnabled());
        QVERIFY(!build->isEnabled());
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        QVERIFY(!build->isEnabled()); // only a check switches it on
        session.checkCompleteness();
        QVERIFY(build->isEnabled());
        // Clearing drops the question model as well as the answers, which is why the open button
        // goes off too.
        session.clear();
        QVERIFY(!build->isEnabled());
        QVERIFY(!open->isEnabled());

        // The model is needed again first: click() on a disabled button does nothing, and the spy
        // would count 0.
        session.setQuestionModel(threeQuestions());
        QSignalSpy requested(&bar, &ToolBar::openProjectRequested);
        open->click();
        QCOMPARE(requested.count(), 1);
    }

    void questionPageShowsWhatTheSessionMakesCurrent()
    {
        ProjectSession session;
        ScriptedDialogs dialogs;
        QuestionPage page(session, dialogs);
        auto *question = child<QLabel>(&page, "questionLabel");
        auto *section = child<QLabel>(&page, "sectionLabel");
        QPlainTextEdit *answer = page.answerBox();
        QVERIFY(!answer->isEnabled());
        session.setQuestionModel(threeQuestions());
        QVERIFY(answer->isEnabled());
        QCOMPARE(question->text(), QStringLiteral("Question A"));
        session.setAnswers(NameValueList({"c=kept"}));
        QVERIFY(session.setQueuePosition(2));
        QCOMPARE(section->text(), QStringLiteral("Second"));
        QCOMPARE(answer->toPlainText(), QStringLiteral("kept"));
        // Loading answers and moving to another question are not edits, so nothing counts as
        // unsaved yet.
        QVERIFY(!session.hasUnsavedChanges());

        // Typing is an unsaved change; recording keeps what was typed in the box.
        answer->moveCursor(QTextCursor::End);
        // The box now holds "kept more " with a trailing blank. Recording stores "kept more" in
        // the session but leaves the blank in the box, so the user's text does not change while
        // typing goes on.
        QTest::keyClicks(answer, QStringLiteral(" more "));
        QVERIFY(session.hasUnsavedChanges());
        QVERIFY(page.recordAnswer(RefusalFeedback::Shown));
        QCOMPARE(session.answerText(QStringLiteral("c")), QStringLiteral("kept more"));
        QCOMPARE(answer->toPlainText(), QStringLiteral("kept more "));
        // While answers are held nothing is recorded.
        page.setAnswersHeld(true);
        answer->setPlainText(QStringLiteral("changed"));
        // A held page still reports success, so a caller that waits for a recorded answer can go
        // on, while the session keeps "kept more" and not "changed".
        QVERIFY(page.recordAnswer(RefusalFeedback::Shown));
        QCOMPARE(session.answerText(QStringLiteral("c")), QStringLiteral("kept more"));
    }

    void navigationBarMovesOnlyPastARecordedAnswer_data()
    {
        QTest::addColumn<bool>("accepted");
        // The queue position expected after one Next from position 0.
        QTest::addColumn<int>("position");
        QTest::newRow("accepted") << true << 1;
        QTest::newRow("refused") << false << 0;
    }

    void navigationBarMovesOnlyPastARecordedAnswer()
    {
        QFETCH(bool, accepted);
        QFETCH(int, position);
        ProjectSession session;
        NavigationBar bar(session);
        QList<RefusalFeedback> asked;
        // Notes each request as well as answering it, so the test can tell that one click asks
        // exactly once, and with which feedback.
        bar.setAnswerRecorder([&](RefusalFeedback feedback) {
            asked.append(feedback);
            return accepted;
        });
        session.setQuestionModel(threeQuestions());
        auto *previous = child<QAbstractButton>(&bar, "previousButton");
        auto *progress = child<TFloatProgressBar>(&bar, "progressBar");
        QVERIFY(!previous->isEnabled());
        QCOMPARE(progress->toolTip(), QStringLiteral("Question 1 of 3"));
        child<QAbstractButton>(&bar, "nextButton")->click();
        QCOMPARE(asked, QList<RefusalFeedback>{RefusalFeedback::Shown});
        QCOMPARE(session.queuePosition(), position);
        QCOMPARE(previous->isEnabled(), accepted);
        // Accepted gives position 1 and "Question 2 of 3"; refused stays at 0 and "Question 1 of
        // 3".
        QCOMPARE(progress->toolTip(), QStringLiteral("Question %1 of 3").arg(position + 1));
    }

    void navigationBarSaysWhenTheLastNextFindsEverythingAnswered()
    {
        ProjectSession session;
        NavigationBar bar(session);
        bar.setAnswerRecorder([](RefusalFeedback) { return true; });
        session.setQuestionModel(threeQuestions());
        QVERIFY(session.setQueuePosition(2));
        QSignalSpy completed(&bar, &NavigationBar::lastQuestionCompleted);
        auto *next = child<QAbstractButton>(&bar, "nextButton");
        next->click();
        // The recorder accepts, but a, b and c have no answers yet, so Next on the last question
        // stays silent.
        QCOMPARE(completed.count(), 0);
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        // No completeness check is called here, unlike in the tool bar test: the click itself must
        // find that everything is answered.
        next->click();
        QCOMPARE(completed.count(), 1);
    }

    void questionJumpBoxOffersTheJumpOnceComplete()
    {
        ProjectSession session;
        QWidget window;
        window.resize(615, 545);
        window.show();
        // Declared after the session and the window it is given, so it is destroyed before them.
        QuestionJumpBox box(session, &window, &window);
        int recorded = 0;
        box.setAnswerRecorder([&](RefusalFeedback) {
            ++recorded;
            return true;
        });
        session.setQuestionModel(threeQuestions());
        auto *header = child<QLabel>(&box, "jumpHeaderLabel");
        auto *track = child<TJumpTrackBox>(&box, "jumpTrackBox");
        box.open(&window);
        QCOMPARE(header->text(), QStringLiteral("Please complete the project first"));
        QVERIFY(!track->isEnabled());
        // Opening asks for the current answer to be recorded even when the project then turns out
        // to be incomplete.
        QCOMPARE(recorded, 1);
        box.PopOut(false);

        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        box.open(&window);
        QCOMPARE(header->text(), QStringLiteral("Choose a question to go to:"));
        QCOMPARE(track->maximum(), 3.0);
        // The track counts questions from 1, so 3 becomes queue position 2. Setting the value is
        // enough to move; no confirmation follows.
        track->setValue(3);
        QCOMPARE(session.queuePosition(), 2);
    }

    void buildPanelOpensOnlyPastARecordedAnswer()
    {
        ProjectSession session;
        ScriptedDialogs dialogs;
        QWidget window;
        window.resize(615, 545);
        window.show();
        BuildPanel panel(session, dialogs, &window, &window);
        // Captured by reference, so the same recorder refuses the first toggle and accepts the
        // second.
        bool accepted = false;
        panel.setAnswerRecorder([&](RefusalFeedback) { return accepted; });
        panel.toggle(&window);
        QVERIFY(!panel.isVisible());
        accepted = true;
        panel.toggle(&window);
        QVERIFY(panel.isVisible());
        // Opening the panel does not start a build.
        QVERIFY(!panel.isBuilding());
    }
};

PELKO_TEST(SessionWidgetsTest)
#include "SessionWidgetsTest.moc"
