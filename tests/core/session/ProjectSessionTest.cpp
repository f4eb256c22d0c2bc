/*
 * Exercises ProjectSession as the views use it: typed text is set as a draft, and a commit, a move
 * or a save checks it against the rule of the current question and turns it into an answer. The
 * cases follow the position in the question queue, the drafts that were refused, the project file
 * behind the session and the state of unsaved changes. Signal spies check what listeners hear, and
 * how often. Failed loads are checked for leaving the session as it was.
 */
#include "core/session/ProjectSession.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sections of 3, 2 and 4 questions; q2 takes a date and q4 a number.
QuestionModel threeTwoFour()
{
    // Queue positions run through the sections from zero: A holds 0 to 2, B holds 3 and 4, C holds
    // 5 to 8. The tests below rely on these numbers, with date2 at 1, numberof4 at 3 and q5 at 4.
    // The kind of answer follows from how the variable name begins.
    return parseQuestionModel("(A)\nq1=One\ndate2=Two\nq3=Three\n(B)\nnumberof4=Four\nq5=Five\n"
                              "(C)\nq6=Six\nq7=Seven\nq8=Eight\nq9=Nine\n");
}

// What the answer box does when the user types `text` and moves on.
bool record(ProjectSession &session, const QString &text)
{
    // The result is false when the rule refuses the text; the draft is then still there, unlike
    // after an accepted answer.
    session.setDraft(text);
    return session.commitDraft();
}

} // namespace

// Each slot builds its own session and, where it needs files, its own temporary directory, so the
// slots can run alone or in any order.
class ProjectSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void movesAcrossSectionsAndStopsAtTheEnds()
    {
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QSignalSpy moved(&session, &ProjectSession::placeChanged);

        // At the first question there is nowhere to go back to, so the position stays and no
        // placeChanged is sent.
        session.moveToPrevious();
        QCOMPARE(session.queuePosition(), 0);
        QCOMPARE(moved.count(), 0);

        // Next moves past an answer its question takes.
        QList<int> positions;
        // The comma expression notes the new position and yields true, so the loop ends when
        // moveToNext returns false at the last question. That last call still commits its draft,
        // which is why eight positions go with nine answers.
        do {
            const QString variable = session.currentVar();
            session.setDraft(variable.startsWith(u"date")       ? QStringLiteral("12/31/2026")
                             : variable.startsWith(u"numberof") ? QStringLiteral("3")
                                                                : QStringLiteral("x"));
        } while (session.moveToNext() && (positions.append(session.queuePosition()), true));
        QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(session.answers().count(), 9);
        // Section and question are both counted from zero, the question within its section:
        // position 8 is the fourth question of the third section.
        QCOMPARE(session.currentSection(), 2);
        QCOMPARE(session.currentQuestion(), 3);

        // Position 3 opens section B, so one step back has to land on the last question of section
        // A and not on its first.
        QVERIFY(session.setQueuePosition(3));
        session.moveToPrevious();
        QCOMPARE(session.currentSection(), 0);
        QCOMPARE(session.currentQuestion(), 2);
        // With nine questions the highest position is 8. A jump to 9 is refused and the session
        // stays where it was.
        QVERIFY(!session.setQueuePosition(9));
        QCOMPARE(session.queuePosition(), 2);
    }

    void recordsByTheEnteredQuestionsRule()
    {
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QVERIFY(session.setQueuePosition(1));
        QCOMPARE(session.currentQuestionLine()->variableName, QStringLiteral("date2"));
        QVERIFY(!record(session, QStringLiteral("tomorrow")));
        QVERIFY(session.answers().isEmpty());
        // Blanks and line breaks around the text are trimmed before the rule looks at it. The
        // answer is then found under DATE2 as well, because names are compared without regard to
        // case.
        QVERIFY(record(session, QStringLiteral("  12/31/2026\n")));
        QCOMPARE(session.answers().value("DATE2"), QStringLiteral("12/31/2026"));

        QVERIFY(session.setQueuePosition(0));
        QVERIFY(record(session, QStringLiteral("two\nlines")));
        // Answers stand in the order they were first recorded, not in the order of the questions,
        // so date2 comes before q1. The line break is stored as a backslash and an n, which
        // answerText turns back.
        QCOMPARE(session.answers().lines(), (QStringList{"date2=12/31/2026", "q1=two\\nlines"}));
        QCOMPARE(session.answerText("q1"), QStringLiteral("two\nlines"));

        // Outside the model nothing is entered and the rule is gone.
        session.clear();
        QVERIFY(!session.currentQuestionLine());
        QCOMPARE(session.answerRule().regExp, QString());
    }

    // The edition's locale decides the rule, also for the question entered before it was set;
    // answers are kept as typed.
    void recordsInTheEditionsLocale()
    {
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QVERIFY(session.setQueuePosition(1));
        // Without an edition locale the session uses the American date form. Setting the locale
        // afterwards must replace the rule of the question already entered, without a move to
        // refresh it.
        QCOMPARE(session.answerRule().form, QStringLiteral("MM/DD/YYYY"));
        session.setEditionLocale(EditionLocale::fromName(QStringLiteral("de-DE")));
        QCOMPARE(session.editionLocale().name(), QStringLiteral("de-DE"));
        QCOMPARE(session.answerRule().form, QStringLiteral("DD.MM.YYYY"));
        // The German form wants dots and the day first, so a date the default locale would take is
        // refused.
        QVERIFY(!record(session, QStringLiteral("12/14/2026")));
        QVERIFY(record(session, QStringLiteral("14.12.2026")));

        QVERIFY(session.setQueuePosition(3));
        QCOMPARE(session.currentQuestionLine()->variableName, QStringLiteral("numberof4"));
        QCOMPARE(session.answerRule().form, QStringLiteral("1234,56"));
        // The comma is the decimal mark in this locale. The dot is refused rather than read as
        // another way to write the same number.
        QVERIFY(!record(session, QStringLiteral("95.50")));
        QVERIFY(record(session, QStringLiteral("95,50")));
        QCOMPARE(session.answers().lines(), (QStringList{"date2=14.12.2026", "numberof4=95,50"}));
    }

    void answerIsWeighedAndItsBeginningTakenWithoutTheWhole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("take");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("none") << QString() << 5 << 0 << QString();
        // The variable is written Q1 here and asked for as q1, so this row also covers the look-up
        // without regard to case.
        QTest::newRow("shorter than taken") << "Q1=ann" << 5 << 3 << "ann";
        QTest::newRow("cut") << "q1=ann lee" << 5 << 7 << "ann l";
        // Length and cut both count the stored form, where a line break takes two characters: a,
        // backslash, n and b make 4, although the text shown has 3.
        QTest::newRow("line break within") << "q1=a\\nb" << 4 << 4 << "a\nb";
        // Three stored characters are a, b and a backslash. That half of an escape is dropped, so
        // that no stray backslash is shown.
        QTest::newRow("cut inside a line break") << "q1=ab\\nc" << 3 << 5 << "ab";
        // The name ends at the first equals sign; later ones belong to the answer.
        QTest::newRow("equals sign in the answer") << "q1=x=y" << 10 << 3 << "x=y";
    }

    void answerIsWeighedAndItsBeginningTakenWithoutTheWhole()
    {
        QFETCH(QString, line);
        QFETCH(int, take);
        QFETCH(int, length);
        QFETCH(QString, beginning);
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        session.setAnswers(NameValueList(line.isEmpty() ? QStringList() : QStringList{line}));
        QCOMPARE(session.answerLength(QStringLiteral("q1")), length);
        QCOMPARE(session.answerBeginning(QStringLiteral("q1"), take), beginning);
    }

    void completeOnlyWhenEveryQuestionHasAnAnswer()
    {
        ProjectSession session;
        QVERIFY(!session.isComplete()); // no questions at all
        // The second section asks for the variable of the first again, spelled A. One answer
        // serves both questions, so the variable is listed once, in its first spelling.
        session.setQuestionModel(parseQuestionModel("(A)\na=A?\nb=B?\n(B)\nA=Again?\n"));
        QCOMPARE(session.unansweredVariables(), (QStringList{"a", "b"}));
        // An answer of nothing but blanks and tabs counts as missing.
        session.setAnswers(NameValueList({"a=1", "b= \t "}));
        QVERIFY(!session.isComplete());
        session.setAnswers(NameValueList({"a=1", "b=2"}));
        QVERIFY(session.isComplete());
    }

    // The views hear of a completeness check with its outcome, and of nothing else it does.
    void completenessCheckIsHeard()
    {
        ProjectSession session;
        session.setQuestionModel(parseQuestionModel("(A)\na=A?\n"));
        // The spies start after the questions are set, so they count just the two checks and the
        // one setAnswers below. A check that also sent answersChanged would raise that count to 2.
        QSignalSpy checked(&session, &ProjectSession::completenessChecked);
        QSignalSpy answers(&session, &ProjectSession::answersChanged);
        QVERIFY(!session.checkCompleteness());
        session.setAnswers(NameValueList({"a=1"}));
        QVERIFY(session.checkCompleteness());
        QCOMPARE(checked.count(), 2);
        QCOMPARE(checked.at(0).at(0).toBool(), false);
        QCOMPARE(checked.at(1).at(0).toBool(), true);
        QCOMPARE(answers.count(), 1);
    }

    void projectThatCannotBeReadChangesNothing()
    {
        QTemporaryDir dir;
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        session.setAnswers(NameValueList({"q1=kept"}));
        // Answer, draft and position are all set to something other than their starting values, so
        // a load that resets any of them before it fails would be noticed.
        QVERIFY(session.setQueuePosition(4));
        session.setDraft(QStringLiteral("typed"));

        QSignalSpy loaded(&session, &ProjectSession::projectLoaded);
        QVERIFY_THROWS_EXCEPTION(PelkoError, session.loadProject(dir.filePath("missing.pelq")));
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(session.answers().lines(), QStringList{"q1=kept"});
        QCOMPARE(session.draft(), std::optional<QString>(QStringLiteral("typed")));
        QCOMPARE(session.queuePosition(), 4);
        QVERIFY(session.hasUnsavedChanges());
        QCOMPARE(session.projectPath(), QString());

        // A good file replaces all of it; the save took the draft.
        session.saveProject(dir.filePath("saved.pelq"));
        QVERIFY(!session.hasUnsavedChanges());
        // The answers are emptied first, so that the ones found afterwards can only have come from
        // the file.
        session.setAnswers({});
        session.loadProject(dir.filePath("saved.pelq"));
        QCOMPARE(session.answers().lines(), (QStringList{"q1=kept", "q5=typed"}));
        QCOMPARE(session.queuePosition(), 0);
        QCOMPARE(session.projectPath(), dir.filePath("saved.pelq"));
        // Loaded again where nothing moves, the views still hear that the answers were replaced.
        session.loadProject(dir.filePath("saved.pelq"));
        QCOMPARE(loaded.count(), 2);
    }

    void fileThatIsNoProjectChangesNothing()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath("notes.txt");
        {
            // The inner block closes the file, which writes out its buffered text before
            // loadProject reads it.
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Nothing here is an answer.\n");
        }
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        // Saving first gives the session a project path. The check at the end can then tell that
        // the failed load neither cleared it nor replaced it with the path of the notes.
        session.saveProject(dir.filePath("kept.pelq"));
        session.setAnswers(NameValueList({"q1=kept"}));
        QVERIFY(session.setQueuePosition(4));
        session.setDraft(QStringLiteral("typed"));
        QSignalSpy changed(&session, &ProjectSession::answersChanged);

        QVERIFY_THROWS_EXCEPTION(PelkoError, session.loadProject(notes));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(session.answers().lines(), QStringList{"q1=kept"});
        QCOMPARE(session.queuePosition(), 4);
        QVERIFY(session.hasUnsavedChanges());
        QCOMPARE(session.projectPath(), dir.filePath("kept.pelq"));
    }

    void emptyFileLoadsAsAProjectWithoutAnswersAndSaysSo()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath("empty.pelq");
        // Opening for writing creates the file, and the temporary object closes it at the end of
        // the statement, leaving it with no bytes.
        QFile(empty).open(QIODevice::WriteOnly);
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        session.setAnswers(NameValueList({"q1=gone"}));

        session.loadProject(empty);
        QVERIFY(session.answers().isEmpty());
        QCOMPARE(session.projectPath(), empty);
        QVERIFY(session.projectFileWasEmpty());

        // A new project, a project with answers and a save are not empty files.
        session.loadProject(QString());
        QVERIFY(!session.projectFileWasEmpty());
        session.loadProject(empty);
        // No answer is held here, so the save writes a project without any. The flag still goes,
        // since it tells about the file that was loaded and not about the answers.
        session.saveProject(dir.filePath("saved.pelq"));
        QVERIFY(!session.projectFileWasEmpty());
        session.loadProject(empty);
        session.setAnswers(NameValueList({"q1=one"}));
        session.saveProject(dir.filePath("saved.pelq"));
        session.loadProject(dir.filePath("saved.pelq"));
        QVERIFY(!session.projectFileWasEmpty());
    }

    void loadedAnswersTheQuestionsWouldRefuseAreListed()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("project.pelq");
        {
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // In the default locale 31 stands in the place of the month, and 1,5 is no accepted
            // number. The plain question q1 takes any text that is not blank.
            file.write("q1=any text\nDATE2=31/4/2026\nnumberof4=1,5\n");
        }
        ProjectSession session;
        // Without questions there are no rules to break, so the list is empty.
        QVERIFY(session.invalidAnswers().isEmpty());
        session.setQuestionModel(threeTwoFour());
        session.loadProject(project);
        const QList<InvalidAnswer> invalid = session.invalidAnswers();
        QCOMPARE(invalid.size(), 2);
        // The name comes in the spelling of the question, not as DATE2 from the file, and the
        // entries follow the queue: position 1 before position 3.
        QCOMPARE(invalid.at(0).variableName, QStringLiteral("date2"));
        QCOMPARE(invalid.at(0).queuePosition, 1);
        QCOMPARE(invalid.at(0).answer, QStringLiteral("31/4/2026"));
        QCOMPARE(invalid.at(0).message, DateAnswerMessage);
        QCOMPARE(invalid.at(1).variableName, QStringLiteral("numberof4"));
        QCOMPARE(invalid.at(1).queuePosition, 3);

        // Typing a good answer over one takes it off the list.
        QVERIFY(session.setQueuePosition(1));
        // A month without a leading zero is accepted. The list shrinks at once, without loading
        // the project again.
        QVERIFY(record(session, QStringLiteral("4/30/2026")));
        QCOMPARE(session.invalidAnswers().size(), 1);
        QCOMPARE(session.invalidAnswers().at(0).variableName, QStringLiteral("numberof4"));
    }

    void projectRoundTripKeepsEveryLineInItsPlace()
    {
        QTemporaryDir dir;
        // As another program would write it: UTF-8 without a mark, CR LF, a line no question
        // uses, an empty answer and a backslash that starts no escape.
        const QString byHand = dir.filePath("by hand.pelq");
        {
            QFile file(byHand);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The bytes C3 AB are ë in UTF-8, and the blank after them ends the hex escape. The
            // doubled backslashes are single ones in the file, standing before U and a, which
            // start no escape.
            file.write("clientnotes=Zo\xC3\xAB kept\r\nq1=old\r\nplan=\r\nq3=C:\\Users\\ann\r\n");
        }
        ProjectSession session;
        session.setQuestionModel(parseQuestionModel("(A)\nq1=One\nplan=Plan\nq3=Three\n"));
        session.loadProject(byHand);
        // A line with an empty value does not count as an answer, though it is kept in the file.
        // The variable clientnotes is not asked for, so it plays no part here.
        QCOMPARE(session.unansweredVariables(), QStringList{"plan"});
        QCOMPARE(session.answerText("q3"), QStringLiteral("C:\\Users\\ann"));

        // The session is still at position 0, so this replaces q1. Its line must stay second,
        // between clientnotes and plan, rather than move to the end.
        QVERIFY(record(session, QStringLiteral("two\nlines, one \\ backslash")));
        const QString saved = dir.filePath("saved.pelq");
        session.saveProject(saved);

        // The line break is escaped, while the backslash before a blank stays single because
        // reading it back cannot mistake it for an escape.
        const QStringList expected{QStringLiteral("clientnotes=Zoë kept"),
                                   QStringLiteral("q1=two\\nlines, one \\ backslash"),
                                   "plan=", QStringLiteral("q3=C:\\Users\\ann")};
        ProjectSession reopened;
        reopened.setQuestionModel(parseQuestionModel("(A)\nq1=One\nplan=Plan\nq3=Three\n"));
        reopened.loadProject(saved);
        QCOMPARE(reopened.answers().lines(), expected);
        QCOMPARE(reopened.answerText("q1"), QStringLiteral("two\nlines, one \\ backslash"));
        QCOMPARE(reopened.unansweredVariables(), QStringList{"plan"});

        // The hand-written file and the one the program wrote read alike, but for the answer
        // given in between.
        session.loadProject(byHand);
        QStringList fromHand = session.answers().lines();
        // The file written by hand was never saved over, so it still says "q1=old". With that one
        // line exchanged, the other three have to match exactly.
        fromHand[1] = expected[1];
        QCOMPARE(fromHand, expected);
    }
    // The draft is what the box holds: no answer changes until a move, a save or a commit takes
    // it, and each of them does.
    void everyMoveAndSaveCommitsTheDraft_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("position"); // where the step leaves the session
        QTest::newRow("next") << "next" << 1;
        // There is no question before the first, so the position stays at 0, but the draft must be
        // committed all the same.
        QTest::newRow("previous") << "previous" << 0;
        QTest::newRow("jump") << "jump" << 5;
        QTest::newRow("save") << "save" << 0;
        QTest::newRow("commit") << "commit" << 0;
    }

    void everyMoveAndSaveCommitsTheDraft()
    {
        QFETCH(QString, step);
        QFETCH(int, position);
        QTemporaryDir dir;
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QSignalSpy accepted(&session, &ProjectSession::draftAccepted);
        session.setDraft(QStringLiteral("  typed  "));
        // Until a step takes it, the draft keeps the blanks the user typed and the answers do not
        // change.
        QVERIFY(session.answers().isEmpty());
        QCOMPARE(session.draft(), std::optional<QString>(QStringLiteral("  typed  ")));
        if (step == u"next")
            QVERIFY(session.moveToNext());
        else if (step == u"previous")
            session.moveToPrevious();
        else if (step == u"jump")
            QVERIFY(session.setQueuePosition(5));
        else if (step == u"save")
            session.saveProject(dir.filePath("saved.pelq"));
        else
            QVERIFY(session.commitDraft());
        // Whichever step was taken, the text is trimmed, recorded once under q1, and announced
        // once.
        QCOMPARE(session.answers().lines(), QStringList{"q1=typed"});
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(session.queuePosition(), position);
        // Committed, the draft is gone; the question entered has none of its own.
        QVERIFY(!session.draft());
    }

    // A refused draft stays with its question: Next stays, the other moves go on without it, and
    // the draft comes back with the question until an answer is accepted. A blank one goes.
    void refusedDraftStaysWithItsQuestion()
    {
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QVERIFY(session.setQueuePosition(3)); // numberof4
        // A valid answer comes first, so that the test can tell a refused draft from the recorded
        // answer it must not overwrite.
        QVERIFY(record(session, QStringLiteral("2")));
        session.setDraft(QStringLiteral("two or three"));
        QVERIFY(!session.moveToNext());
        QCOMPARE(session.queuePosition(), 3);
        // Going back leaves the refused draft behind: the recorded 2 stays, and the question now
        // entered is not marked as refused, because the mark belongs to the question that was
        // left.
        session.moveToPrevious();
        QCOMPARE(session.queuePosition(), 2);
        QCOMPARE(session.answers().value("numberof4"), QStringLiteral("2"));
        QVERIFY(!session.isCurrentAnswerRefused());
        QVERIFY(session.setQueuePosition(3));
        QCOMPARE(session.draft(), std::optional<QString>(QStringLiteral("two or three")));
        QVERIFY(session.isCurrentAnswerRefused());

        // Emptied, the box gives the recorded answer back.
        session.setDraft(QStringLiteral(" \n "));
        // A blank draft is not accepted as an answer either, but it is not kept like other refused
        // text. Once the question is left the draft is gone, and the 2 shows again.
        QVERIFY(!session.commitDraft());
        session.moveToPrevious();
        QVERIFY(session.setQueuePosition(3));
        QVERIFY(!session.draft());
        QVERIFY(!session.isCurrentAnswerRefused());
        QCOMPARE(session.answerText("numberof4"), QStringLiteral("2"));

        // Mended, the answer is recorded and the refusal is over.
        session.setDraft(QStringLiteral("x"));
        session.moveToPrevious();
        QVERIFY(session.setQueuePosition(3));
        QVERIFY(session.isCurrentAnswerRefused());
        session.setDraft(QStringLiteral("3"));
        // This time Next goes on, since 3 is accepted; that drops the draft and ends the refusal,
        // so coming back shows the new answer alone.
        QVERIFY(session.moveToNext());
        QVERIFY(session.setQueuePosition(3));
        QVERIFY(!session.draft());
        QVERIFY(!session.isCurrentAnswerRefused());
        QCOMPARE(session.answerText("numberof4"), QStringLiteral("3"));
    }

    // A refusal is told only where the step stops for it, with the rule's message; an answer
    // never typed is checked as it stands.
    void refusalIsToldWhereTheStepStops_data()
    {
        QTest::addColumn<QByteArray>("vars");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("typed"); // null: nothing typed
        QTest::addColumn<QString>("message");
        QTest::newRow("date, its kind's message")
            << QByteArray("(A)\ndatestart=When?\n") << QStringList() << "12-31-1980" << DateAnswerMessage;
        // The text after the bars in the question line is its own message, and it is given in
        // place of the usual one for numbers.
        QTest::newRow("number, own message")
            << QByteArray("(A)\nnumberofkids=How many?|||Digits only.\n") << QStringList() << "+3"
            << "Digits only.";
        QTest::newRow("plain without a message, nothing typed")
            << QByteArray("(A)\nname=Who?\n") << QStringList() << QString() << QString();
        // The stored line is not empty, but once its escape is read it holds only a line break and
        // two blanks, so it counts as blank. A plain question has no message to give, so the text
        // sent is empty.
        QTest::newRow("blank answer loaded")
            << QByteArray("(A)\nname=Who?\n") << QStringList{"name=\\n  "} << QString() << QString();
        QTest::newRow("loaded answer its check refuses")
            << QByteArray("(A)\ndatestart=When?\n") << QStringList{"datestart=31/4/2026"} << QString()
            << DateAnswerMessage;
    }

    void refusalIsToldWhereTheStepStops()
    {
        QFETCH(QByteArray, vars);
        QFETCH(QStringList, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString project = dir.filePath("loaded.pelq");
        {
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A file holding just a line break would be refused as no project, so a row without
            // answers writes a line for a variable that is not asked for.
            file.write((loaded.isEmpty() ? QStringLiteral("other=1") : loaded.join(u'\n')).toUtf8() + "\n");
        }
        ProjectSession session;
        session.setQuestionModel(parseQuestionModel(vars));
        session.loadProject(project);
        // A null text means that nothing was typed. Setting it as a draft anyway would blur the
        // difference between an untouched box and an emptied one.
        if (!typed.isNull())
            session.setDraft(typed);
        QSignalSpy refused(&session, &ProjectSession::draftRefused);
        // The result is false in all three calls, and only the announced commit sends
        // draftRefused. The repeated calls also show that a refusal does not use up the draft.
        QVERIFY(!session.commitDraft(ProjectSession::Refusal::Silent));
        QCOMPARE(refused.count(), 0);
        QVERIFY(!session.moveToNext());
        QCOMPARE(refused.count(), 0);
        QVERIFY(!session.commitDraft(ProjectSession::Refusal::Announced));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), message);
        // Only typing is a change.
        QCOMPARE(session.hasUnsavedChanges(), !typed.isNull());
    }

    // Unsaved is what differs from the answers loaded, saved or built from last, drafts included.
    void unsavedFollowsWhatTheSessionHolds()
    {
        QTemporaryDir dir;
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QSignalSpy flips(&session, &ProjectSession::unsavedChangesChanged);
        session.setDraft(QStringLiteral("a"));
        QVERIFY(session.hasUnsavedChanges());
        session.setDraft(QString());
        QVERIFY(!session.hasUnsavedChanges()); // typed and taken back
        QVERIFY(record(session, QStringLiteral("one")));
        QVERIFY(session.hasUnsavedChanges());
        session.setDraft(QStringLiteral(" one\n"));
        QVERIFY(session.hasUnsavedChanges());
        session.saveProject(dir.filePath("saved.pelq"));
        QVERIFY(!session.hasUnsavedChanges());
        // The draft is compared after trimming: " one " would be recorded as "one", which is what
        // the file already holds.
        session.setDraft(QStringLiteral(" one "));
        QVERIFY(!session.hasUnsavedChanges()); // what a commit would record is what is saved
        // The four changes are: on with "a", off when it is taken back, on with "one", off with
        // the save. Steps that leave the state as it was send nothing.
        QCOMPARE(flips.count(), 4);

        // A refused draft left behind is unsaved work; a build takes it as it is.
        QVERIFY(session.setQueuePosition(3));
        session.setDraft(QStringLiteral("many"));
        session.moveToPrevious();
        QVERIFY(session.hasUnsavedChanges());
        // Building a document sets a new point of comparison that includes the refused draft.
        // Coming back to the question brings "many" up again without counting as a change, while
        // "many more" differs from it.
        session.noteDocumentSaved(dir.filePath("letter.txt"));
        QVERIFY(!session.hasUnsavedChanges());
        QVERIFY(session.setQueuePosition(3));
        QVERIFY(!session.hasUnsavedChanges());
        session.setDraft(QStringLiteral("many more"));
        QVERIFY(session.hasUnsavedChanges());

        // Restored answers are unsaved until saved, whatever they hold.
        session.restoreUnsavedAnswers(NameValueList({"q1=one"}), QString());
        QVERIFY(session.hasUnsavedChanges());
        QVERIFY(!session.draft());
        session.saveProject(dir.filePath("restored.pelq"));
        QVERIFY(!session.hasUnsavedChanges());
        // A project loaded holds nothing unsaved.
        session.setDraft(QStringLiteral("x"));
        // Loading throws away the draft typed just before, so that it cannot count against the
        // project that replaces it.
        session.loadProject(dir.filePath("saved.pelq"));
        QVERIFY(!session.hasUnsavedChanges());
    }

    void answersWithDraftHoldWhatNextWouldKeep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("kept");
        // The accepted draft is trimmed and added behind the answers; a refused one is left out
        // rather than failing the call.
        QTest::newRow("accepted") << " 2 " << QStringList{"q1=one", "numberof4=2"};
        QTest::newRow("refused") << "two" << QStringList{"q1=one"};
    }

    void answersWithDraftHoldWhatNextWouldKeep()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, kept);
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        QVERIFY(record(session, QStringLiteral("one")));
        QVERIFY(session.setQueuePosition(3));
        session.setDraft(typed);
        QCOMPARE(session.answersWithDraft().lines(), kept);
        // The draft went into a copy: asking for the answers with it must not record it.
        QCOMPARE(session.answers().lines(), QStringList{"q1=one"});
    }

    void characterCountCountsTheAnswerAsTyped_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("plain") << "q1=ann" << 3;
        // The escapes count as the characters they stand for: a, line feed, b, carriage return,
        // line feed and c make 6. The answerLength test above counts the stored form instead.
        QTest::newRow("line breaks") << "q1=a\\nb\\r\\nc" << 6;
        // A doubled backslash before n stands for one backslash, so the text is C:\new with 6
        // characters and no line break.
        QTest::newRow("a backslash before n") << "q1=C:\\\\new" << 6;
        // Stored are a, three backslashes and n. The first two give one backslash, the third forms
        // a line break with the n, and with the a that makes 3.
        QTest::newRow("a backslash before a line break") << "q1=a\\\\\\n" << 3;
        // Before a letter that could not form an escape the backslashes stand for themselves, so
        // both at the start count: 8 characters up to "server" and 6 for the rest.
        QTest::newRow("backslashes before anything else") << "q1=\\\\server\\share" << 14;
    }

    void characterCountCountsTheAnswerAsTyped()
    {
        QFETCH(QString, line);
        QFETCH(int, count);
        ProjectSession session;
        session.setQuestionModel(threeTwoFour());
        session.setAnswers(NameValueList(line.isEmpty() ? QStringList() : QStringList{line}));
        QCOMPARE(session.answerCharacterCount(QStringLiteral("q1")), count);
        // The count must agree with the text that answerText gives, so a change to how escapes are
        // read has to reach both.
        QCOMPARE(session.answerCharacterCount(QStringLiteral("q1")), session.answerText("q1").size());
    }
};

PELKO_TEST(ProjectSessionTest)
#include "ProjectSessionTest.moc"
