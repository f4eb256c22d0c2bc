/*
 * Checks the small condition language that decides from a form's answers whether something holds.
 * A condition is parsed once, with the edition's locale, into an object that is then asked for its
 * truth against a set of answers, optionally inside a numbered row. The tests follow that path:
 * rows of conditions that must parse and give a known result, rows that must be refused with a
 * position and a message, and separate checks of the names a condition mentions and of row lookup.
 */
#include "core/logic/Condition.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"

#include <QTest>

namespace {

// Answers written as typed: "name=value" with a real line break in a value.
NameValueList answersOf(const QStringList &typed)
{
    NameValueList answers;
    for (const QString &line : typed) {
        // Splits at the first equals sign, so later ones stay in the value. A line needs at least
        // one: without it indexOf gives -1, and left(-1) and mid(0) both return the whole line,
        // turning "x" into "x=x".
        const qsizetype equals = line.indexOf(u'=');
        answers.append(line.left(equals) + u'=' + escapeAnswer(line.mid(equals + 1)));
    }
    return answers;
}

// A fixed day handed to the lookup keeps the results independent of the clock; the row with the
// unreadable date expects exactly this day, 2026-06-01.
const QDate Today(2026, 6, 1);

} // namespace

class ConditionTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("expected");
        const QStringList vip{"vip=yes"};
        // A bare name: answered means neither empty nor "no".
        QTest::newRow("answered") << "vip" << vip << "" << true;
        QTest::newRow("no, any case") << "vip" << QStringList{"vip= NO "} << "" << false;
        QTest::newRow("blank") << "vip" << QStringList{"vip=  "} << "" << false;
        QTest::newRow("missing name") << "vip" << QStringList{} << "" << false;
        QTest::newRow("name in capitals") << "VIP" << vip << "" << true;
        QTest::newRow("is empty, missing") << "vip is empty" << QStringList{} << "" << true;
        QTest::newRow("is empty, answered") << "vip IS EMPTY" << vip << "" << false;
        // "no" makes a bare name false but is still content, so the emptiness test must not treat
        // it as blank.
        QTest::newRow("is not empty") << "vip is not empty" << QStringList{"vip=no"} << "" << true;
        // Text: trimmed, letter case ignored, any quotes.
        QTest::newRow("text equal") << "status = \"approved\"" << QStringList{"status= Approved "} << ""
                                    << true;
        QTest::newRow("typographic quotes")
            << "status = “approved”" << QStringList{"status=approved"} << "" << true;
        QTest::newRow("single quotes") << "status = ‘it’" << QStringList{"status=it"} << "" << true;
        QTest::newRow("text not equal")
            << "status != \"approved\"" << QStringList{"status=draft"} << "" << true;
        QTest::newRow("text order") << "status < \"b\"" << QStringList{"status=Apple"} << "" << true;
        QTest::newRow("missing against text") << "status = \"\"" << QStringList{} << "" << true;
        // An unquoted word on the right is a name too, so its answer is compared and not the word
        // "second"; x and X are equal because letter case is ignored.
        QTest::newRow("another name") << "first = second" << QStringList{"first=x", "second=X"} << "" << true;
        // Numbers, read as the number stage reads answers.
        const QStringList ten{"numberofitems=10"};
        // Compared as text, "10" would sort before "9" and this row would fail, so it proves that
        // the numbers are compared by value.
        QTest::newRow(">") << "numberofitems > 9" << ten << "" << true;
        QTest::newRow(">=") << "numberofitems >= 10" << ten << "" << true;
        QTest::newRow("<") << "numberofitems < 10" << ten << "" << false;
        QTest::newRow("<=") << "numberofitems <= 10" << ten << "" << true;
        QTest::newRow("= with decimals") << "numberofitems = 10.0" << ten << "" << true;
        QTest::newRow("!= number") << "numberofitems != 10" << ten << "" << false;
        QTest::newRow("number against quoted") << "numberofitems = \"1e1\"" << ten << "" << true;
        // A numberof name whose answer is no number counts as 0. The row with items=many further
        // down differs: that name has no such prefix, so the comparison falls back to text, where
        // "many" sorts after "9".
        QTest::newRow("no number reads 0")
            << "numberofitems = 0" << QStringList{"numberofitems=many"} << "" << true;
        QTest::newRow("missing number reads 0") << "numberofitems < 1" << QStringList{} << "" << true;
        QTest::newRow("two numbers") << "numberofa > numberofb" << QStringList{"numberofa=9", "numberofb=10"}
                                     << "" << false;
        // The answer uses the locale's decimal comma while the condition uses a full stop, and
        // both must be understood: 95.5 is greater than 95.4.
        QTest::newRow("locale number")
            << "numberofprice > 95.4" << QStringList{"numberofprice=95,50"} << "de-DE" << true;
        QTest::newRow("locale number written")
            << "numberofprice = 95,5" << QStringList{"numberofprice=95,50"} << "de-DE" << true;
        // An unquoted number makes any answer that reads as a number compare as one.
        QTest::newRow("group count") << "items > 9" << QStringList{"items=10"} << "" << true;
        QTest::newRow("text that is no number") << "items > 9" << QStringList{"items=many"} << "" << true;
        // Dates, read as the date stage reads answers; ISO dates in conditions.
        const QStringList due{"datedue=3/5/2024"};
        // The month comes first here, so 3/5/2024 is 5 March and lies before 6 March. Read as 3
        // May, it would make this row false.
        QTest::newRow("date <") << "datedue < 2024-03-06" << due << "" << true;
        QTest::newRow("date = edition form") << "datedue = 03/05/2024" << due << "" << true;
        QTest::newRow("date >") << "datedue > 2024-03-05" << due << "" << false;
        QTest::newRow("locale date") << "datedue = 2026-12-14" << QStringList{"datedue=14.12.2026"} << "de-DE"
                                     << true;
        QTest::newRow("unreadable date is today")
            << "datedue = 2026-06-01" << QStringList{"datedue=soon"} << "" << true;
        QTest::newRow("two dates") << "datestart <= dateend"
                                   << QStringList{"datestart=1/2/2025", "dateend=1/2/2025"} << "" << true;
        // One line of a multi-line answer.
        const QStringList colours{"colours=red\nGreen \nblue"};
        // The test is for a whole line, trimmed and without regard to letter case: "Green "
        // matches "green", while "gre" in the next row matches no line.
        QTest::newRow("has") << "colours has \"green\"" << colours << "" << true;
        QTest::newRow("has, part of a line") << "colours has \"gre\"" << colours << "" << false;
        QTest::newRow("has a name's answer")
            << "colours has favourite" << (colours + QStringList{"favourite=blue"}) << "" << true;
        // not, and, or, parentheses.
        const QStringList abc{"a=yes", "b=no", "c="};
        // With a answered, b "no" and c blank, a or (b and c) is true, but grouping from the left,
        // (a or b) and c, would be false. The next row forces that second grouping with
        // parentheses.
        QTest::newRow("and binds closer than or") << "a or b and c" << abc << "" << true;
        QTest::newRow("parentheses") << "(a or b) and c" << abc << "" << false;
        QTest::newRow("not binds closest") << "not b and a" << abc << "" << true;
        QTest::newRow("not of parentheses") << "not (a or c)" << abc << "" << false;
        QTest::newRow("keywords in capitals") << "A AND NOT C" << abc << "" << true;
        QTest::newRow("nested") << "((a and (b or not c)))" << abc << "" << true;
    }

    void evaluates()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, answers);
        QFETCH(QString, locale);
        const EditionLocale edition = EditionLocale::fromName(locale);
        ConditionError error;
        const std::shared_ptr<const Condition> parsed = Condition::parse(condition, edition, &error);
        // On failure QVERIFY2 leaves the slot, so the null pointer of a refused condition is not
        // dereferenced below.
        QVERIFY2(parsed, qPrintable(error.message));
        // Parser and lookup get the same edition, so that numbers and dates in the condition and
        // in the answers are read by the same rules.
        const BlockAnswers lookup(answersOf(answers), edition, Today);
        // QTEST takes the expected value straight from the column of that name, which is why it is
        // not fetched above.
        QTEST(parsed->isTrue(lookup), "expected");
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // Columns count from 0 and may equal the text's length when something is missing at the
        // end: "a =" gives 3. Positions inside messages count from 1, so the parenthesis at index
        // 0 is "column 1".
        QTest::newRow("empty") << "  " << 0 << "empty";
        QTest::newRow("nothing after =") << "a =" << 3 << "missing at the end";
        QTest::newRow("quote not closed") << "a = \"x" << 4 << "not closed";
        QTest::newRow("parenthesis not closed") << "(a or b" << 7 << "\"(\" at column 1 is not closed";
        QTest::newRow("! alone") << "a ! b" << 2 << "\"!\" stands alone";
        QTest::newRow("is what") << "a is full" << 5 << "\"empty\" or \"not empty\"";
        QTest::newRow("text alone") << "\"x\"" << 0 << "tests a name";
        QTest::newRow("no number") << "a = 12abc" << 4 << "no number, no date and no name";
        // The kind follows from the name's prefix, so the clash is found while parsing, before
        // there are answers. The column is that of the operator: numberofa fills 0 to 8, a blank
        // 9, and the sign stands at 10.
        QTest::newRow("number and date")
            << "numberofa = 2027-01-01" << 10 << "number cannot be compared with a date";
        QTest::newRow("date and number") << "datedue > 5" << 8 << "date cannot be compared with a number";
        QTest::newRow("two names") << "a b" << 2 << "\"b\" cannot follow";
        QTest::newRow("keyword as value") << "a = and" << 4 << "missing before \"and\"";
    }

    void refusesWhatItCannotRead()
    {
        QFETCH(QString, condition);
        QFETCH(int, column);
        QFETCH(QString, message);
        ConditionError error;
        QVERIFY(!Condition::parse(condition, {}, &error));
        QCOMPARE(error.column, column);
        // Looks for a fragment, so the wording around it can change without breaking the row.
        QVERIFY2(error.message.contains(message), qPrintable(error.message));
    }

    void namesEachNameOnce()
    {
        ConditionError error;
        const auto parsed = Condition::parse(u"a and (B or a) and numberofx > c and d = \"e\"", {}, &error);
        QVERIFY(parsed);
        // Names come in order of first appearance and in the spelling used there; the second a is
        // dropped, and the quoted "e" is not a name. The extra parentheses keep the macro from
        // splitting the list at its commas.
        QCOMPARE(parsed->names(), (QStringList{"a", "B", "numberofx", "c", "d"}));
    }

    // Inside a row, a name reads the row's answer where it has one.
    void readsTheRowsAnswers()
    {
        ConditionError error;
        const auto parsed = Condition::parse(u"numberofprice > 5 and vip", {}, &error);
        QVERIFY(parsed);
        // The suffix .1 or .2 ties an answer to a row. Row 1 reads 9, which is above 5, and takes
        // vip from the plain answer because it has none of its own. Row 2 reads 3, while row 3 and
        // the call without a row read the plain 1, so these three are false.
        const BlockAnswers answers(
            answersOf({"vip=yes", "numberofprice=1", "numberofprice.1=9", "numberofprice.2=3"}), {}, Today);
        const RowScope first{nullptr, 1};
        const RowScope second{nullptr, 2};
        const RowScope third{nullptr, 3}; // no field of its own: the plain answer
        QVERIFY(parsed->isTrue(answers, &first));
        QVERIFY(!parsed->isTrue(answers, &second));
        QVERIFY(!parsed->isTrue(answers, &third));
        QVERIFY(!parsed->isTrue(answers));
    }
};

PELKO_TEST(ConditionTest)
#include "ConditionTest.moc"
