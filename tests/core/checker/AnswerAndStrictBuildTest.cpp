/*
 * Exercises the answer check and the strict build. Tables of answers or template texts feed slots
 * that flatten the findings into short strings and compare whole lists, so a surplus finding, a
 * missing one or a changed order fails alike. The strict rows go through strictFindings(), which
 * fills a template with a real engine, reads the findings from the prepared document and closes it
 * without saving. After each row cleanup() demands an empty work folder, which depends on
 * m_temporary having redirected TMP when the test object was constructed.
 */
#include "OfficeFixture.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/builders/PrepareDocument.h"
#include "core/checker/AnswerCheck.h"
#include "core/checker/StrictBuild.h"
#include "core/engine/EngineFixture.h"

#include <QTemporaryDir>
#include <QTest>

// Answers the date and number stages cannot read, and what a strict build finds in a filled
// document before anything is written.
class AnswerAndStrictBuildTest : public QObject
{
    Q_OBJECT

    OwnTemporaryFolders m_temporary;
    // Declared after m_temporary, and members are constructed in that order, so this folder is
    // made once TMP, TMPDIR and TEMP are redirected, and is removed before the folder of
    // m_temporary.
    QTemporaryDir m_dir;

    // The names stand in lower case, yet a template may write [DateStart long] and still mean
    // datestart. The second group is empty here, so no row can refer to an answer list.
    static KnownNames names() { return {{"clientname", "clientcity", "datestart", "numberofguests"}, {}}; }

    // Line numbers are not part of the string. A text template has an empty part, which leaves two
    // blanks in a row; simplified() reduces them to one, giving "left-in-document [clientnam]".
    static QStringList summaries(const QList<TemplateFinding> &findings)
    {
        QStringList summaries;
        for (const TemplateFinding &finding : findings)
            summaries.append(QStringLiteral("%1 %2 %3")
                                 .arg(findingKindName(finding.kind), finding.part, finding.reference)
                                 .simplified());
        return summaries;
    }

    // Fills the template as a strict build does and returns what it finds.
    QList<TemplateFinding> strictFindings(const QString &templatePath, const QStringList &answers)
    {
        // A new engine for each call keeps one row's state out of the next.
        EngineFixture engine;
        // The strict build gets the same answers as the engine. It needs them to tell which
        // references were filled from an answer that cannot be read, since the filled text alone
        // no longer shows that.
        StrictBuild strict(names(), NameValueList(answers));
        // The filler holds engine and answers by reference. Both outlive the document, which is
        // declared later and therefore destroyed first.
        const TemplateFiller filler = [&](QString &text, OutputKind kind) {
            text = engine.fill(answers, text, kind);
        };
        // The path must name a kind that templateKindOf() knows, because its result is
        // dereferenced directly. The filler goes in wrapped by watching(), so that the strict
        // build can follow what is filled.
        const std::unique_ptr<PreparedDocument> document =
            prepareDocument(templatePath, *templateKindOf(templatePath), strict.watching(filler));
        // The findings are taken between the fill and finish(), while the document is still open.
        const QList<TemplateFinding> findings = strict.findings(*document);
        document->finish();
        return findings;
    }

private slots:
    // Qt Test calls this after each data row too, so a file left behind is blamed on the row that
    // left it.
    void cleanup() { QCOMPARE(m_temporary.leftInWorkFolder(), QStringList()); }

    // No known names are passed to the check: the start of a name decides how its answer is read,
    // which is why date_end and dateline count as dates. In the row on digits, 15 nines pass and
    // 20 do not, 400 nines lie beyond the range of a double, and 0.00000000000000000000012 passes
    // because its leading zeros are not significant, leaving only the digits 1 and 2.
    void unreadableAnswers_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("withEmpty");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("readable") << QStringList{"datestart=1/2/20", "numberofguests= -3.5 ", "numberofx=1e3"}
                                  << true << QStringList();
        // February has no 30th, 31 is no month where the month comes first, and a month written as
        // a word is not read.
        QTest::newRow("no real day") << QStringList{"datestart=2/30/2024", "date_end=31/12/2024",
                                                    "dateline=March 5"}
                                     << false
                                     << QStringList{"unreadable-date datestart", "unreadable-date date_end",
                                                    "unreadable-date dateline"};
        // Without a locale the comma is not accepted between thousands.
        QTest::newRow("no number") << QStringList{"numberofguests=1,000", "numberofdays=three"} << false
                                   << QStringList{"unreadable-number numberofguests",
                                                  "unreadable-number numberofdays"};
        // Builds keep 15 significant digits; beyond the range of numbers they keep none.
        QTest::newRow("more digits than builds keep")
            << QStringList{"numberofguests=999999999999999", "numberofdays=99999999999999999999",
                           "numberofweeks=" + QString(400, u'9'), "numberofhours=0.00000000000000000000012"}
            << false << QStringList{"unreadable-number numberofdays", "unreadable-number numberofweeks"};
        // Three of these answers are x and still give no finding: a name with capitals at its
        // start is not taken for a date or a number. The one name in lower case has a readable
        // date.
        QTest::newRow("names as written, first line only")
            << QStringList{"Datestart=x", "NumberOfGuests=x", "datestart=1/2/2024", "DATESTART=x"} << false
            << QStringList();
        QTest::newRow("empty answers left to completeness")
            << QStringList{"datestart=", "numberofguests=  "} << false << QStringList();
        // The same answers as in the row above, now with withEmpty set. An answer of blanks alone
        // counts as empty.
        QTest::newRow("empty answers for a strict build")
            << QStringList{"datestart=", "numberofguests=  "} << true
            << QStringList{"unreadable-date datestart", "unreadable-number numberofguests"};
    }

    void unreadableAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, withEmpty);
        QFETCH(QStringList, expected);
        // The braces stand for the default locale, in which dates are month/day/year and the
        // decimal mark is a point.
        QCOMPARE(summaries(checkAnswers(NameValueList(answers), {}, withEmpty)), expected);
    }

    void unreadableAnswerSaysWhatBuildsDo()
    {
        const QList<TemplateFinding> findings = checkAnswers(NameValueList({"datestart=31/12/2024"}));
        // QCOMPARE leaves the slot when it fails, so first() below is not reached with an empty
        // list.
        QCOMPARE(findings.size(), 1);
        // There is no template to quote from, so the excerpt is the answer's own line.
        QCOMPARE(findings.first().excerpt, QStringLiteral("datestart=31/12/2024"));
        QCOMPARE(findings.first().message,
                 QStringLiteral(
                     "The answer \"31/12/2024\" to datestart names no real day (month/day/year, such as "
                     "12/31/2024), so builds write today's date instead."));
    }

    void numberOfTooManyDigitsSaysWhatBuildsWrite()
    {
        // Twenty nines rounded to 15 significant digits become 1 followed by 20 zeros, which the
        // message shows with two decimals.
        const QList<TemplateFinding> findings =
            checkAnswers(NameValueList({"numberofrate=99999999999999999999"}));
        QCOMPARE(findings.size(), 1);
        QCOMPARE(
            findings.first().message,
            QStringLiteral("The answer \"99999999999999999999\" to numberofrate has more significant digits "
                           "than the 15 builds keep, so documents show other digits (it builds as "
                           "100000000000000000000.00)."));
    }

    // Answers are read as the edition's locale has builds read them, and the messages name its forms.
    void unreadableAnswersInTheEditionsLocale()
    {
        // One date and one number are written the German way, the other two the default way, so
        // each locale reads exactly one of each pair.
        const NameValueList answers(
            {"datestart=14.12.2026", "dateend=12/31/2026", "numberofrate=95,50", "numberofdays=2.5"});
        const QList<TemplateFinding> findings =
            checkAnswers(answers, EditionLocale::fromName(QStringLiteral("de-DE")));
        QCOMPARE(summaries(findings),
                 (QStringList{"unreadable-date dateend", "unreadable-number numberofdays"}));
        QCOMPARE(findings.at(0).message,
                 QStringLiteral("The answer \"12/31/2026\" to dateend names no real day (DD.MM.YYYY, such as "
                                "31.12.2024), so builds write today's date instead."));
        QCOMPARE(findings.at(1).message,
                 QStringLiteral("The answer \"2.5\" to numberofdays is no number (such as 1000 or 12,5), so "
                                "builds count it as 0."));
        // Without the locale the same answers read the other way round.
        QCOMPARE(summaries(checkAnswers(answers)),
                 (QStringList{"unreadable-date datestart", "unreadable-number numberofrate"}));
    }

    void strictTextBuilds_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("expected");
        // Answers to all the names in names(), so that whatever a row still finds comes from its
        // text.
        const QStringList full{"clientname=Ann", "clientcity=Porto", "datestart=4/1/2024",
                               "numberofguests=3"};
        QTest::newRow("everything filled")
            << "A.txt"
            << "[clientname caps] in [clientcity], [datestart long]" << full << QStringList();
        QTest::newRow("a name nobody defines")
            << "A.txt"
            << "Dear [clientnam]" << full << QStringList{"left-in-document [clientnam]"};
        // The name is known but has no answer, so the reference itself stays in the filled text.
        QTest::newRow("an unanswered question")
            << "A.txt"
            << "[clientname] in [clientcity]" << QStringList{"clientname=Ann"}
            << QStringList{"left-in-document [clientcity]"};
        // The line break ends the reference, and the finding quotes it only up to there.
        QTest::newRow("an unclosed reference")
            << "A.txt"
            << "[clientname caps\nand" << full << QStringList{"left-in-document [clientname caps"};
        // The finding names the answer as the project spells it, not the reference as the template
        // writes it.
        QTest::newRow("an unreadable date used")
            << "A.txt"
            << "From [DateStart long]" << QStringList{"datestart=31/12/2024"}
            << QStringList{"unreadable-date datestart"};
        // The same bad answer as above gives no finding, because nothing in the text uses it.
        QTest::newRow("an unreadable date not used")
            << "A.txt"
            << "Hello" << QStringList{"datestart=31/12/2024"} << QStringList();
        QTest::newRow("an empty number used")
            << "A.txt"
            << "[numberofguests x2] guests" << QStringList{"numberofguests="}
            << QStringList{"unreadable-number numberofguests"};
        // Nobody defines a name "i", but brackets inside a script element of an HTML template are
        // not taken for references.
        QTest::newRow("a script's brackets in HTML")
            << "A.html"
            << "<p>[clientname]</p><script>a[i] = 1;</script>" << full << QStringList();
    }

    void strictTextBuilds()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, expected);
        // Rows share file names within m_dir, so the file is truncated. It is closed before the
        // build opens it by name, or buffered text could still be missing.
        QFile file(m_dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QCOMPARE(summaries(strictFindings(file.fileName(), answers)), expected);
    }

    // Every part of the package counts, not only those the build fills.
    void strictOfficeBuildLooksAtEveryPart()
    {
        const QString path = m_dir.filePath("Letter.docx");
        // The list reference stands in a paragraph without numbering, where it is not turned into
        // a list. The footer's [clientname] has an answer and stays nonetheless, since that part
        // is not filled.
        QVERIFY(writeDocx(path,
                          wordParagraph("Dear [clientname]") + wordParagraph("[clientcity bullet-list]"),
                          {{"word/footer1.xml", wordHeaderXml(wordParagraph("Page for [clientname]"))}}));
        const QList<TemplateFinding> findings = strictFindings(path, {"clientname=Ann", "clientcity=Porto"});
        QCOMPARE(summaries(findings),
                 (QStringList{"left-in-document word/document.xml [clientcity bullet-list]",
                              "left-in-document word/footer1.xml [clientname]"}));
        // For office documents the line is the number of the paragraph within its part.
        QCOMPARE(findings.first().line, 2);
        QCOMPARE(findings.first().excerpt, QStringLiteral("[clientcity bullet-list]"));
    }

    // A document it cannot look into never passes as clean.
    void unknownDocumentsAreRefused()
    {
        // A prepared document of a kind that the strict build does not know. Its bytes are empty,
        // so a mere search for brackets would find nothing; the exception shows that the kind
        // itself is refused.
        struct Elsewhere : PreparedDocument {
            Elsewhere()
                : PreparedDocument(QString())
            {
            }
            QByteArray documentBytes() const override { return {}; }
        };
        const StrictBuild strict(names(), NameValueList());
        QVERIFY_THROWS_EXCEPTION(PelkoError, strict.findings(Elsewhere()));
    }
};

PELKO_TEST(AnswerAndStrictBuildTest)
#include "AnswerAndStrictBuildTest.moc"
