/*
 * Checks that findInvalidAnswers, which goes through a finished set of answers, refuses what the
 * answer box would refuse one at a time. The tests parse a small question file, pass its questions
 * and the stored, escaped answers, and compare the variables, answers and messages reported. The
 * long answers are held against isAcceptableAnswer on the whole text, so that reading only a
 * beginning cannot change a verdict.
 */
#include "core/wizard/InvalidAnswers.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionModel.h"

#include <QTest>

class InvalidAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the answers lines, then the variables reported as "name:answer:message".
    void refusedAsTheAnswerBoxRefuses_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("reported");
        const QString date = DateAnswerMessage;
        const QString number = NumberAnswerMessage;
        QTest::newRow("good answers")
            << QStringList{"datestart=4/30/2026", "numberofrate=-1.5", "notes=31/4"} << QStringList{};
        // The answers come number first, but the report follows the order of the questions, where
        // datestart comes first.
        QTest::newRow("a day that is not, a comma")
            << QStringList{"numberofrate=1,5", "datestart=31/4/2026"}
            << QStringList{"datestart:31/4/2026:" + date, "numberofrate:1,5:" + number};
        // The stored line break is escaped text, so it has to be unescaped before trimming can
        // remove it. An answer of blanks only is not reported as invalid.
        QTest::newRow("trimmed before the check, blank left to completeness")
            << QStringList{"datestart= 4/30/2026\\r\\n", "numberofrate=  "} << QStringList{};
        // A break in the middle survives trimming, so 1 and 5 do not join to 15, and the report
        // shows the answer with a real line break.
        QTest::newRow("escaped line break inside the answer")
            << QStringList{"numberofrate=1\\n5"} << QStringList{"numberofrate:1\n5:" + number};
        // The first line that matches in any letter case counts, so the good date after it does
        // not help. The report uses the question's spelling of the name.
        QTest::newRow("names in another letter case, first line wins")
            << QStringList{"DATESTART=someday", "datestart=4/30/2026"}
            << QStringList{"datestart:someday:" + date};
        // An empty message still means a refused answer: dateend is reported with nothing after
        // its last colon.
        QTest::newRow("the question's own message, even an empty one")
            << QStringList{"numberofweeks=six", "dateend=never"}
            << QStringList{"numberofweeks:six:Weeks, as digits.", "dateend:never:"};
        // The name begins like a date's, but the search starts from the questions, so an answer
        // without one is passed over.
        QTest::newRow("a name no question uses") << QStringList{"dateother=never"} << QStringList{};
    }

    void refusedAsTheAnswerBoxRefuses()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, reported);
        // "Datum" takes any text: the prefixes compare with their letter case.
        const QuestionModel model = parseQuestionModel(
            "(One)\ndatestart=Start\nnotes=Notes\nnumberofrate=Rate\n(Two)\nDatum=Datum\n"
            "numberofweeks=Weeks|||Weeks, as digits.\ndateend=End|||\ndatestart=Start again\n");
        // Joining the three parts into one string lets a single comparison check order, number and
        // content.
        QStringList seen;
        for (const InvalidAnswer &invalid : findInvalidAnswers(model.questions, NameValueList(answers)))
            seen.append(invalid.variableName + u':' + invalid.answer + u':' + invalid.message);
        QCOMPARE(seen, reported);
    }

    // Long answers are judged by their beginning where it decides: the verdict is the answer
    // box's on the whole answer, and the beginning kept is the whole answer's.
    void longAnswersJudgedAsTheirWhole_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<bool>("refused");
        // 22 characters 500 times make 11000, far longer than a date or number needs.
        const QString prose = QStringLiteral("All work and no play. ").repeated(500);
        QTest::newRow("prose for a date") << "datestart" << prose << true;
        QTest::newRow("prose for a number, lines")
            << "numberofrate" << QString(prose).replace(u'.', QStringLiteral("\\n")) << true;
        // Each break takes four characters when escaped, so 12000 characters of blanks come before
        // the date and the beginning alone would look like an empty answer.
        QTest::newRow("a date after blank lines")
            << "datestart" << QStringLiteral("\\r\\n").repeated(3000) + "4/30/2026" << false;
        QTest::newRow("a date before blanks") << "datestart"
                                              << "4/30/2026" + QString(5000, u' ') << false;
        // The beginning reads as a good date and only the last character spoils it, so here the
        // beginning must not decide.
        QTest::newRow("a date, blanks, a word") << "datestart"
                                                << "4/30/2026" + QString(5000, u' ') + "x" << true;
        // Cut between a backslash and its letter, the beginning would end in a backslash.
        QTest::newRow("a number cut inside an escape") << "numberofrate"
                                                       << "1." + QString(4093, u'0') + "\\r\\n"
                                                       << false;
        // With 5000 significant digits the answer is over the limit long before its end, unlike
        // the zeros of the row above.
        QTest::newRow("more digits than builds keep") << "numberofrate" << QString(5000, u'7') << true;
        QTest::newRow("digits, then prose") << "numberofrate"
                                            << "123" + prose << true;
        // The beginning read holds fewer characters than are shown of the answer.
        QTest::newRow("prose after blank lines")
            << "datestart" << QStringLiteral("\\n").repeated(2040) + prose << true;
    }

    void longAnswersJudgedAsTheirWhole()
    {
        QFETCH(QString, variable);
        QFETCH(QString, escaped);
        QFETCH(bool, refused);
        const QuestionModel model = parseQuestionModel("(One)\ndatestart=Start\nnumberofrate=Rate\n");
        // Unescaping comes first, since an escaped break at the ends turns into a blank that can
        // be trimmed only then.
        const QString whole = trimControl(unescapeAnswer(escaped));
        const AnswerRule rule = answerRuleFor(splitQuestionLine(variable + "=Q"));
        // The row's own expectation is checked against the answer box's rule first, so a wrong row
        // shows up here and not as a fault of the search.
        QCOMPARE(!isAcceptableAnswer(whole, rule), refused);
        const NameValueList answers({variable + u'=' + escaped});
        const QList<InvalidAnswer> invalid = findInvalidAnswers(model.questions, answers);
        QCOMPARE(invalid.size(), refused ? 1 : 0);
        // The 80 limits how much of the answer is reported, not how much is judged, so the count
        // must be the same as without it.
        const QList<InvalidAnswer> shortened = findInvalidAnswers(model.questions, answers, {}, 80);
        QCOMPARE(shortened.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(invalid.at(0).answer, whole);
            // With 2040 escaped breaks in front, 4080 characters pass before the prose starts,
            // leaving 16 of the first 4096. The 80 wanted here must therefore come from further
            // on.
            QCOMPARE(shortened.at(0).answer, whole.left(80));
            QCOMPARE(shortened.at(0).variableName, variable);
        }
    }

    void reportsTheFirstQuestionOfAVariable()
    {
        const QuestionModel model =
            parseQuestionModel("(One)\nq=Q\ndatestart=Start\n(Two)\nnumberofx=X\nDateStart=Again\n");
        const QList<InvalidAnswer> invalid =
            findInvalidAnswers(model.questions, NameValueList({"datestart=x", "numberofx=y"}));
        QCOMPARE(invalid.size(), 2);
        // Positions start at 0 and run on across sections: q is 0, datestart 1, numberofx 2 and
        // DateStart 3. The repeated variable is reported at its first place, 1, and not again at
        // 3.
        QCOMPARE(invalid.at(0).queuePosition, 1);
        QCOMPARE(invalid.at(1).queuePosition, 2);
    }
};

PELKO_TEST(InvalidAnswersTest)
#include "InvalidAnswersTest.moc"
