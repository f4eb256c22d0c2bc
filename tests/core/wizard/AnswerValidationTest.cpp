/*
 * Checks which answers a question accepts and what it says when it refuses one. Each table test
 * builds or takes a question line, splits it, derives an AnswerRule from it and then tries an
 * answer or reads the rule's message and form. The variable's name decides between date, number
 * and plain text, the text after the bars can replace the message, and an optional EditionLocale
 * changes the written form. The tests share no state, so a row can be added or dropped without
 * touching the others.
 */
#include "core/wizard/AnswerValidation.h"
#include "common/TestRegistry.h"
#include "core/wizard/QuestionLine.h"

#include <QTest>

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row. The
// column names and types there must match the QFETCH lines, or the test fails when it runs.
class AnswerValidationTest : public QObject
{
    Q_OBJECT

private slots:
    void answersOfEachKind_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        // Four year digits are the year typed, down to the year 1 and up to 9999.
        const QStringList goodDates{"1/2/2020", "01/02/20", "12/31/1980", "2/29/2024",
                                    "02/29/00", "1/1/0050", "1/1/0001",   "12/31/9999"};
        // The pattern's shape, and then a real day: no month 13, no day 45, no February 30,
        // no February 29 outside a leap year, no day or month 0, no year 0.
        const QStringList badDates{"1/2/020",   "12-31-1980", "1/2/2020x", "",
                                   "a1/2/2020", "13/45/2026", "2/30/2024", "2/29/2023",
                                   "0/10/2026", "4/31/2026",  "1/0/2026",  "1/1/0000"};
        // The good dates go to dateofbirth and the bad ones to date_start, two names that share
        // only their beginning, so what follows it has no say in the rule.
        for (const QString &answer : goodDates)
            QTest::addRow("date %s", qPrintable(answer)) << "dateofbirth" << answer << true;
        for (const QString &answer : badDates)
            QTest::addRow("date '%s'", qPrintable(answer)) << "date_start" << answer << false;
        // Up to 15 significant digits, all that builds keep; zeros before them and at the end of
        // a fraction do not count.
        const QStringList goodNumbers{"3",
                                      "-3",
                                      "3.25",
                                      "007",
                                      "999999999999999",
                                      "-99999999999.9999",
                                      "0.000000000000000000001",
                                      "000000000000000000000000001",
                                      "1.500000000000000000000"};
        // Some refusals turn on more than shape: 9999999999999999 has 16 digits, one over the
        // limit, and 100000000000000000000 shows that zeros at the end of a whole number do count.
        // The last row has one significant digit, behind 400 zeros of a fraction, and is refused
        // as well, so the count of digits is not the only limit.
        const QStringList badNumbers{"+3",
                                     "3.",
                                     ".5",
                                     "1,000",
                                     "3 5",
                                     "",
                                     "٣",
                                     "9999999999999999",
                                     "99999999999999999999",
                                     "1.0000000000000001",
                                     "100000000000000000000",
                                     QString(400, u'9'),
                                     "0." + QString(400, u'0') + "1"};
        for (const QString &answer : goodNumbers)
            QTest::addRow("number %s", qPrintable(answer.left(30))) << "numberofkids" << answer << true;
        // The row name shows at most 30 characters, so the size is added to tell how long a cut
        // answer really is.
        for (const QString &answer : badNumbers)
            QTest::addRow("number '%s' (%d characters)", qPrintable(answer.left(30)), int(answer.size()))
                << "numberofkids" << answer << false;
        // This text is neither a date nor a number, so accepting it shows that no pattern applies
        // to a plain variable.
        QTest::newRow("plain takes anything") << "name"
                                              << "12-31-1980 +3" << true;
        // Plain is not the same as optional: an empty answer is refused here too.
        QTest::newRow("plain refuses empty") << "name"
                                             << "" << false;
        QTest::newRow("Datum is plain: prefix is case-sensitive") << "Datum"
                                                                  << "tomorrow" << true;
        // The same letters in lower case, numberofkids, make a number in the rows above, so only
        // the letter case differs.
        QTest::newRow("NumberOfKids is plain") << "NumberOfKids"
                                               << "a few" << true;
        QTest::newRow("date_start is a date") << "date_start"
                                              << "tomorrow" << false;
    }

    void answersOfEachKind()
    {
        QFETCH(QString, variable);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        // The label carries no message and no locale is passed, so the verdict rests on the
        // variable's name and the default forms.
        const AnswerRule rule = answerRuleFor(splitQuestionLine(variable + "=Question?"));
        QCOMPARE(isAcceptableAnswer(answer, rule), accepted);
    }

    // A line reads variable=label, optionally followed by three bars and the question's own
    // message.
    void messages_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("date default") << "datestart=When?"
                                      << "Please enter a valid date as mm/dd/yyyy.";
        QTest::newRow("number default") << "numberofweeks=How many?"
                                        << "Please enter a valid number.";
        QTest::newRow("plain has none") << "name=Who?"
                                        << "";
        // The default would read mm/dd/yyyy; the text after the bars takes its place whole and is
        // not added to it.
        QTest::newRow("own message replaces the default") << "datex=When?|||Like 12/31/2026."
                                                          << "Like 12/31/2026.";
        // A plain variable has no message by default but keeps the one its line gives.
        QTest::newRow("plain with its own message") << "name=Who?|||Please tell us."
                                                    << "Please tell us.";
        // Bars with nothing after them are a message that is empty, not a message left out. If the
        // two were treated alike, the default number message would come back.
        QTest::newRow("empty own message silences the default") << "numberofx=How many?|||"
                                                                << "";
    }

    void messages()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QCOMPARE(answerRuleFor(splitQuestionLine(line)).errorMessage, message);
    }

    // An edition's locale: its date form and decimal separator, and messages that name them.
    void answersInTheEditionsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("de date") << "de-DE"
                                 << "datestart"
                                 << "14.12.2026" << true;
        // Day and month may have one digit and the year two, as in the default form.
        QTest::newRow("de short date") << "de-DE"
                                       << "datestart"
                                       << "1.2.26" << true;
        QTest::newRow("de refuses month/day/year") << "de-DE"
                                                   << "datestart"
                                                   << "12/14/2026" << false;
        // The shape fits DD.MM.YYYY, so only the check for a real day can refuse February 30.
        QTest::newRow("de refuses no real day") << "de-DE"
                                                << "datestart"
                                                << "30.02.2026" << false;
        QTest::newRow("de number") << "de-DE"
                                   << "numberofrate"
                                   << "95,50" << true;
        // The separator is exclusive: 95.50 would pass under the default locale, but here only the
        // comma separates decimals.
        QTest::newRow("de refuses a full stop") << "de-DE"
                                                << "numberofrate"
                                                << "95.50" << false;
        QTest::newRow("de refuses a plus") << "de-DE"
                                           << "numberofrate"
                                           << "+3" << false;
        // 13 digits before the comma and 2 after it make 15, just at the limit, so the separator
        // is not counted as a digit.
        QTest::newRow("de 15 digits") << "de-DE"
                                      << "numberofrate"
                                      << "9999999999999,99" << true;
        QTest::newRow("de refuses 20 digits") << "de-DE"
                                              << "numberofrate"
                                              << "99999999999999999999" << false;
        QTest::newRow("de refuses 400 digits") << "de-DE"
                                               << "numberofrate" << QString(400, u'9') << false;
        // The four digits typed are the year 50, which is accepted as in the default locale.
        QTest::newRow("de year as typed") << "de-DE"
                                          << "datestart"
                                          << "1.1.0050" << true;
        QTest::newRow("en-GB date") << "en-GB"
                                    << "datestart"
                                    << "14/12/2026" << true;
        // The shape is right for en-GB, but read day first this is day 12 of month 14.
        QTest::newRow("en-GB refuses month first") << "en-GB"
                                                   << "datestart"
                                                   << "12/14/2026" << false;
        // Here the year comes first and hyphens separate the parts, a form the default date rule
        // refuses.
        QTest::newRow("sv date") << "sv-SE"
                                 << "datestart"
                                 << "2026-12-14" << true;
        // The answer refused for datestart in de-DE passes for name: a locale changes how dates
        // and numbers are written and adds no rule to plain text.
        QTest::newRow("plain stays plain") << "de-DE"
                                           << "name"
                                           << "12/14/2026" << true;
    }

    void answersInTheEditionsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, variable);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        const AnswerRule rule =
            answerRuleFor(splitQuestionLine(variable + "=Question?"), EditionLocale::fromName(locale));
        // The rule carries the locale with it, so the check takes only the answer and the rule.
        QCOMPARE(isAcceptableAnswer(answer, rule), accepted);
    }

    // The form and the message are separate results: a question's own message replaces the message
    // but leaves the form as the locale has it. An empty locale name stands for the default.
    void formsAndMessagesInTheEditionsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("message");
        QTest::newRow("de date") << "de-DE"
                                 << "datestart=When?"
                                 << "DD.MM.YYYY"
                                 << "Please enter a valid date as DD.MM.YYYY.";
        QTest::newRow("de number") << "de-DE"
                                   << "numberofweeks=How many?"
                                   << "1234,56"
                                   << "Please enter a valid number, such as 1234,56.";
        // The form stays DD.MM.YYYY although the question's own message words it in German
        // letters.
        QTest::newRow("de own message") << "de-DE"
                                        << "datestart=Wann?|||Bitte als TT.MM.JJJJ."
                                        << "DD.MM.YYYY"
                                        << "Bitte als TT.MM.JJJJ.";
        QTest::newRow("de plain") << "de-DE"
                                  << "name=Who?"
                                  << ""
                                  << "";
        // The default messages are fixed texts: the date message writes the form in small letters
        // while the form itself is in capitals, and the number message gives no example though the
        // form is 1234.56. Building them from the form, as for de-DE, would change both.
        QTest::newRow("default date keeps its message") << ""
                                                        << "datestart=When?"
                                                        << "MM/DD/YYYY"
                                                        << "Please enter a valid date as mm/dd/yyyy.";
        QTest::newRow("default number keeps its message") << ""
                                                          << "numberofweeks=How many?"
                                                          << "1234.56"
                                                          << "Please enter a valid number.";
    }

    void formsAndMessagesInTheEditionsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, line);
        QFETCH(QString, form);
        QFETCH(QString, message);
        const AnswerRule rule = answerRuleFor(splitQuestionLine(line), EditionLocale::fromName(locale));
        QCOMPARE(rule.form, form);
        QCOMPARE(rule.errorMessage, message);
        // The form can be had from the rule or from its kind and locale alone, and the two ways
        // must agree.
        QCOMPARE(answerFormFor(rule.kind, rule.locale), form);
    }

    // The message and the check are independent. A question's own message must not loosen a date's
    // expression, nor give a plain variable an expression it would not have without it.
    void ownMessageKeepsTheExpression()
    {
        QCOMPARE(answerRuleFor(splitQuestionLine("datex=When?|||Like this.")).regExp, DateAnswerRegExp);
        QCOMPARE(answerRuleFor(splitQuestionLine("name=Who?|||Say it.")).regExp, QString());
    }
};

// A class with Q_OBJECT in a source file needs its moc output included after the class, as below,
// or the build lacks its meta-object code.
PELKO_TEST(AnswerValidationTest)
#include "AnswerValidationTest.moc"
