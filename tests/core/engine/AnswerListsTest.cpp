/*
 * Tests answer lists, text files whose entries are picked at random wherever a template names the
 * list. Each test writes its files through an EngineFixture and fills a text, either with fill()
 * or with prepare() followed by replaceVars(). Picks come from a seeded generator, so two fixtures
 * with the same seed can be compared text by text, provided both make the same calls in the same
 * order. Tests without a fixed outcome check membership in the list, or gather differences over
 * many seeds.
 */
#include "core/engine/AnswerLists.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/engine/EngineFixture.h"
#include "core/engine/PreparedAnswers.h"

#include <QFile>
#include <QTest>

class AnswerListsTest : public QObject
{
    Q_OBJECT

    static const QStringList &colours()
    {
        static const QStringList colours{"red", "green", "blue", "cyan", "magenta", "yellow"};
        return colours;
    }

    // Has to run before the fill or prepare() that should see the list, because the files are read
    // at that point.
    static void writeColours(EngineFixture &fixture)
    {
        fixture.writeList(QStringLiteral("Colours.txt"), colours().join(u'\n'));
    }

private slots:
    void listNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("listName");
        QTest::newRow("lowered") << "Colours.txt"
                                 << "colours";
        QTest::newRow("space kept inside") << "Opening Lines.txt"
                                           << "opening lines";
        QTest::newRow("capital extension") << "SIZES.TXT"
                                           << "sizes";
        // Trimming comes after the extension is cut off; otherwise the blank before .txt would
        // stay in the name.
        QTest::newRow("trimmed") << " pad .txt"
                                 << "pad";
    }

    void listNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, listName);
        QCOMPARE(answerListName(fileName), listName);
    }

    void loadsEntriesAsWritten()
    {
        EngineFixture fixture;
        // QFile does not create missing folders, so the lists folder must exist before the first
        // open. The bytes are written by hand to control encoding and line ends.
        QDir().mkpath(fixture.listsFolder());
        QFile file(QDir(fixture.listsFolder()).filePath("Mixed.TXT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Holds a, CR LF, a lone CR, then blank and b, LF in UTF-16. That makes three entries: the
        // empty line counts, the leading blank is kept, and the last line end opens no fourth
        // entry.
        file.write("\xFF\xFE"
                   "a\0\r\0\n\0\r\0 \0b\0\n\0",
                   16);
        // Closing flushes the buffered bytes, without which the loader could find an empty file.
        file.close();
        QFile other(QDir(fixture.listsFolder()).filePath("ignored.csv"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        AnswerListTable lists;
        loadAnswerLists(fixture.listsFolder(), lists);
        // One key shows that .TXT is accepted in capitals and that the .csv file is passed over.
        QCOMPARE(lists.keys(), QStringList{"mixed"});
        QCOMPARE(lists.value("mixed"), (QStringList{"a", "", " b"}));
    }

    void duplicateNamesFail()
    {
        EngineFixture fixture;
        fixture.writeList("Colours.txt", "red\n");
        // The blank before the extension is trimmed, so both files are named colours. The clash
        // surfaces when a text is filled, not when the files are written.
        fixture.writeList("colours .txt", "blue\n");
        QString text = QStringLiteral("[colours]");
        try {
            fixture.engine().replaceVars(NameValueList(), okTXT, text);
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QCOMPARE(error.message(), QStringLiteral("Duplicates not allowed"));
        }
        // The depth has to return to 0 on the way out of an exception as well, or later calls
        // would start closer to the limit.
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
    }

    void picksFromTheList()
    {
        EngineFixture fixture;
        writeColours(fixture);
        const QStringList picks = fixture.fill({}, "[colours]|[COLOURS caps]").split(u'|');
        QVERIFY2(colours().contains(picks.at(0)), qPrintable(picks.at(0)));
        QVERIFY2(colours().contains(picks.at(1).toLower()) && picks.at(1) == picks.at(1).toUpper(),
                 qPrintable(picks.at(1)));
    }

    // References to one list with the same key share a pick within a text, and "same" is matched
    // in any case. References without a key draw separately.
    void groupKeysSharePicks()
    {
        bool groupsDiffered = false;
        bool plainDiffered = false;
        // Independent draws from six colours still agree about once in six. One seed proves
        // nothing, so a difference has to turn up only once in 40 seeds, while the equalities must
        // hold for every seed.
        for (quint32 seed = 1; seed <= 40; ++seed) {
            EngineFixture fixture(seed);
            writeColours(fixture);
            const QStringList picks =
                fixture
                    .fill({}, "[colours same]|[colours SAME]|[colours group1]|[colours group2]|"
                              "[colours group1]|[colours]|[colours]|[colours Group1]")
                    .split(u'|');
            QCOMPARE(picks.size(), 8);
            for (const QString &pick : picks)
                QVERIFY2(colours().contains(pick), qPrintable(pick));
            QCOMPARE(picks.at(1), picks.at(0));
            QCOMPARE(picks.at(4), picks.at(2));
            // Positions count from 0: picks 2 and 4 are group1, 3 is group2 and 7 is Group1.
            groupsDiffered = groupsDiffered || picks.at(3) != picks.at(2) || picks.at(7) != picks.at(2);
            plainDiffered = plainDiffered || picks.at(5) != picks.at(6);
        }
        QVERIFY(groupsDiffered);
        QVERIFY(plainDiffered);
    }

    void groupKeysArePerList()
    {
        EngineFixture fixture;
        writeColours(fixture);
        fixture.writeList("sizes.txt", "small\nlarge\n");
        // If the key "same" were shared between lists, a size would turn up where a colour
        // belongs. Each round checks membership first and only then that the outer and inner pairs
        // agree.
        for (int round = 0; round < 20; ++round) {
            const QStringList picks =
                fixture.fill({}, "[sizes same]|[colours same]|[colours same]|[sizes same]").split(u'|');
            QVERIFY2(picks.at(0) == "small" || picks.at(0) == "large", qPrintable(picks.at(0)));
            QVERIFY2(colours().contains(picks.at(1)), qPrintable(picks.at(1)));
            QCOMPARE(picks.at(2), picks.at(1));
            QCOMPARE(picks.at(3), picks.at(0));
        }
    }

    void seedRepeatsTheBuild()
    {
        const QString text = QStringLiteral("[colours] [colours] [colours] [colours] [colours] [colours]");
        EngineFixture first(7);
        EngineFixture second(7);
        writeColours(first);
        writeColours(second);
        QCOMPARE(first.fill({}, text), second.fill({}, text));
    }

    // Most templates are filled in one walk for all variables; a reference inside an unclosed
    // bracket sends the same text through the variable-by-variable passes. Both must draw the
    // same picks: the seed has to give the same document either way.
    void singleWalkDrawsPicksInThePassesOrder()
    {
        // Two lists alternate here, so drawing in text order and drawing variable by variable
        // would hand different random numbers to the references.
        const QString text = QStringLiteral("[sizes] [colours] [a] [sizes x] [colours] [colours group1] "
                                            "[sizes] [colours group1] [colours caps]");
        const QStringList answers{QStringLiteral("a=A")};
        for (quint32 seed = 1; seed <= 10; ++seed) {
            EngineFixture singleWalk(seed);
            EngineFixture passes(seed);
            for (EngineFixture *fixture : {&singleWalk, &passes}) {
                writeColours(*fixture);
                fixture->writeList(QStringLiteral("sizes.txt"), QStringLiteral("small\nlarge\nhuge\n"));
            }
            // The tail " [x [a]" holds the unclosed bracket that forces the passes. It names only
            // a plain answer and so draws no pick; its filled form " [x A" is appended to the
            // other result to make the two comparable.
            QCOMPARE(passes.fill(answers, text + QStringLiteral(" [x [a]")),
                     singleWalk.fill(answers, text) + QStringLiteral(" [x A"));
        }
    }

    // Lists of one entry (or none), so that the result does not depend on the pick.
    void singleChoiceLists_data()
    {
        QTest::addColumn<QStringList>("lists"); // file name, "|", content
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no list folder: a plain answer")
            << QStringList() << QStringList{"colours=blue"} << "[colours]" << int(okTXT) << "blue";
        // A blank line is one empty entry and a file without bytes has no entries, yet both
        // replace the reference with nothing instead of leaving the brackets.
        QTest::newRow("empty entry, empty file")
            << QStringList{"blank.txt|\n", "nothing.txt|"} << QStringList() << "<[blank]><[nothing]>"
            << int(okTXT) << "<><>";
        // The list overrides the answer COLOURS but keeps its position ahead of x. By the time x
        // brings in a new [colours], that variable has had its turn, so the text stays.
        QTest::newRow("list hides an answer, in its place")
            << QStringList{"Colours.txt|red\n"} << QStringList{"COLOURS=blue", "x=[colours]"}
            << "[colours] [x]" << int(okTXT) << "red [colours]";
        QTest::newRow("marker answer without a list stays")
            << QStringList() << QStringList{"odd=$:%LIST%:$"} << "[odd]" << int(okTXT) << "[odd]";
        // Names starting with number or date are handled as numbers and dates even when a list
        // exists, so neither 7 nor 1/1/2020 is picked.
        QTest::newRow("number and date lists pick nothing")
            << QStringList{"numberofthings.txt|7\n", "dates.txt|1/1/2020\n"} << QStringList()
            << "[numberofthings] [dates]" << int(okTXT) << "0.00 06/15/2024";
        // The inner fill encodes only the answers it inserts, as text: Ann's trademark sign
        // becomes (TM) for either kind. The entry's own © and & wait for the outer kind, so ©
        // turns into (C) in a text document but stays in an office one, where & becomes &amp;.
        const QStringList greetings{"greetings.txt|Dear [clientname] \u00A9 & [sign]\n", "sign.txt|Yours\n"};
        QTest::newRow("entry filled, text encoding, then case")
            << greetings << QStringList{"clientname=Ann \u2122"} << "[greetings capwords]" << int(okTXT)
            << "Dear Ann (TM) (C) & Yours";
        // Text encoding first (inside the entry), then the outer kind's own.
        QTest::newRow("entry filled, then office encoding")
            << greetings << QStringList{"clientname=Ann \u2122"} << "[greetings]" << int(okDOCX)
            << "Dear Ann (TM) \u00A9 &amp; Yours";
    }

    void singleChoiceLists()
    {
        QFETCH(QStringList, lists);
        QFETCH(QStringList, answers);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        EngineFixture fixture;
        // Only the first | separates name from content, so the content may contain more of them;
        // "nothing.txt|" writes an empty file.
        for (const QString &list : lists)
            fixture.writeList(list.section(u'|', 0, 0), list.section(u'|', 1));
        QCOMPARE(fixture.fill(answers, text, OutputKind(kind)), expected);
    }

    // The parts of one build share answers prepared once (the lists read once); every text still
    // has picks of its own, and the seed gives what separate calls give.
    void preparedBuildFillsLikeSeparateCalls()
    {
        // The second text has an unclosed bracket and goes through the passes. The third picks
        // entries that themselves contain references, so nested picks must draw from the generator
        // in the same order too.
        const QStringList texts{QStringLiteral("[colours same] [colours same] [sizes] [a]"),
                                QStringLiteral("[colours same] [x [a] [colours group1] [colours group1]"),
                                QStringLiteral("[entry] [entry] [sizes caps]")};
        const QStringList answers{QStringLiteral("a=A"), QStringLiteral("Sizes=hidden by the list")};
        for (quint32 seed = 1; seed <= 5; ++seed) {
            EngineFixture separate(seed);
            EngineFixture prepared(seed);
            for (EngineFixture *fixture : {&separate, &prepared}) {
                writeColours(*fixture);
                fixture->writeList(QStringLiteral("sizes.txt"), QStringLiteral("small\nlarge\nhuge\n"));
                fixture->writeList(QStringLiteral("entry.txt"),
                                   QStringLiteral("[a] in [colours]\n[sizes]!\n"));
            }
            // Prepared once, after the lists are written, and reused for the three texts, while
            // fill() on the other fixture starts from the raw answers each time.
            const PreparedAnswers build = prepared.engine().prepare(NameValueList(answers));
            for (const QString &text : texts) {
                // replaceVars() works in place, so each text is copied to keep the original for
                // the comparison.
                QString filled = text;
                prepared.engine().replaceVars(build, okDOCX, filled);
                QCOMPARE(filled, separate.fill(answers, text, okDOCX));
            }
        }
    }

    // The values one build keeps for all its texts are those each text would make on its own:
    // for every kind of document (each with its own encoding), with number, date and case
    // modifiers, values that hold brackets (which the passes fill), list picks (never kept) and a
    // locale set between two texts.
    void valuesKeptForABuildAreThoseEachTextMakes()
    {
        const QStringList answers{QStringLiteral("numberofprice=1234.5"),
                                  QStringLiteral("datestart=3/4/2026"),
                                  QStringLiteral("name=Ann \u201CA\u201D & <B>"),
                                  QStringLiteral("note=see [name]"), QStringLiteral("lines=one\r\ntwo\ttab")};
        // Kinds alternate and okDOCX returns twice, so a value kept for one encoding must neither
        // leak into another nor be lost. The [note] text covers an answer that itself holds a
        // reference.
        const QList<QPair<QString, OutputKind>> texts{
            {QStringLiteral("[numberofprice x2,decimal1] [name caps] [datestart +1m,long] [colours same]"),
             okDOCX},
            {QStringLiteral("[numberofprice x2,decimal1] [name caps] [name] [lines] [colours]"), okPPTX},
            {QStringLiteral("[name] [name caps] [lines] [numberofprice x2,decimal1] [colours] [colours]"),
             okDOCX},
            {QStringLiteral("[note] [name] [datestart +1m,long] [lines]"), okTXT},
            {QStringLiteral("[name caps] [name] [lines bullet-list] [numberofprice]"), okHTML},
            {QStringLiteral("[numberofprice x2,decimal1] [lines] [name]"), okDOCX},
        };
        for (quint32 seed = 1; seed <= 3; ++seed) {
            EngineFixture separate(seed);
            EngineFixture prepared(seed);
            for (EngineFixture *fixture : {&separate, &prepared})
                writeColours(*fixture);
            const PreparedAnswers build = prepared.engine().prepare(NameValueList(answers));
            for (qsizetype index = 0; index < texts.size(); ++index) {
                // Halfway through, the numbers and dates are written otherwise.
                if (index == 3) {
                    // Both engines switch before the same text, and the build is not prepared
                    // again. The last text repeats the price reference of the first for the same
                    // kind, so a value kept from before the switch would show up as a mismatch.
                    for (EngineFixture *fixture : {&separate, &prepared})
                        fixture->engine().setEditionLocale(EditionLocale::fromName(QStringLiteral("de-DE")));
                }
                QString filled = texts.at(index).first;
                prepared.engine().replaceVars(build, texts.at(index).second, filled);
                QCOMPARE(filled, separate.fill(answers, texts.at(index).first, texts.at(index).second));
            }
        }
    }

    // Read once per build: a list changed during a build takes effect at the next one.
    void changedListTakesEffectAtTheNextBuild()
    {
        EngineFixture fixture;
        fixture.writeList(QStringLiteral("Colours.txt"), QStringLiteral("red\n"));
        // The list is read here, while it still says red; the file is overwritten only afterwards.
        const PreparedAnswers build = fixture.engine().prepare({});
        fixture.writeList(QStringLiteral("Colours.txt"), QStringLiteral("blue\n"));
        QString text = QStringLiteral("[colours]");
        fixture.engine().replaceVars(build, okTXT, text);
        QCOMPARE(text, QStringLiteral("red"));
        // fill() prepares its answers afresh and therefore reads the new file.
        QCOMPARE(fixture.fill({}, "[colours]"), QStringLiteral("blue"));
    }

    // The single entry makes the pick certain, and each pick adds one x and a new reference to the
    // same list. The ten x count the picks made before the limit ends the chain, without an error.
    void selfReferencingEntryStopsAtTheDepthLimit()
    {
        EngineFixture fixture;
        fixture.writeList("loop.txt", "x[loop]\n");
        // Filled in nine nested calls; the tenth keeps the reference as literal text.
        QCOMPARE(fixture.fill({}, "[loop]"), QString(10, u'x') + "[loop]");
        // A counter left above 0 would shorten the nesting allowed to the next text.
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
    }
};

PELKO_TEST(AnswerListsTest)
#include "AnswerListsTest.moc"
