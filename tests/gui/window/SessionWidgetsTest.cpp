/*
 * Builds one window widget at a time over a fresh ProjectSession and checks both directions
 * between them: a change in the session must show in the widget, and a click or key press must
 * reach the session. Most tests load the same three-question model and then compare button states,
 * label texts and the queue position. ScriptedDialogs keeps the messages that would have been
 * shown, and signal spies count what was emitted. Inner widgets are looked up by object name, so
 * renaming one in the window's code breaks the lookup here.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/JumpTrackBox.h"
#include "gui/window/BuildPanel.h"
#include "gui/window/DocumentBuilder.h"
#include "gui/window/NavigationBar.h"
#include "gui/window/QuestionJumpBox.h"
#include "gui/window/QuestionPage.h"
#include "gui/window/ToolBar.h"
#include "gui/window/WindowActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Variables a and b lie in section First, c in Second. Queue positions count from 0, so position 2
// is c, the last question and the only one with the other section title.
QuestionModel threeQuestions()
{
    return parseQuestionModel("(First)\na=Question A\nb=Question B\n(Second)\nc=Question C\n");
}

// Finds a descendant by type and object name. A missing one ends the whole run through qFatal, so
// callers use the pointer without a null check; the parent still owns it.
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
        QWidget window;
        WindowActions actions(session, &window);
        ToolBar bar(session, actions, &window);
        auto *open = child<QAbstractButton>(&bar, "openProjectButton");
        auto *build = child<QAbstractButton>(&bar, "buildButton");
        QVERIFY(!open->isEnabled());
        QVERIFY(!actions.openProject()->isEnabled());
        session.setQuestionModel(threeQuestions());
        QVERIFY(open->isEnabled());
        QVERIFY(actions.build()->isEnabled()); // Ctrl+B names the answers missing
        QVERIFY(!build->isEnabled());
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        QVERIFY(!build->isEnabled()); // only a check switches it on
        session.checkCompleteness();
        QVERIFY(build->isEnabled());
        // Clearing drops the model as well as the completeness, so even the build action, which
        // was enabled without any answers, goes off.
        session.clear();
        QVERIFY(!build->isEnabled());
        QVERIFY(!open->isEnabled());
        QVERIFY(!actions.build()->isEnabled());

        // The buttons trigger the window's actions.
        session.setQuestionModel(threeQuestions());
        QSignalSpy opened(actions.openProject(), &QAction::triggered);
        QSignalSpy built(actions.build(), &QAction::triggered);
        open->click();
        // click() on a disabled button does nothing, so the answers and the check have to come
        // before the click or the spy would count 0.
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        session.checkCompleteness();
        build->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(built.count(), 1);
    }

    void questionPageHandsTheTypingToTheSession()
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
        session.setLoadedProject(QString(), NameValueList({"c=kept"}));
        QVERIFY(session.setQueuePosition(2));
        QCOMPARE(section->text(), QStringLiteral("Second"));
        QCOMPARE(answer->toPlainText(), QStringLiteral("kept"));
        // Text put into the box by the session must not pass for typing: it leaves no draft and
        // nothing unsaved.
        QVERIFY(!session.hasUnsavedChanges());
        QVERIFY(!session.draft());

        // Typing is the session's draft, and unsaved; committing records it and keeps the box.
        answer->moveCursor(QTextCursor::End);
        QTest::keyClicks(answer, QStringLiteral(" more "));
        QCOMPARE(session.draft(), std::optional<QString>(QStringLiteral("kept more ")));
        // Until the commit the typed text lives only in the draft; the recorded answer is still
        // the old one.
        QCOMPARE(session.answerText(QStringLiteral("c")), QStringLiteral("kept"));
        QVERIFY(session.hasUnsavedChanges());
        QVERIFY(session.commitDraft());
        // The commit trims the ends: the draft "kept more " is recorded as "kept more", while the
        // box keeps its trailing blank.
        QCOMPARE(session.answerText(QStringLiteral("c")), QStringLiteral("kept more"));
        QCOMPARE(answer->toPlainText(), QStringLiteral("kept more "));
        // An answer replaced from elsewhere is shown; one being typed is not overwritten.
        session.setAnswers(NameValueList({"c=from elsewhere"}));
        QCOMPARE(answer->toPlainText(), QStringLiteral("from elsewhere"));
        answer->moveCursor(QTextCursor::End);
        // The "!" starts a new draft, which is why the next setAnswers leaves the box alone. The
        // commit above had ended the earlier draft, so the replacement before this one was shown.
        QTest::keyClicks(answer, QStringLiteral("!"));
        session.setAnswers(NameValueList({"c=again"}));
        QCOMPARE(answer->toPlainText(), QStringLiteral("from elsewhere!"));
    }

    // A refusal the session announces is said under the box, in words; an answer accepted takes
    // it away.
    void questionPageSaysWhyAnAnswerIsRefused()
    {
        ProjectSession session;
        ScriptedDialogs dialogs;
        QuestionPage page(session, dialogs);
        session.setQuestionModel(parseQuestionModel("(S)\nname=Who?\nnumberofkids=How many?\n"));
        auto *status = child<QLabel>(&page, "answerStatus");
        // The page is never shown, so isVisible() would be false in either case; isHidden() tells
        // whether the label itself was hidden.
        QVERIFY(status->isHidden());
        QVERIFY(!session.commitDraft(ProjectSession::Refusal::Announced));
        QVERIFY(!status->isHidden());
        QCOMPARE(status->text(), QStringLiteral("This question needs an answer."));
        // A missing answer is reported only under the box; the invalid number further down also
        // brings up a dialog.
        QVERIFY(dialogs.shown.isEmpty());
        QTest::keyClicks(page.answerBox(), QStringLiteral("Ada"));
        QVERIFY(session.commitDraft(ProjectSession::Refusal::Announced));
        QVERIFY(status->isHidden());

        // A question's message is also shown in a box; the next question starts without it.
        QVERIFY(session.moveToNext());
        QTest::keyClicks(page.answerBox(), QStringLiteral("two"));
        QVERIFY(!session.commitDraft(ProjectSession::Refusal::Announced));
        QCOMPARE(status->text(), QStringLiteral("Please enter a valid number."));
        // The list holds exactly one text, so the number's message came once and the earlier
        // refusal added none.
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information),
                 QStringList{"Please enter a valid number."});
        session.moveToPrevious();
        QVERIFY(status->isHidden());
    }

    void navigationBarMovesOnlyPastAnAcceptedAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::newRow("accepted") << "x" << 1;
        // A single blank counts as no answer, so the bar stays at position 0, while "x" takes it
        // to 1.
        QTest::newRow("refused") << " " << 0;
    }

    void navigationBarMovesOnlyPastAnAcceptedAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(int, position);
        ProjectSession session;
        NavigationBar bar(session);
        session.setQuestionModel(threeQuestions());
        auto *previous = child<QAbstractButton>(&bar, "previousButton");
        auto *progress = child<TFloatProgressBar>(&bar, "progressBar");
        QVERIFY(!previous->isEnabled());
        QCOMPARE(progress->toolTip(), QStringLiteral("Question 1 of 3"));
        QSignalSpy refused(&session, &ProjectSession::draftRefused);
        // The bar is tested without a question page, so the draft is set directly in place of
        // typing.
        session.setDraft(typed);
        child<QAbstractButton>(&bar, "nextButton")->click();
        // The expected position doubles as the outcome: 0 means one refusal signal, 1 means none.
        QCOMPARE(refused.count(), position == 0 ? 1 : 0);
        QCOMPARE(session.queuePosition(), position);
        QCOMPARE(previous->isEnabled(), position > 0);
        QCOMPARE(progress->toolTip(), QStringLiteral("Question %1 of 3").arg(position + 1));
    }

    void navigationBarSaysWhenTheLastNextFindsEverythingAnswered()
    {
        ProjectSession session;
        NavigationBar bar(session);
        session.setQuestionModel(threeQuestions());
        // Goes straight to the last question and leaves a and b unanswered.
        QVERIFY(session.setQueuePosition(2));
        QSignalSpy completed(&bar, &NavigationBar::lastQuestionCompleted);
        auto *next = child<QAbstractButton>(&bar, "nextButton");
        session.setDraft(QStringLiteral("3"));
        next->click();
        // The draft "3" answers c, but a and b are still empty, so reaching the end is not yet
        // completion.
        QCOMPARE(completed.count(), 0);
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        next->click();
        QCOMPARE(completed.count(), 1);
    }

    void questionJumpBoxOffersTheJumpOnceComplete()
    {
        ProjectSession session;
        QWidget window;
        window.resize(615, 545);
        window.show();
        QuestionJumpBox box(session, &window, &window);
        session.setQuestionModel(threeQuestions());
        auto *header = child<QLabel>(&box, "jumpHeaderLabel");
        auto *track = child<TJumpTrackBox>(&box, "jumpTrackBox");
        // What is typed counts although Next was not pressed.
        session.setDraft(QStringLiteral("1"));
        // Opening commits the draft first: the "1" is recorded for a before the header is checked.
        // With b and c still empty the track stays disabled.
        box.open(&window);
        QCOMPARE(session.answerText(QStringLiteral("a")), QStringLiteral("1"));
        QCOMPARE(header->text(), QStringLiteral("Please complete the project first"));
        QVERIFY(!track->isEnabled());
        box.popOut(false);

        // Set between the two openings, so the second one has to judge the completeness afresh.
        session.setAnswers(NameValueList({"a=1", "b=2", "c=3"}));
        box.open(&window);
        QCOMPARE(header->text(), QStringLiteral("Choose a question to go to:"));
        QCOMPARE(track->maximum(), 3.0);
        // The number shown is chosen: what is typed replaces it.
        QCOMPARE(track->numberBox()->findChild<QLineEdit *>()->selectedText(), QStringLiteral("1"));
        track->setValue(3);
        // The track counts from 1 up to the number of questions and the queue from 0, so the value
        // 3 gives position 2.
        QCOMPARE(session.queuePosition(), 2);
    }

    void buildPanelOpensWithATemplateChosen()
    {
        TestEdition edition;
        // Two templates, so that opening has to choose one of several.
        edition.write(QStringLiteral("Templates/Letter.txt"), "[a]");
        edition.write(QStringLiteral("Templates/Note.txt"), "[b]");
        ProjectSession session;
        ScriptedDialogs dialogs;
        QWidget window;
        window.resize(615, 545);
        window.show();
        DocumentBuilder builder(session, dialogs, nullptr, &window);
        BuildPanel panel(session, builder, dialogs, &window, &window);
        panel.setDataFolder(edition.dataDir());
        auto *templates = child<QListWidget>(&panel, "templateList");
        // Drops any selection made when the folder was set, so the one item found selected below
        // must come from opening the panel.
        templates->clearSelection();
        panel.toggle(&window);
        QVERIFY(panel.isVisible());
        QCOMPARE(templates->selectedItems().size(), 1);
        QVERIFY(!panel.isBuilding());
        // The same call closes the panel when it is already open.
        panel.toggle(&window);
        QVERIFY(!panel.isVisible());
    }
};

PELKO_TEST(SessionWidgetsTest)
#include "SessionWidgetsTest.moc"
