/*
 * Feeds question models and answer lines to InvalidAnswers and checks what it reports. Both tests
 * build the model from text with ParseQuestionModel, so the parser's rules shape the input too.
 * The table-driven test joins each report into one string, so a single list comparison covers
 * content, order and count; the second test reads the queue positions, which those strings leave
 * out.
 */
#include "core/wizard/InvalidAnswers.h"
#include "common/TestRegistry.h"
#include "core/base/NameValueList.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/VariableFile.h"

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
        // The answers stand in the opposite order to the questions: datestart is asked first, so
        // it is reported first.
        QTest::newRow("a day that is not, a comma")
            << QStringList{"numberofrate=1,5", "datestart=31/4/2026"}
            << QStringList{"datestart:31/4/2026:" + date, "numberofrate:1,5:" + number};
        // The doubled backslashes put \r\n into the line as escapes, which must become line breaks
        // before trimming can remove them.
        QTest::newRow("trimmed before the check, blank left to completeness")
            << QStringList{"datestart= 4/30/2026\\r\\n", "numberofrate=  "} << QStringList{};
        QTest::newRow("escaped line break inside the answer")
            << QStringList{"numberofrate=1\\n5"} << QStringList{"numberofrate:1\n5:" + number};
        QTest::newRow("names in another letter case, first line wins")
            << QStringList{"DATESTART=someday", "datestart=4/30/2026"}
            << QStringList{"datestart:someday:" + date};
        QTest::newRow("the question's own message, even an empty one")
            << QStringList{"numberofweeks=six", "dateend=never"}
            << QStringList{"numberofweeks:six:Weeks, as digits.", "dateend:never:"};
        QTest::newRow("a name no question uses") << QStringList{"dateother=never"} << QStringList{};
    }

    void refusedAsTheAnswerBoxRefuses()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, reported);
        // "Datum" takes any text: the prefixes compare with their letter case.
        const QuestionModel model = ParseQuestionModel(
            "(One)\ndatestart=Start\nnotes=Notes\nnumberofrate=Rate\n(Two)\nDatum=Datum\n"
            "numberofweeks=Weeks|||Weeks, as digits.\ndateend=End|||\ndatestart=Start again\n");
        // datestart is asked twice in this model, yet the rows expect one report for it; a second
        // would lengthen the list.
        QStringList seen;
        for (const InvalidAnswer &invalid : InvalidAnswers(model.Questions, NameValueList(answers)))
            seen.append(invalid.VariableName + u':' + invalid.Answer + u':' + invalid.Message);
        QCOMPARE(seen, reported);
    }

    void reportsTheFirstQuestionOfAVariable()
    {
        const QuestionModel model =
            ParseQuestionModel("(One)\nq=Q\ndatestart=Start\n(Two)\nnumberofx=X\nDateStart=Again\n");
        const QList<InvalidAnswer> invalid =
            InvalidAnswers(model.Questions, NameValueList({"datestart=x", "numberofx=y"}));
        QCOMPARE(invalid.size(), 2);
        // Counted from 0 across sections, q is 0, datestart 1, numberofx 2 and the repeated
        // DateStart 3.
        QCOMPARE(invalid.at(0).QueuePosition, 1);
        QCOMPARE(invalid.at(1).QueuePosition, 2);
    }
};

PELKO_TEST(InvalidAnswersTest)
#include "InvalidAnswersTest.moc"
