/*
 * Checks how a locale name is resolved or refused, and how dates and numbers are read, written and
 * described under the locale it gives. QtTest calls a function ending in _data first and then the
 * slot of the same name once per row, which fetches the row's columns by name. The tables pin down
 * single cases with their exact texts; the last test has no table and instead takes Qt's own list
 * of locales, writing dates and a number under each accepted one and reading them back.
 */
#include "core/base/EditionLocale.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

// The two helpers stand outside the private slots because QtTest runs those slots as tests.
class EditionLocaleTest : public QObject
{
    Q_OBJECT

    static EditionLocale localeNamed(const QString &name)
    {
        // An empty name takes the default constructor here, so rows for the default do not depend
        // on fromName(); names() checks that fromName() gives a default locale for an empty or
        // blank name as well.
        return name.isEmpty() ? EditionLocale() : EditionLocale::fromName(name);
    }

    static bool matches(const QString &pattern, const QString &text)
    {
        // match() searches anywhere in the text, so the pattern has to bring its own anchors: a
        // German number pattern without them would accept "1.000,5" through its part "000,5". An
        // invalid pattern counts as no match.
        const QRegularExpression expression(pattern);
        return expression.isValid() && expression.match(text).hasMatch();
    }

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name"); // empty: the default
        QTest::newRow("region") << "de-DE"
                                << "de-DE";
        QTest::newRow("underscore") << "sv_SE"
                                    << "sv-SE";
        QTest::newRow("language alone takes its main region") << "de"
                                                              << "de-DE";
        QTest::newRow("blanks around") << " en-GB\t"
                                       << "en-GB";
        QTest::newRow("empty is the default") << ""
                                              << "";
        QTest::newRow("blank is the default") << "  "
                                              << "";
        QTest::newRow("letter case of the codes") << "DE-de"
                                                  << "de-DE";
        QTest::newRow("numeric region") << "es-419"
                                        << "es-419";
        // Hant is the usual script for Taiwan, so the expected name carries language and region
        // only.
        QTest::newRow("script and region") << "zh-Hant-TW"
                                           << "zh-TW";
        QTest::newRow("codeset as in LANG") << "de_DE.UTF-8"
                                            << "de-DE";
        // The region decides about the calendar, not the language: ar-AE is taken here, while
        // ar-SA is among the refused locales further down.
        QTest::newRow("Gregorian beside other calendars") << "ar-AE"
                                                          << "ar-AE";
        QTest::newRow("Gregorian in Israel") << "he-IL"
                                             << "he-IL";
    }

    void names()
    {
        QFETCH(QString, given);
        QFETCH(QString, name);
        const EditionLocale locale = EditionLocale::fromName(given);
        QCOMPARE(locale.name(), name);
        // isDefault() has to agree with the empty name, so a blank name such as "  " must not
        // leave a locale that is nameless and yet not the default.
        QCOMPARE(locale.isDefault(), name.isEmpty());
    }

    // QLocale takes any name for the nearest locale it knows; an edition gets exactly the one it
    // names, or a message that shows how a name is written.
    void unknownNamesAreRefused_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("quoted"); // how the message quotes it
        // The names fail in different ways: unknown codes, a language name written out, a known
        // language with a region it has no locale for (de-US), an unknown script, variants and
        // modifiers, a blank inside, and a missing part beside the hyphen. Note that de_DE@euro is
        // refused although the codeset in de_DE.UTF-8 is accepted above.
        for (const char *name : {"xx-YY", "tlh", "C", "Deutsch", "en-ZZ", "de-US", "de-Xyzw-DE",
                                 "en-US-POSIX", "ca-ES-valencia", "de_DE@euro", "de DE", "de-", "-DE", "und"})
            QTest::newRow(name) << QString::fromLatin1(name) << u'"' + QString::fromLatin1(name) + u'"';
        // The message quotes at most 40 characters of an overlong name: here "de-DE" and 35 of the
        // 5000 x's, followed by three dots inside the quotation marks.
        const QString runaway = QStringLiteral("de-DE") + QString(5000, u'x');
        QTest::newRow("de-DE and thousands of letters") << runaway << u'"' + runaway.left(40) + "...\"";
    }

    void unknownNamesAreRefused()
    {
        QFETCH(QString, given);
        QFETCH(QString, quoted);
        try {
            EditionLocale::fromName(given);
            // Reached only when fromName() did not throw, which means the name was wrongly
            // accepted.
            QFAIL("taken");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().startsWith("The locale " + quoted + " is not known"),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains("such as de, de-DE, fr-CH or sr-Latn-RS."),
                     qPrintable(error.message()));
        }
    }

    // Where years are counted in another era, a typed year would be read as a Gregorian one and
    // documents would write the wrong day.
    void localesOfOtherCalendarsAreRefused_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("calendar");
        QTest::newRow("th-TH") << "th-TH"
                               << "the Buddhist calendar";
        // A language alone is completed to its main region before the calendar is judged, so "th"
        // must be refused just as "th-TH" is.
        QTest::newRow("th alone") << "th"
                                  << "the Buddhist calendar";
        QTest::newRow("fa-IR") << "fa-IR"
                               << "the Persian calendar";
        QTest::newRow("ps-AF") << "ps-AF"
                               << "the Persian calendar";
        QTest::newRow("uz-Arab, in Afghanistan") << "uz-Arab"
                                                 << "the Persian calendar";
        QTest::newRow("ar-SA") << "ar-SA"
                               << "the Islamic (Umm al-Qura) calendar";
    }

    void localesOfOtherCalendarsAreRefused()
    {
        QFETCH(QString, given);
        QFETCH(QString, calendar);
        try {
            EditionLocale::fromName(given);
            QFAIL("taken");
        } catch (const PelkoError &error) {
            // The message repeats the name as it was given, not as it was completed: for "th" it
            // has to say "th", not "th-TH".
            QVERIFY2(error.message().startsWith("The locale \"" + given + "\" counts years in " + calendar),
                     qPrintable(error.message()));
        }
    }

    void readingDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QDate>("date"); // null: refused
        // Day 14 cannot be a month, so an answer with day and month swapped has no valid reading
        // and must be refused rather than taken for another day.
        const QDate monday(2026, 12, 14);
        QTest::newRow("de") << "de-DE"
                            << "14.12.2026" << monday;
        // Both fields could be a month, so this row proves the order: day first gives 1 February,
        // month first would give 2 January.
        QTest::newRow("de short fields") << "de-DE"
                                         << "1.2.2026" << QDate(2026, 2, 1);
        QTest::newRow("de two-digit year") << "de-DE"
                                           << "14.12.26" << monday;
        QTest::newRow("de refuses month first with slashes") << "de-DE"
                                                             << "12/14/2026" << QDate();
        // The form is right and only the calendar rules the answer out, so checking digits and
        // dots alone would not be enough.
        QTest::newRow("de refuses no real day") << "de-DE"
                                                << "31.02.2026" << QDate();
        // Years of two and four digits are read, 26 as 2026; "202" is neither and must not become
        // the year 202.
        QTest::newRow("de refuses three-digit year") << "de-DE"
                                                     << "14.12.202" << QDate();
        QTest::newRow("de refuses text after") << "de-DE"
                                               << "14.12.2026 x" << QDate();
        QTest::newRow("de refuses a missing field") << "de-DE"
                                                    << "14.12." << QDate();
        QTest::newRow("en-GB") << "en-GB"
                               << "14/12/2026" << monday;
        QTest::newRow("en-GB refuses month first") << "en-GB"
                                                   << "12/14/2026" << QDate();
        QTest::newRow("sv") << "sv-SE"
                            << "2026-12-14" << monday;
        QTest::newRow("sv refuses day first") << "sv-SE"
                                              << "14-12-2026" << QDate();
        QTest::newRow("hu with its blanks") << "hu-HU"
                                            << "2026. 12. 14." << monday;
        QTest::newRow("hu blanks and last dot optional") << "hu-HU"
                                                         << "2026.12.14" << monday;
        // The right-to-left marks (U+200F) before the slashes must not stop the reading. The next
        // row gives the same date in ASCII digits without marks.
        QTest::newRow("ar with its own digits and marks")
            << "ar-EG" << QString::fromUtf8("١٤\u200F/١٢\u200F/٢٠٢٦") << monday;
        QTest::newRow("ar with ASCII digits") << "ar-EG"
                                              << "14/12/2026" << monday;
        QTest::newRow("default month first") << ""
                                             << "12/14/2026" << monday;
        QTest::newRow("default refuses dots") << ""
                                              << "14.12.2026" << QDate();
    }

    void readingDates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, answer);
        QFETCH(QDate, date);
        const EditionLocale edition = localeNamed(locale);
        const std::optional<QDate> read = edition.readDate(answer);
        // A refusal has no value and turns into the null date, which is what the refusing rows
        // hold. The check below goes one way only: refused answers are not tried on the
        // expression, since one that looks at the form may well let "31.02.2026" through.
        QCOMPARE(read.value_or(QDate()), date);
        // What the reading takes, the wizard's expression lets through.
        if (date.isValid())
            QVERIFY2(matches(edition.dateAnswerRegExp(), answer), qPrintable(edition.dateAnswerRegExp()));
    }

    void readingNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("number");
        QTest::newRow("de comma") << "de-DE"
                                  << "95,50" << true << 95.5;
        QTest::newRow("de negative") << "de-DE"
                                     << "-3" << true << -3.0;
        // The full stop groups thousands in German, so skipping it would turn 95.50 into 9550. The
        // next row shows that grouping is refused even where it is well placed.
        QTest::newRow("de refuses a full stop") << "de-DE"
                                                << "95.50" << false << 0.0;
        QTest::newRow("de refuses thousands") << "de-DE"
                                              << "1.000,5" << false << 0.0;
        QTest::newRow("de refuses a bare comma") << "de-DE"
                                                 << "3," << false << 0.0;
        QTest::newRow("de refuses an exponent") << "de-DE"
                                                << "1e3" << false << 0.0;
        // Swedish writes the minus sign U+2212, but keyboards give the hyphen-minus, so both must
        // read as the same number.
        QTest::newRow("sv its minus sign") << "sv-SE" << QString::fromUtf8("\u22125,5") << true << -5.5;
        QTest::newRow("sv hyphen minus too") << "sv-SE"
                                             << "-5,5" << true << -5.5;
        QTest::newRow("en-GB full stop") << "en-GB"
                                         << "95.50" << true << 95.5;
        QTest::newRow("ar its own digits and separator")
            << "ar-EG" << QString::fromUtf8("٩٥٫٥") << true << 95.5;
        QTest::newRow("default full stop") << ""
                                           << "95.50" << true << 95.5;
        // Only the default locale reads exponents: the same "1e3" is refused for de-DE above.
        QTest::newRow("default exponent, as builds always read") << ""
                                                                 << "1e3" << true << 1000.0;
        QTest::newRow("default refuses a comma") << ""
                                                 << "95,50" << false << 0.0;
    }

    void readingNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, answer);
        QFETCH(bool, readable);
        QFETCH(double, number);
        const EditionLocale edition = localeNamed(locale);
        const std::optional<double> read = edition.readNumber(answer);
        // A mismatch ends the test here, so the value below is only dereferenced when there is
        // one. In rows that are not readable, 0.0 merely fills the column.
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(*read, number);
        // Unlike with dates, expression and reading must agree in both directions, refusals
        // included. This holds for named locales; the default is left out of the comparison.
        if (!locale.isEmpty())
            QCOMPARE(matches(edition.numberAnswerRegExp(), answer), readable);
    }

    void writing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("weekdayBefore");
        QTest::addColumn<QString>("weekdayAlone");
        QTest::addColumn<QString>("number"); // -1234.50 in the locale's symbols
        const QDate monday(2026, 12, 14);
        QTest::newRow("de") << "de-DE" << monday << "14.12.2026"
                            << "Montag"
                            << "Montag"
                            << "-1234,50";
        // QDate takes 33 as the year 33, not 1933. The year is padded to four digits, since
        // "05.03.33" would read back as a two-digit year.
        QTest::newRow("de four-digit year") << "de-DE" << QDate(33, 3, 5) << "05.03.0033"
                                            << "Samstag"
                                            << "Samstag"
                                            << "-1234,50";
        QTest::newRow("en-GB") << "en-GB" << monday << "14/12/2026"
                               << "Monday"
                               << "Monday"
                               << "-1234.50";
        // Day and month stay unpadded here, whereas the default locale writes the same day as
        // 03/05/2024 in the last row.
        QTest::newRow("en-US fields as the locale writes them") << "en-US" << QDate(2024, 3, 5) << "3/5/2024"
                                                                << "Tuesday"
                                                                << "Tuesday"
                                                                << "-1234.50";
        QTest::newRow("sv") << "sv-SE" << monday << "2026-12-14"
                            << "måndag"
                            << "måndag" << QString::fromUtf8("\u22121234,50");
        // Finnish is why there are two weekday columns: before a date the word is inflected,
        // "maanantaina" (on Monday), and alone it is "maanantai". The other rows have the same
        // word in both.
        QTest::newRow("fi weekday on its own") << "fi-FI" << monday << "14.12.2026"
                                               << "maanantaina"
                                               << "maanantai" << QString::fromUtf8("\u22121234,50");
        QTest::newRow("default") << "" << QDate(2024, 3, 5) << "03/05/2024"
                                 << "Tuesday"
                                 << "Tuesday"
                                 << "-1234.50";
    }

    void writing()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, written);
        QFETCH(QString, weekdayBefore);
        QFETCH(QString, weekdayAlone);
        QFETCH(QString, number);
        const EditionLocale edition = localeNamed(locale);
        QCOMPARE(edition.writeDate(date), written);
        QCOMPARE(edition.weekdayBeforeDate(date), weekdayBefore);
        QCOMPARE(edition.weekdayAlone(date), weekdayAlone);
        // The number goes in as text and only its symbols change: the final zero stays and no
        // grouping sign is added, so -1234.50 becomes -1234,50 for de-DE.
        QCOMPARE(edition.localizedNumber("-1234.50"), number);
    }

    void formsForPeople_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateForm");
        QTest::addColumn<QString>("numberExample");
        QTest::newRow("de") << "de-DE"
                            << "DD.MM.YYYY"
                            << "1234,56";
        QTest::newRow("en-GB") << "en-GB"
                               << "DD/MM/YYYY"
                               << "1234.56";
        QTest::newRow("sv") << "sv-SE"
                            << "YYYY-MM-DD"
                            << "1234,56";
        // A single M or D stands for a field written without a leading zero, matching the 3/5/2024
        // that writing_data() expects for en-US.
        QTest::newRow("en-US") << "en-US"
                               << "M/D/YYYY"
                               << "1234.56";
        // The Bulgarian date pattern holds literal text in quotes; the form shows that text
        // without them.
        QTest::newRow("bg with its quoted text") << "bg-BG" << QString::fromUtf8("D.MM.YYYY г.") << "1234,56";
        QTest::newRow("default") << ""
                                 << "MM/DD/YYYY"
                                 << "1234.56";
    }

    void formsForPeople()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateForm);
        QFETCH(QString, numberExample);
        const EditionLocale edition = localeNamed(locale);
        QCOMPARE(edition.dateForm(), dateForm);
        // The example has no grouping sign, in keeping with readNumber(), which refuses "1.000,5".
        QCOMPARE(edition.numberExample(), numberExample);
    }

    // What a document writes, an answer can give again, in every locale QLocale knows: the
    // reading, the wizard's expressions and the writing agree on each one's data.
    void everyLocaleReadsWhatItWrites()
    {
        // The dates cover two-digit fields, a leap day, and single-digit fields with a year from
        // the previous century, which would come back wrong if the year were shortened and
        // completed to 20xx.
        const QList<QDate> dates{QDate(2026, 12, 14), QDate(2024, 2, 29), QDate(1999, 1, 5)};
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        int checked = 0;
        for (const QLocale &qtLocale : locales) {
            // fromName() refuses "C" as unknown, not for its calendar, so the check in the catch
            // block would fail on it.
            if (qtLocale.language() == QLocale::C)
                continue;
            std::optional<EditionLocale> taken;
            try {
                // QLocale::name() leaves the script out, so locales that differ only in script
                // arrive here under one name and are checked and counted more than once.
                taken = EditionLocale::fromName(qtLocale.name());
            } catch (const PelkoError &error) {
                // Refused only for its calendar: every name Qt gives is one it knows.
                QVERIFY2(error.message().contains(QStringLiteral(" counts years in ")),
                         qPrintable(error.message()));
                continue;
            }
            const EditionLocale &locale = *taken;
            const QByteArray name = qtLocale.name().toUtf8();
            for (const QDate &date : dates) {
                const QString written = locale.writeDate(date);
                // A refused reading has no value and so never equals the date; the message names
                // the locale and the text that failed.
                QVERIFY2(locale.readDate(written) == date, name + ": " + written.toUtf8());
                QVERIFY2(matches(locale.dateAnswerRegExp(), written), name + ": " + written.toUtf8());
            }
            const QString number = locale.localizedNumber(QStringLiteral("-1234.50"));
            // The exact comparison is sound because 1234.5 has an exact binary form.
            QVERIFY2(locale.readNumber(number) == -1234.5, name + ": " + number.toUtf8());
            QVERIFY2(matches(locale.numberAnswerRegExp(), number), name + ": " + number.toUtf8());
            ++checked;
        }
        // Guards against passing on nothing: with an empty list, or with nearly every locale
        // refused for its calendar, the loop alone would report no failure.
        QVERIFY(checked > 100);
    }
};

// Registers the class through a static object built before main() starts, so the shared main finds
// it without naming it.
PELKO_TEST(EditionLocaleTest)
#include "EditionLocaleTest.moc"
