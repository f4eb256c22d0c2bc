/*
 * Checks arithmetic expressions over a form's answers, from parsing to the written result. Parsing
 * turns text into an expression or an error with a column; evaluation then asks a callback for the
 * value of each name, sum or count and gives a number or a stated problem. A table of values
 * stands in for the form here, so the arithmetic is tested without real answers. The last tests
 * write results as text and read them back through the same locale.
 */
#include "core/logic/Expression.h"
#include "common/TestRegistry.h"

#include <QHash>
#include <QTest>

#include <cmath>

namespace {

// The values references stand for: "name", "sum name" and "count name".
using Values = QHash<QString, double>;

// Parses and evaluates in one step. The callback lowers each name and puts "sum " or "count "
// before it, so keys in the table must be lower case. A key that is absent gives 0, the default of
// QHash::value, which the division by a missing name relies on.
std::optional<double> evaluate(const QString &text, const Values &values, const EditionLocale &locale = {},
                               QString *problem = nullptr)
{
    ExpressionError error;
    const std::shared_ptr<const Expression> expression = Expression::parse(text, locale, &error);
    // QVERIFY cannot be used here: it leaves with a bare return, and this function returns a
    // value. qFatal ends the whole run instead, so the null expression is not used below.
    if (!expression)
        qFatal("cannot parse %s: %s", qPrintable(text), qPrintable(error.message));
    return expression->evaluate(
        [&](const Expression::Reference &reference) {
            QString key = reference.name.toLower();
            if (reference.kind == Expression::Reference::Kind::Sum)
                key = QStringLiteral("sum ") + key;
            else if (reference.kind == Expression::Reference::Kind::Count)
                key = QStringLiteral("count ") + key;
            return values.value(key);
        },
        problem);
}

} // namespace

class ExpressionTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("expected");
        QTest::newRow("a number") << "12"
                                  << "" << 12.0;
        QTest::newRow("a fraction") << "2.5"
                                    << "" << 2.5;
        QTest::newRow("times binds closer than plus") << "1 + 2 * 3"
                                                      << "" << 7.0;
        QTest::newRow("parentheses") << "(1 + 2) * 3"
                                     << "" << 9.0;
        // Worked from the left, this is 15 less 1, or 14; grouping the subtractions from the right
        // would give 20 - (5 - 1) = 16.
        QTest::newRow("minus and divide go left to right") << "20 - 5 - 3 / 3 / 1"
                                                           << "" << 14.0;
        QTest::newRow("unary minus, twice") << "--3 - -2"
                                            << "" << 5.0;
        // Each repeat adds two operations and the value 2, so 500 repeats make 1,000 operations
        // and 1 + 500 * 2 = 1001. This is the longest chain accepted here; the refused chains
        // below stop one operation later.
        QTest::newRow("1,000 operations") << u'1' + QStringLiteral(" + 2 * 1").repeated(500) << "" << 1001.0;
        QTest::newRow("names") << "numberofquantity * numberofprice"
                               << "" << 30.0;
        QTest::newRow("names in any letter case") << "NumberOfQuantity"
                                                  << "" << 3.0;
        // 100 / 4 with the values set in the test; the keyword binds to the one name after it, not
        // to the rest of the expression.
        QTest::newRow("sum and count") << "sum numberofamount / count items"
                                       << "" << 25.0;
        QTest::newRow("keywords in capitals") << "SUM numberofamount + Count items"
                                              << "" << 104.0;
        QTest::newRow("a name with dots is one name") << "numberofprice.2 + 1"
                                                      << "" << 8.0;
        QTest::newRow("decimal comma in a comma locale") << "1,5 * 2"
                                                         << "de-DE" << 3.0;
        QTest::newRow("full stop in any locale") << "1.5 * 2"
                                                 << "de-DE" << 3.0;
        QTest::newRow("no blanks needed") << "(numberofprice*2)-1"
                                          << "" << 19.0;
    }

    void evaluates()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(double, expected);
        const Values values{{"numberofquantity", 3},
                            {"numberofprice", 10},
                            {"sum numberofamount", 100},
                            {"count items", 4},
                            {"numberofprice.2", 7}};
        const std::optional<double> result = evaluate(text, values, EditionLocale::fromName(locale));
        // Must come before the comparison, since reading an empty optional is undefined.
        QVERIFY(result);
        QCOMPARE(*result, expected);
    }

    void references()
    {
        ExpressionError error;
        const auto expression = Expression::parse(u"a + sum b * a + count c + sum B", {}, &error);
        QVERIFY(expression);
        using Kind = Expression::Reference::Kind;
        // The second a and "sum B" are missing on purpose: a reference with the same kind and the
        // same name, whatever its letter case, is listed once, where it first appears and as
        // spelled there.
        const QList<Expression::Reference> expected{{Kind::Name, "a"}, {Kind::Sum, "b"}, {Kind::Count, "c"}};
        QCOMPARE(expression->references(), expected);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        // Columns count from 0. Where something is missing at the end, the column is the text's
        // length, as with "1 +" and 3.
        QTest::newRow("empty") << "  " << 0;
        QTest::newRow("operator at the end") << "1 +" << 3;
        QTest::newRow("two operands") << "1 2" << 2;
        QTest::newRow("unclosed parenthesis") << "(1 + 2" << 6;
        QTest::newRow("closing parenthesis alone") << "1)" << 1;
        QTest::newRow("unknown character") << "1 % 2" << 2;
        QTest::newRow("sum without a name") << "sum 3" << 4;
        // The second count is a keyword and so cannot serve as the name that the first one needs.
        QTest::newRow("count of count") << "count count" << 6;
        // A malformed number is refused as a whole, so the column is where it starts and not where
        // the stray character stands.
        QTest::newRow("digits run into letters") << "2x" << 0;
        QTest::newRow("two decimal separators") << "1.2.3" << 0;
        // A hundred levels are allowed: the parenthesis at index 100 is the 101st and is refused.
        // Signs in the next row count towards a limit of the same size.
        QTest::newRow("nested too deep") << QString(101, u'(') + u'1' + QString(101, u')') << 100;
        QTest::newRow("signs nested too deep") << QString(200, u'-') + u'1' << 100;
        // The first operator is at index 2 and each further one 4 later, so column 4002 is the
        // 1,001st, the first beyond the 1,000 operations allowed. Parsing must stop there and not
        // work through the remaining text.
        QTest::newRow("200,000 additions") << u'1' + QStringLiteral(" + 1").repeated(200000) << 4002;
        QTest::newRow("200,000 products") << u'1' + QStringLiteral(" * 1").repeated(200000) << 4002;
    }

    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        ExpressionError error;
        QVERIFY(!Expression::parse(text, {}, &error));
        QCOMPARE(error.column, column);
        QVERIFY(!error.message.isEmpty());
    }

    void failsAtRunTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("division by zero") << "1 / (numberofquantity - 3)"
                                          << "it divides by zero";
        // The name is absent from the table, so the helper's callback supplies 0 as the divisor.
        QTest::newRow("division by a name without a value") << "5 / missing"
                                                            << "it divides by zero";
        // 31 factors of 10 to the 10th make 10 to the 310th, beyond the largest double, about 1.8
        // times 10 to the 308th. The overflow must be reported and not returned as infinity.
        QTest::newRow("too large") << "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000 * 10000000000 * "
                                      "10000000000 * 10000000000 * 10000000000"
                                   << "the result is too large";
    }

    void failsAtRunTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QString said;
        // The helper aborts on a parse error, so an empty result here means that evaluation itself
        // failed.
        QVERIFY(!evaluate(text, {{"numberofquantity", 3}}, {}, &said));
        QCOMPARE(said, problem);
    }

    void writesNumbersTheNumberStageReads_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << 1250.0 << ""
                               << "1250";
        QTest::newRow("fraction without trailing zeros") << 95.5 << ""
                                                         << "95.5";
        // In binary the sum is slightly more than 0.3; rounding to fifteen significant digits
        // removes the excess.
        QTest::newRow("binary fraction comes out as meant") << 0.1 + 0.2 << ""
                                                            << "0.3";
        QTest::newRow("negative") << -1234.5 << ""
                                  << "-1234.5";
        // The sign of negative zero must not reach the text.
        QTest::newRow("negative zero") << -0.0 << ""
                                       << "0";
        // The locale supplies the decimal comma, but no separator is written between the
        // thousands.
        QTest::newRow("decimal comma") << -1234.5 << "de-DE"
                                       << "-1234,5";
        QTest::newRow("large, no exponent") << 1.0e20 << ""
                                            << "100000000000000000000";
        QTest::newRow("small") << 0.000125 << ""
                               << "0.000125";
        QTest::newRow("fifteen digits at most") << 2.0 / 3.0 << ""
                                                << "0.666666666666667";
    }

    void writesNumbersTheNumberStageReads()
    {
        QFETCH(double, value);
        QFETCH(QString, locale);
        QFETCH(QString, written);
        const EditionLocale edition = EditionLocale::fromName(locale);
        QCOMPARE(writeComputedNumber(value, edition), written);
        const std::optional<double> read = edition.readNumber(written);
        QVERIFY(read);
        // Fifteen digits lose a little, as with 2 / 3, so an exact match cannot be asked for. The
        // tolerance scales with the value; for zero it is zero, so there the number read back must
        // be exactly 0.
        QVERIFY(std::fabs(*read - value) <= std::fabs(value) * 1e-14);
    }
};

PELKO_TEST(ExpressionTest)
#include "ExpressionTest.moc"
