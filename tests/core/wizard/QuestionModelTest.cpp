/*
 * Checks how a wizard's question text is read and how the result is used: splitting one question
 * line, turning a section and question into one running position and back, turning a typed number
 * into a position, and deciding whether the answers are complete. Slots ending in _data fill a
 * table, and Qt Test runs the slot of the same name once for each row. The tests share no state,
 * so their order doesn't matter. Those after the parser's build their lines and sections by hand,
 * so a parser fault doesn't spread to them.
 */
#include "core/wizard/QuestionModel.h"
#include "common/TestRegistry.h"
#include "core/base/NameValueList.h"
#include "core/base/PelkoError.h"
#include "core/wizard/AnswersComplete.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionQueue.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using Sections = QList<QStringList>;

class QuestionModelTest : public QObject
{
    Q_OBJECT

private slots:
    void grammar_data()
    {
        // Column names and types must match the QFETCH lines in grammar(); a mismatch shows up
        // only at run time.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Sections>("questions");

        // Three headings give two names, because (Empty) has no question before the next heading.
        // The greeting before the first heading and the comment vanish, and question lines are
        // kept whole, with = and ||| unsplit.
        QTest::newRow("example file")
            << "Welcome to the wizard\n(About you)\n; internal note\n"
               "firstname=What is your first name?\n"
               "dateofbirth=When were you born?|||Type it like 12/31/1980.\n"
               "(Empty)\n(Numbers)\nnumberofkids=How many children do you have?\n"
            << QStringList{"About you", "Numbers"}
            << Sections{{"firstname=What is your first name?",
                         "dateofbirth=When were you born?|||Type it like 12/31/1980."},
                        {"numberofkids=How many children do you have?"}};
        // Only the outer blanks go. Those around = stay in the stored line and are trimmed later
        // by splitQuestionLine().
        QTest::newRow("indented lines trimmed before they are read")
            << "   ; comment\n\t  (Intro)  \n  \t# another\n   name = Your name?  \n"
            << QStringList{"Intro"} << Sections{{"name = Your name?"}};
        // An opening bracket alone makes a heading. The last character is cut without a check for
        // ")", so "(Intro" becomes "Intr".
        QTest::newRow("last character dropped whatever it is") << "(Intro\nq=1\n"
                                                               << QStringList{"Intr"} << Sections{{"q=1"}};
        // A nameless heading still opens a section; otherwise b=2 would fall in with a=1.
        QTest::newRow("heading of one or two characters has no name")
            << "(\na=1\n()\nb=2\n"
            << QStringList{"", ""} << Sections{{"a=1"}, {"b=2"}};
        QTest::newRow("duplicate headings stay two sections")
            << "(Same)\na=1\n(Same)\nb=2\n"
            << QStringList{"Same", "Same"} << Sections{{"a=1"}, {"b=2"}};
        // Comments and blank lines don't count as questions, whether another heading follows or
        // the text ends.
        QTest::newRow("heading followed only by comments is dropped")
            << "(Lonely)\n# c\n\n; d\n(Kept)\nx=1\n(Also lonely)\n  \n"
            << QStringList{"Kept"} << Sections{{"x=1"}};
        QTest::newRow("questions before the first heading are ignored") << "a=1\nb=2\n(Only heading)\n"
                                                                        << QStringList{} << Sections{};
        // The line is kept and counted, although splitQuestionLine() finds no variable name in it.
        QTest::newRow("line without = is a question") << "(S)\njust some text\n"
                                                      << QStringList{"S"} << Sections{{"just some text"}};
        // A lone CR must end a line too, or "(A)" and "a=1" would be read as one.
        QTest::newRow("CR, LF and CR LF line ends")
            << "(A)\ra=1\r\n(B)\nb=2\r" << QStringList{"A", "B"} << Sections{{"a=1"}, {"b=2"}};
        QTest::newRow("empty text") << "" << QStringList{} << Sections{};
    }

    void grammar()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(Sections, questions);
        const QuestionModel model = parseQuestionModel(text);
        QCOMPARE(model.sectionNames, names);
        QCOMPARE(model.questions, questions);
        // Summed from the expected sections, not from the model's own, so the stored total is
        // checked independently.
        int total = 0;
        for (const QStringList &section : questions)
            total += int(section.size());
        QCOMPARE(model.totalQuestions, total);
    }

    void totalCountsDuplicateVariables()
    {
        // x, X and x name the same variable when case is ignored, yet each line counts: 3, not 1.
        const QuestionModel model = parseQuestionModel("(A)\nx=1\nX=2\n(B)\nx=3\n");
        QCOMPARE(model.totalQuestions, 3);
    }

    void unreadableFileThrows()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(PelkoError, readQuestionModel(dir.filePath("missing.txt")));
    }

    void questionLinePieces_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("hasMessage");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "firstname=What is your first name?"
                               << "firstname"
                               << "What is your first name?" << false << "";
        QTest::newRow("blanks around every piece") << " name = Your name? ||| Tell us. "
                                                   << "name"
                                                   << "Your name?" << true << "Tell us.";
        // Any further = belongs to the question text, so questions may contain the sign.
        QTest::newRow("only the first = splits") << "a=b=c"
                                                 << "a"
                                                 << "b=c" << false << "";
        QTest::newRow("only the first ||| splits") << "x=Q|||one|||two"
                                                   << "x"
                                                   << "Q" << true << "one|||two";
        // The optional tells an empty message from none: a line ending in ||| has one, a line
        // without ||| doesn't.
        QTest::newRow("empty message is still a message") << "x=Q|||"
                                                          << "x"
                                                          << "Q" << true << "";
        // Without = nothing is kept, not even the message after |||.
        QTest::newRow("no =") << "just text|||m"
                              << ""
                              << "" << false << "";
    }

    void questionLinePieces()
    {
        QFETCH(QString, line);
        QFETCH(QString, variable);
        QFETCH(QString, question);
        QFETCH(bool, hasMessage);
        QFETCH(QString, message);
        const QuestionLine pieces = splitQuestionLine(line);
        QCOMPARE(pieces.variableName, variable);
        // The shortcut must give the same name as the full split, including the empty name for a
        // line without =.
        QCOMPARE(questionVariableName(line), variable);
        QCOMPARE(pieces.questionText, question);
        QCOMPARE(pieces.errorMessage.has_value(), hasMessage);
        if (hasMessage)
            QCOMPARE(*pieces.errorMessage, message);
    }

    void queuePositions()
    {
        // Sections of 3, 2 and 4 questions.
        const Sections model{{"a=", "b=", "c="}, {"d=", "e="}, {"f=", "g=", "h=", "i="}};
        // Section and question both count from 0: sections 0 and 1 hold 3 + 2 questions, plus 1
        // gives 6.
        QCOMPARE(queuePositionOf(model, {2, 1}), 6);
        QCOMPARE(queuePositionOf(model, {1, 0}), 3);
        // Every valid position, 0 to 8, must survive the way to a place and back. The QVERIFY
        // leaves the test before an empty optional could be dereferenced.
        for (int position = 0; position < 9; ++position) {
            const std::optional<QuestionPlace> place = placeAtQueuePosition(model, position);
            QVERIFY(place);
            QCOMPARE(queuePositionOf(model, *place), position);
        }
        QCOMPARE(placeAtQueuePosition(model, 6)->section, 2);
        QCOMPARE(placeAtQueuePosition(model, 6)->question, 1);
        // 9 is one past the last question, and an empty model has no position 0 either.
        QVERIFY(!placeAtQueuePosition(model, 9));
        QVERIFY(!placeAtQueuePosition(model, -1));
        QVERIFY(!placeAtQueuePosition({}, 0));
    }

    void jumpNumbersRoundHalfToEven_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("position");
        // Typed numbers count from 1, positions from 0, and rounding comes first: 4.6 becomes 5,
        // then 4. Ties go to the even neighbour: 2.5 becomes 2, then 1, while 3.5 becomes 4, then
        // 3.
        QTest::newRow("4.6") << 4.6 << 4;
        QTest::newRow("2.5") << 2.5 << 1;
        QTest::newRow("3.5") << 3.5 << 3;
        QTest::newRow("1.4") << 1.4 << 0;
        // Neither this nor 1e12 can become an int, so both give -1, which placeAtQueuePosition()
        // answers with no place.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1;
        QTest::newRow("far too large") << 1e12 << -1;
    }

    void jumpNumbersRoundHalfToEven()
    {
        QFETCH(double, number);
        QFETCH(int, position);
        QCOMPARE(queuePositionForJumpNumber(number), position);
    }

    void completeness_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all answered, names in any case") << QStringList{"A=1", "b=2", "c=3"} << true;
        QTest::newRow("one missing") << QStringList{"a=1", "c=3"} << false;
        QTest::newRow("one blank") << QStringList{"a=1", "b= \t ", "c=3"} << false;
        // The later b=2 doesn't make up for the empty first b.
        QTest::newRow("first line of a name wins") << QStringList{"a=1", "b=", "b=2", "c=3"} << false;
    }

    void completeness()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, complete);
        // The blanks around b check that the variable name is trimmed before its answer is looked
        // up.
        const Sections model{{"a=Q1", " b =Q2"}, {"c=Q3"}};
        QCOMPARE(allQuestionsAnswered(model, NameValueList(answers)), complete);
        // With no questions there is nothing left to answer, even when the answer list is empty.
        QVERIFY(allQuestionsAnswered({}, NameValueList()));
    }
};

PELKO_TEST(QuestionModelTest)
#include "QuestionModelTest.moc"
