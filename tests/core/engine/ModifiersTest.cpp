/*
 * Fills one bracketed reference per row and compares the result with an expected text, for number,
 * date and letter-case modifiers. Most tests go through fillOne, where the name in the reference
 * selects the treatment: numberofitems is a number, datedue a date and title plain text. Each
 * table function supplies the rows of the test that shares its name without the _data ending.
 * Locale rows build their own fixture, since the locale must be set before filling, and
 * out-of-range rows expect an exception in place of a text. mdyStringToDate and capWords are also
 * called directly for inputs at their edges.
 */
#include "common/TestRegistry.h"
#include "core/base/AnswerError.h"
#include "core/base/PelkoError.h"
#include "core/engine/CaseModifiers.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/EngineFixture.h"

#include <QLocale>
#include <QTest>

// Dates that cannot be read fall back to the fixture's fixed today, which is why 06/15/2024 marks
// that case in the tables whatever day the tests run.
class ModifiersTest : public QObject
{
    Q_OBJECT

    static QString fillOne(const QString &name, const QString &answer, const QString &modifiers)
    {
        // A fresh fixture for each call keeps the rows independent of each other and of their
        // order.
        EngineFixture fixture;
        // Without modifiers the blank is left out too, giving "[title]"; otherwise the first blank
        // parts the name from the modifiers, as in "[numberofitems x2,integer]".
        const QString reference = modifiers.isEmpty() ? "[" + name + "]" : "[" + name + " " + modifiers + "]";
        return fixture.fill({name + "=" + answer}, reference);
    }

private slots:
    // Modifiers change two things, the value and the number of decimals it is written with. The
    // items are worked through from left to right, and the text is produced at the end.
    void numbers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals by default") << "12"
                                                 << ""
                                                 << "12.00";
        // 12.5 times 2 is 25, and integer drops the two default decimals.
        QTest::newRow("x2,integer") << "12.5"
                                    << "x2,integer"
                                    << "25";
        // The quotient 3.333... is cut to two decimals only when it is written.
        QTest::newRow("divide") << "10"
                                << "/3"
                                << "3.33";
        QTest::newRow("divide, one decimal") << "10"
                                             << "/3,decimal1"
                                             << "3.3";
        QTest::newRow("divide by zero has no effect") << "10"
                                                      << "/0"
                                                      << "10.00";
        // An item without a usable number is skipped by itself; the +1 after it still acts, so 10
        // becomes 11.
        QTest::newRow("divide by no number has no effect") << "10"
                                                           << "/abc,+1"
                                                           << "11.00";
        QTest::newRow("capital X is no multiplier") << "10"
                                                    << "X2"
                                                    << "10.00";
        // Rounding also sets the written decimals to none: 10, not 10.00.
        QTest::newRow("rounding words ignore case") << "10"
                                                    << "ROUND"
                                                    << "10";
        QTest::newRow("decimal is case-sensitive") << "10"
                                                   << "Decimal3"
                                                   << "10.00";
        // 2.5 lies midway between 2 and 3 and goes to the even one; the next row goes up to 4 for
        // the same reason. Rounding halves away from zero would give 3 here.
        QTest::newRow("round half to even, down") << "2.5"
                                                  << "round"
                                                  << "2";
        QTest::newRow("round half to even, up") << "3.5"
                                                << "round"
                                                << "4";
        QTest::newRow("round negative half") << "-2.5"
                                             << "round"
                                             << "-2";
        // No round item is involved: the value is still 2.5 when it is written without decimals,
        // and the writing follows the same half-to-even rule.
        QTest::newRow("integer writes half to even") << "2.5"
                                                     << "integer"
                                                     << "2";
        QTest::newRow("roundup") << "2.1"
                                 << "roundup"
                                 << "3";
        // Down means towards minus infinity, not towards zero, so -2.1 becomes -3.
        QTest::newRow("rounddown negative") << "-2.1"
                                            << "rounddown"
                                            << "-3";
        // round makes the value 3 and asks for no decimals, then decimal2 asks for two again. The
        // value stays rounded, hence 3.00 and not 2.57.
        QTest::newRow("round, then decimals") << "2.567"
                                              << "round,decimal2"
                                              << "3.00";
        // The reverse order ends with round, whose wish for no decimals is the later one and wins.
        QTest::newRow("decimals, then round") << "2.567"
                                              << "decimal2,round"
                                              << "3";
        // An unreadable answer does not stop the fill; it counts as zero and gets the usual
        // decimals.
        QTest::newRow("not a number reads as 0") << "abc"
                                                 << ""
                                                 << "0.00";
        // Unlike a division without a number, which is skipped, a multiplication without one takes
        // 0 as its factor.
        QTest::newRow("lone x multiplies by 0") << "4"
                                                << "x"
                                                << "0.00";
        // (3 + 1) * 2 = 8; the next row has the same items reversed, 3 * 2 + 1 = 7. There is no
        // precedence of multiplication over addition.
        QTest::newRow("modifiers act in order, add first") << "3"
                                                           << "+1,x2"
                                                           << "8.00";
        QTest::newRow("modifiers act in order, multiply first") << "3"
                                                                << "x2,+1"
                                                                << "7.00";
        // 3 * 3 - 0.5 = 8.5. The star works like x, and number items are trimmed, unlike date
        // items.
        QTest::newRow("star, subtract, items trimmed") << "3"
                                                       << " *3 , -0.5"
                                                       << "8.50";
        QTest::newRow("exponent") << "1.5e3"
                                  << "integer"
                                  << "1500";
        // Without an edition locale only the full stop separates decimals. The answer is rejected
        // as a whole, not read as 2 up to the comma.
        QTest::newRow("comma is no decimal separator") << "2,5"
                                                       << ""
                                                       << "0.00";
        QTest::newRow("thousands separator is no number") << "1,000.5"
                                                          << ""
                                                          << "0.00";
        QTest::newRow("inf is no number") << "inf"
                                          << ""
                                          << "0.00";
        // 1e300 times 1e300 is beyond a double, so that step is dropped and the value stays 1e300.
        // The division then gives 1; had infinity been kept, no later item could bring it back.
        QTest::newRow("overflow has no effect") << "1e300"
                                                << "x1e300,/1e300"
                                                << "1.00";
        // The value needs more than 32 bits, so rounding by way of a 32-bit integer would break
        // this row and the next.
        QTest::newRow("roundup beyond 32 bits") << "5000000000.2"
                                                << "roundup"
                                                << "5000000001";
        QTest::newRow("rounddown beyond 32 bits") << "-5000000000.2"
                                                  << "rounddown"
                                                  << "-5000000001";
        // 1e19 exceeds the largest signed 64-bit number, about 9.22e18. The item is skipped
        // entirely, so even the two default decimals remain; integer on a number this large throws
        // instead.
        QTest::newRow("rounding beyond 64 bits has no effect") << "1e19"
                                                               << "roundup"
                                                               << "10000000000000000000.00";
        QTest::newRow("decimal15") << "0.1"
                                   << "decimal15"
                                   << "0.100000000000000";
        // The limit keeps the output at 15 decimals, the same text as the row above.
        QTest::newRow("more than 15 decimals counts as 15") << "0.1"
                                                            << "decimal40"
                                                            << "0.100000000000000";
        // Missing digits count as 0 decimals, so 2.5 is written half to even as 2.
        QTest::newRow("decimal without digits") << "2.5"
                                                << "decimal"
                                                << "2";
        // This is -2 to the power of 63, the lower end of the signed 64-bit range, which a double
        // holds exactly. It must still be written, not refused as too large.
        QTest::newRow("largest 64-bit whole number") << "-9223372036854775808"
                                                     << "integer"
                                                     << "-9223372036854775808";
        // Zero has no sign, however it came about.
        QTest::newRow("zero times minus one") << "0"
                                              << "x-1"
                                              << "0.00";
        // A double does keep a sign on zero, so it has to be dropped before writing, or the text
        // would read -0.00.
        QTest::newRow("typed minus zero") << "-0"
                                          << ""
                                          << "0.00";
        QTest::newRow("minus zero, integer") << "-0"
                                             << "integer"
                                             << "0";
        // The sign must be judged after rounding to the written decimals: -0.001 becomes zero with
        // two, but keeps its minus with three in the next row.
        QTest::newRow("small negative written as zero") << "-0.001"
                                                        << "decimal2"
                                                        << "0.00";
        QTest::newRow("small negative is still negative") << "-0.001"
                                                          << "decimal3"
                                                          << "-0.001";
    }

    void numbers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(QString, expected);
        QCOMPARE(fillOne("numberofitems", answer, modifiers), expected);
    }

    // Number filling must not depend on the process-wide default locale. German writes 2.5 as 2,5,
    // so a conversion using the default would misread the answer or print 3,75.
    void numbersIgnoreTheRegion()
    {
        // A default-constructed QLocale copies the current default, which is needed to put it
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString filled = fillOne("numberofitems", "2.5", "x1.5");
        // Restored before the comparison, because QCOMPARE leaves the function when it fails and
        // later tests would then run with the German default.
        QLocale::setDefault(before);
        QCOMPARE(filled, QStringLiteral("3.75"));
    }

    void numberTooLargeForWholeWriting()
    {
        // The exception thrown for an answer like this is the more specific AnswerError, which
        // also passes as a PelkoError.
        QVERIFY_THROWS_EXCEPTION(PelkoError, fillOne("numberofitems", "1e30", "integer"));
    }

    // The name test is case-sensitive and looks at the beginning. NumberOfPages stays text, so 3
    // gets no decimals; "signing date" merely ends in date and is left as typed; date_signed is
    // reformatted with leading zeros.
    void numberAndDateTestsLookAtTheNameAsWritten()
    {
        QCOMPARE(fillOne("NumberOfPages", "3", ""), QStringLiteral("3"));
        QCOMPARE(fillOne("signing date", "3/5/2024", ""), QStringLiteral("3/5/2024"));
        QCOMPARE(fillOne("date_signed", "3/5/2024", ""), QStringLiteral("03/05/2024"));
    }

    // An answer is read as month/day/year, moved by the offsets in their order, and then written
    // as MM/dd/yyyy, with the weekday in front for long.
    void dates_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "3/5/2024"
                               << ""
                               << "03/05/2024";
        QTest::newRow("long") << "3/5/2024"
                              << "long"
                              << "Tuesday, 03/05/2024";
        QTest::newRow("dayofweek") << "3/5/2024"
                                   << "dayofweek"
                                   << "Tuesday";
        // The winner does not depend on position: dayofweek replaces the whole text, the date
        // included.
        QTest::newRow("dayofweek wins over long") << "3/5/2024"
                                                  << "long,dayofweek"
                                                  << "Tuesday";
        QTest::newRow("plus a day") << "3/5/2024"
                                    << "+1d"
                                    << "03/06/2024";
        QTest::newRow("minus a day, long") << "3/5/2024"
                                           << "-1d,long"
                                           << "Monday, 03/04/2024";
        // The blank after the comma stays part of the item, and " long" is not the word long. The
        // offset before it still acts.
        QTest::newRow("untrimmed long does not count") << "3/5/2024"
                                                       << "+1d, long"
                                                       << "03/06/2024";
        // January 31 plus a month would be February 31, so the day is pulled back to the last one
        // of that month, the 29th in the leap year 2024.
        QTest::newRow("month end clamped") << "1/31/2024"
                                           << "+1m"
                                           << "02/29/2024";
        QTest::newRow("leap day plus a year") << "2/29/2024"
                                              << "+1y"
                                              << "02/28/2025";
        // Letters other than the month and year ones are taken as days, so +2w moves by two days,
        // not two weeks.
        QTest::newRow("other unit letter counts days") << "3/5/2024"
                                                       << "+2w"
                                                       << "03/07/2024";
        QTest::newRow("capital unit letter") << "3/5/2024"
                                             << "+1M"
                                             << "04/05/2024";
        // The search stops at the first offset, so +2d is lost; several offsets need commas
        // between them, as in the next row.
        QTest::newRow("only the first offset of an item") << "3/5/2024"
                                                          << "+1m+2d"
                                                          << "04/05/2024";
        // Each step clamps on its own: January 31 goes to February 29, then to March 29. A single
        // +2m would reach March 31.
        QTest::newRow("offsets in order") << "1/31/2024"
                                          << "+1m,+1m"
                                          << "03/29/2024";
        QTest::newRow("offset found inside an item") << "3/5/2024"
                                                     << "in+10d"
                                                     << "03/15/2024";
        // The plus has no digits after it and is passed over; the search goes on and finds -1d.
        QTest::newRow("a lone sign before the offset") << "3/5/2024"
                                                       << "+-1d"
                                                       << "03/04/2024";
        // The unit letter has to follow the digits directly. With a blank between them there is no
        // offset, and the date stays as it is.
        QTest::newRow("digits without a unit letter") << "3/5/2024"
                                                      << "+1 d"
                                                      << "03/05/2024";
        // One- and two-digit years are counted from 2000, with no window that would put 99 into
        // the 1900s, as the next rows show.
        QTest::newRow("two-digit year") << "3/5/24"
                                        << ""
                                        << "03/05/2024";
        QTest::newRow("99 is 2099") << "3/5/99"
                                    << ""
                                    << "03/05/2099";
        QTest::newRow("one-digit year") << "3/5/5"
                                        << ""
                                        << "03/05/2005";
        // A year typed with four digits is that year, whatever its value.
        QTest::newRow("year 50 as typed") << "1/1/0050"
                                          << "long"
                                          << "Saturday, 01/01/0050";
        // The number of digits typed decides, not the value: 050 has three and is the year 50,
        // whereas 50 would be 2050.
        QTest::newRow("three digits as typed") << "1/1/050"
                                               << ""
                                               << "01/01/0050";
        // The calendar used by QDate has no year 0, so the answer counts as unreadable.
        QTest::newRow("year 0 gives today") << "1/1/0000"
                                            << ""
                                            << "06/15/2024";
        QTest::newRow("negative year gives today") << "1/1/-5"
                                                   << ""
                                                   << "06/15/2024";
        // Blanks and line breaks around the whole answer are removed before reading; those between
        // its parts are not, see mdyReading.
        QTest::newRow("blanks around") << " 3/5/2024\n"
                                       << ""
                                       << "03/05/2024";
        QTest::newRow("words give today") << "March 5"
                                          << ""
                                          << "06/15/2024";
        // Month and day are not swapped to rescue the answer: 13/1/2024 is not taken as January
        // 13.
        QTest::newRow("impossible month gives today") << "13/1/2024"
                                                      << ""
                                                      << "06/15/2024";
        // The day is not clamped here. Clamping belongs to the offsets, not to reading an answer.
        QTest::newRow("impossible day gives today") << "2/30/2024"
                                                    << ""
                                                    << "06/15/2024";
        // Modifiers still act on the substituted date, and June 15, 2024 is a Saturday.
        QTest::newRow("empty answer gives today") << ""
                                                  << "long"
                                                  << "Saturday, 06/15/2024";
        // The letter-case stage gets the finished date text, so it raises the weekday that long
        // has just added.
        QTest::newRow("case runs after the date") << "3/5/2024"
                                                  << "long,caps"
                                                  << "TUESDAY, 03/05/2024";
        // The last date that can be written; one more day raises an error, as valuesOutOfRangeFail
        // checks.
        QTest::newRow("last day of year 9999") << "12/30/9999"
                                               << "+1d"
                                               << "12/31/9999";
    }

    // The name begins with date, which is what sends each answer through the date stage.
    void dates()
    {
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(QString, expected);
        QCOMPARE(fillOne("datedue", answer, modifiers), expected);
    }

    // The engine handed an edition's locale: its date form and weekday names, its decimal
    // separator; the modifiers themselves stay as they are everywhere.
    void stagesInTheEditionsLocale_data()
    {
        // The locale governs how an answer is read as well as how the result is written, so the
        // answers are typed in the form of their edition.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de date") << "de-DE"
                                 << "datestart"
                                 << "14.12.2026"
                                 << ""
                                 << "14.12.2026";
        QTest::newRow("de long") << "de-DE"
                                 << "datestart"
                                 << "14.12.2026"
                                 << "long"
                                 << "Montag, 14.12.2026";
        QTest::newRow("de dayofweek") << "de-DE"
                                      << "datestart"
                                      << "14.12.2026"
                                      << "dayofweek"
                                      << "Montag";
        // The two-digit year and the clamping work as they do without a locale: 31 January 2024
        // plus a month is 29 February, a Thursday.
        QTest::newRow("de offset and long") << "de-DE"
                                            << "datestart"
                                            << "31.1.24"
                                            << "+1m,long"
                                            << "Donnerstag, 29.02.2024";
        QTest::newRow("de long, caps") << "de-DE"
                                       << "datestart"
                                       << "14.12.2026"
                                       << "long,caps"
                                       << "MONTAG, 14.12.2026";
        // Slashes do not fit the German form, so the answer is not read as a US date but replaced
        // by today, written the German way.
        QTest::newRow("de unreadable date gives today") << "de-DE"
                                                        << "datestart"
                                                        << "12/14/2026"
                                                        << ""
                                                        << "15.06.2024";
        // Swedish weekday names are lower-case, and long does not raise them, even at the start of
        // the text.
        QTest::newRow("sv long") << "sv-SE"
                                 << "datestart"
                                 << "2026-12-14"
                                 << "long"
                                 << "måndag, 2026-12-14";
        QTest::newRow("en-GB long") << "en-GB"
                                    << "datestart"
                                    << "14/12/2026"
                                    << "long"
                                    << "Monday, 14/12/2026";
        QTest::newRow("de number") << "de-DE"
                                   << "numberofrate"
                                   << "95,50"
                                   << ""
                                   << "95,50";
        // The answer has a decimal comma but the modifier a full stop, since a comma would part
        // two items: 95.5 * 1.5 = 143.25, written 143,25.
        QTest::newRow("de arithmetic takes full stops") << "de-DE"
                                                        << "numberofrate"
                                                        << "95,5"
                                                        << "x1.5"
                                                        << "143,25";
        QTest::newRow("de integer") << "de-DE"
                                    << "numberofrate"
                                    << "95,5"
                                    << "x8,integer"
                                    << "764";
        QTest::newRow("de negative") << "de-DE"
                                     << "numberofrate"
                                     << "-3"
                                     << "decimal1"
                                     << "-3,0";
        // The mirror image of the comma rows in numbers_data: in this locale the full stop makes
        // the answer unreadable, and it counts as zero.
        QTest::newRow("de full stop answer is no number") << "de-DE"
                                                          << "numberofrate"
                                                          << "95.50"
                                                          << ""
                                                          << "0,00";
        // The answer is typed with an ordinary hyphen, but the result carries the locale's own
        // sign, U+2212.
        QTest::newRow("sv minus sign") << "sv-SE"
                                       << "numberofrate"
                                       << "-2,5"
                                       << "" << QString::fromUtf8("\u22122,50");
    }

    void stagesInTheEditionsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(QString, expected);
        EngineFixture fixture;
        // The locale has to be in place before the fill. fillOne creates its engine internally and
        // leaves no chance to set it, hence the separate fixture.
        fixture.engine().setEditionLocale(EditionLocale::fromName(locale));
        const QString reference = modifiers.isEmpty() ? "[" + name + "]" : "[" + name + " " + modifiers + "]";
        QCOMPARE(fixture.fill({name + "=" + answer}, reference), expected);
    }

    // A date or number a document cannot hold stops the build, with a message that says where: the
    // reference, and the answer when the answer is what put it out of range (AnswerError); an
    // offset that no date survives is the template's own (a plain PelkoError).
    void valuesOutOfRangeFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        // True when another answer could have worked with the same modifiers, false when the
        // offset would fail for every possible date.
        QTest::addColumn<bool>("fromTheAnswer");
        QTest::addColumn<QString>("message");
        // This row gives the complete sentence; others give only a part, because the test looks
        // for the text within the message.
        QTest::newRow("days past 9999")
            << "datedue"
            << "12/31/9999"
            << "+14d,long" << true
            << "The answer \"12/31/9999\" to datedue cannot fill [datedue +14d,long]: "
               "moved by +14d, the date lies after the year 9999.";
        // One month after December 9999 is January 10000. The day of the month plays no part.
        QTest::newRow("months past 9999")
            << "datedue"
            << "12/31/9999"
            << "+1m" << true << "moved by +1m, the date lies after the year 9999";
        // 2024 - 2024 gives the year 0, one below the lowest allowed. A later answer would have
        // survived the same offset, so the answer is named.
        QTest::newRow("years before 1")
            << "datedue"
            << "1/1/2024"
            << "-2024y" << true << "moved by -2024y, the date lies before the year 1";
        QTest::newRow("days before 1") << "datedue"
                                       << "1/1/2024"
                                       << "-800000d" << true << "moved by -800000d";
        // 2147483648 is one more than a signed 32-bit integer holds, so the offset has to be
        // judged before it is narrowed, or it could wrap to a negative one.
        QTest::newRow("offset beyond 32 bits") << "datedue"
                                               << "3/5/2024"
                                               << "+2147483648d" << false
                                               << "[datedue +2147483648d] cannot be filled: the offset "
                                                  "+2147483648d moves every date beyond the years 1 to 9999.";
        QTest::newRow("years beyond 32 bits, negative")
            << "datedue"
            << "3/5/2024"
            << "-2147483648y" << false << "the offset -2147483648y moves every date";
        // Twenty digits do not fit 64 bits either. The message repeats them as typed, so it cannot
        // be built from a converted number.
        QTest::newRow("far beyond 32 bits")
            << "datedue"
            << "3/5/2024"
            << "+99999999999999999999d" << false << "the offset +99999999999999999999d moves every date";
        // From 1/1/0001 to 12/31/9999 it is 3652058 days. One more fails even from the earliest
        // date, so the template is at fault and not the answer.
        QTest::newRow("just beyond every day") << "datedue"
                                               << "1/1/0001"
                                               << "+3652059d" << false << "moves every date";
        // 1 + 9999 = 10000, just past the end; 9998 is the largest step in years that some date
        // survives.
        QTest::newRow("10000 years") << "datedue"
                                     << "1/1/0001"
                                     << "+9999y" << false << "moves every date";
        // The number in the message is the one after the arithmetic, about 1e20 * 8 = 8e+20, not
        // the answer itself.
        QTest::newRow("number too large without decimals")
            << "numberofrate"
            << "99999999999999999999"
            << "x8,integer" << true
            << "The answer \"99999999999999999999\" to numberofrate cannot fill [numberofrate x8,integer]: "
               "the "
               "number 8e+20 is too large to be written without decimals.";
        // The value is still a finite double despite its 300 digits. The message quotes the first
        // 60 characters followed by three dots.
        QTest::newRow("a long answer is shortened")
            << "numberofrate" << QString(300, u'9') << "integer" << true
            << "The answer \"" + QString(60, u'9') + "...\" to numberofrate";
    }

    void valuesOutOfRangeFail()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(bool, fromTheAnswer);
        QFETCH(QString, message);
        // AnswerError is caught first because it is also a PelkoError; with the handlers reversed,
        // the general one would take both and the two kinds could not be told apart.
        try {
            fillOne(name, answer, modifiers);
            // Reached when nothing was thrown. QFAIL records the failure and returns, so a
            // silently filled value cannot pass.
            QFAIL("filled");
        } catch (const AnswerError &error) {
            // The right text in the wrong exception type fails too, with the actual message shown.
            QVERIFY2(fromTheAnswer, qPrintable(error.message()));
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        } catch (const PelkoError &error) {
            QVERIFY2(!fromTheAnswer, qPrintable(error.message()));
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    // Right at the edges, every date still builds.
    void offsetsToTheEdgesOfTheYears_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("expected");
        // The longest possible move in days. One more, +3652059d, is refused in
        // valuesOutOfRangeFail_data, so the two rows fix the limit from both sides.
        QTest::newRow("every day from the first") << "1/1/0001"
                                                  << "+3652058d"
                                                  << "12/31/9999";
        QTest::newRow("every day back from the last") << "12/31/9999"
                                                      << "-3652058d"
                                                      << "01/01/0001";
        // From January of year 1 to December 9999 it is 9998 * 12 + 11 = 119987 months. The day
        // stays 31, as December has that many.
        QTest::newRow("every month") << "1/31/0001"
                                     << "+119987m"
                                     << "12/31/9999";
        QTest::newRow("every year") << "1/1/0001"
                                    << "+9998y"
                                    << "01/01/9999";
        // Twenty digits again, but the value is 1. An offset must be judged by its value, not by
        // its length.
        QTest::newRow("leading zeros") << "3/5/2024"
                                       << "+00000000000000000001d"
                                       << "03/06/2024";
    }

    // These rows share the name datedue with the failing ones, so only the size of the offset
    // separates success from an error.
    void offsetsToTheEdgesOfTheYears()
    {
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(QString, expected);
        QCOMPARE(fillOne("datedue", answer, modifiers), expected);
    }

    // The second argument is the date returned when the text cannot be read, so a result equal to
    // today means rejected. The first line shows a readable date that ignores it.
    void mdyReading()
    {
        const QDate today = EngineFixture::today();
        QCOMPARE(mdyStringToDate("12/31/1999", today), QDate(1999, 12, 31));
        // Four parts are refused as a whole; the fourth is not simply dropped.
        QCOMPARE(mdyStringToDate("1/2/3/4", today), today);
        // A blank inside a part makes it unreadable, although blanks around a complete answer are
        // accepted when a reference is filled.
        QCOMPARE(mdyStringToDate("1/ 2/2024", today), today);
        // Five-digit years are out of range, matching the limit of 9999 that applies to moved
        // dates.
        QCOMPARE(mdyStringToDate("1/2/10000", today), today);
    }

    // title is neither a number nor a date name, so the answer reaches the letter-case stage as
    // typed.
    void letterCase_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QString>("expected");
        // One character becomes two, so the result can be longer than the answer; raising in
        // place, character by character, would miss this.
        QTest::newRow("caps, full upper-casing") << "stra\u00DFe"
                                                 << "caps"
                                                 << "STRASSE";
        QTest::newRow("capall, any letter case") << "ab"
                                                 << " CapAll "
                                                 << "AB";
        // The doubled backslashes put a literal \n and \r\n into the answer, the escaped form of
        // the answers list. The fill turns them into real breaks, and each line then gets its own
        // capital.
        QTest::newRow("capfirst raises each line") << "one\\ntwo\\r\\nthree"
                                                   << "capfirst"
                                                   << "One\nTwo\r\nThree";
        QTest::newRow("capfirst leaves words") << "one two"
                                               << "capfirst"
                                               << "One two";
        // Runs of blanks are kept; splitting into words and joining them with single blanks would
        // lose two of the three.
        QTest::newRow("capwords with several spaces") << "hello   world"
                                                      << "capwords"
                                                      << "Hello   World";
        // Only first letters are touched, so HELLO is not turned into Hello.
        QTest::newRow("capwords lowers nothing") << "HELLO world"
                                                 << "capwords"
                                                 << "HELLO World";
        QTest::newRow("capwords beyond ASCII") << "vital \u00E9lan"
                                               << "capwords"
                                               << "Vital \u00C9lan";
        // A TAB starts a new word just as a blank does.
        QTest::newRow("capwords after a TAB, Cyrillic") << "a\t\u0436"
                                                        << "capwords"
                                                        << "A\t\u0416";
        QTest::newRow("first character beyond ASCII") << "\u00E9lan vital"
                                                      << "capwords"
                                                      << "\u00C9lan Vital";
        // It is the character right after the blank that is raised. A digit or a hyphen has no
        // upper case, and the search does not move on to the letter behind it.
        QTest::newRow("digits and marks after a blank") << "a 1b -c"
                                                        << "capwords"
                                                        << "A 1b -c";
        // Both items act, one on the result of the other, and caps raises what capwords left
        // small.
        QTest::newRow("order of items: capwords, then caps") << "the title"
                                                             << "capwords,caps"
                                                             << "THE TITLE";
        // Neither the unknown word nor the empty item between the two commas stops the items after
        // them.
        QTest::newRow("unknown items ignored") << "ab"
                                               << "shout,,caps"
                                               << "AB";
    }

    void letterCase()
    {
        QFETCH(QString, answer);
        QFETCH(QString, modifiers);
        QFETCH(QString, expected);
        QCOMPARE(fillOne("title", answer, modifiers), expected);
    }

    // Calls capWords directly, since these inputs concern its walk through the string. The last
    // one holds a letter stored as two UTF-16 units, which have to be raised together.
    void capByDelimsOnEdges()
    {
        QCOMPARE(capWords(QString()), QString());
        // After the final blank there is no character left to raise, and the blank itself must
        // survive.
        QCOMPARE(capWords(QStringLiteral("a ")), QStringLiteral("A "));
        // A letter outside the basic plane (Deseret) is raised as one character.
        QCOMPARE(capWords(QStringLiteral("a \U00010428")), QStringLiteral("A \U00010400"));
    }
};

// The moc output comes after the class because the code generated for Q_OBJECT needs its full
// definition.
PELKO_TEST(ModifiersTest)
#include "ModifiersTest.moc"
