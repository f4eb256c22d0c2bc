/*
 * Resolves block tags in plain text and checks three things: the text that comes out, the first
 * problem reported for a faulty text, and the limit on copied rows. The resolver changes its
 * string in place, so failing builds are also checked for leaving it as it was. What copies cost
 * goes through a callback from CountingBudget, which either just adds up or throws past a limit.
 */
#include "core/logic/TextBlocks.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"

#include <QTest>

namespace {

// The first equals sign ends the name: "f=a=b" would give f the value "a=b". The unnamed namespace
// keeps this helper apart from those of other test files at link time.
NameValueList answersOf(const QStringList &typed)
{
    NameValueList answers;
    for (const QString &line : typed) {
        const qsizetype equals = line.indexOf(u'=');
        answers.append(line.left(equals) + u'=' + escapeAnswer(line.mid(equals + 1)));
    }
    return answers;
}

// A budget that counts what copies cost, and refuses past `most`.
struct CountingBudget {
    // Counts a refused amount too, so it can end above the limit.
    qsizetype spent = 0;
    // The default is never reached in practice, so a budget left alone only counts.
    qsizetype most = std::numeric_limits<qsizetype>::max();
    CopyBudget budget()
    {
        // Holds a pointer to this object, which therefore has to outlive the callback.
        return [this](qsizetype amount, QStringView tag) {
            spent += amount;
            if (spent > most)
                throw PelkoError(QStringLiteral("too large: ") + tag.toString());
        };
    }
};

// Works on a copy, so the caller's text is untouched. The budget has no limit here, and the date
// is fixed to keep the outcome the same on any day.
QString resolved(const QString &text, const QStringList &answers)
{
    QString resolved = text;
    CountingBudget budget;
    resolveTextBlocks(resolved, BlockAnswers(answersOf(answers), {}, QDate(2026, 6, 1)), budget.budget());
    return resolved;
}

} // namespace

class TextBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void resolves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        const QStringList vip{"vip=yes"};
        // A line with nothing but tags goes together with its line break, so no empty lines are
        // left where the tags stood.
        QTest::newRow("line of a tag goes with its break") << "a\n[#if vip]\nb\n[#end]\nc\n"
                                                           << vip << "a\nb\nc\n";
        QTest::newRow("false drops the lines") << "a\n[#if vip]\nb\n[#end]\nc\n" << QStringList{} << "a\nc\n";
        // Spaces and tabs beside the tag do not count as text: both lines still go whole.
        QTest::newRow("blanks around a tag") << "a\n  [#if vip]\t\nb\n [#end] \nc" << QStringList{} << "a\nc";
        QTest::newRow("CR LF lines") << "a\r\n[#if vip]\r\nb\r\n[#end]\r\nc" << vip << "a\r\nb\r\nc";
        // The last line has no break of its own to take along. The one after "b" belongs to the
        // line before and stays.
        QTest::newRow("last line without break") << "a\n[#if vip]\nb\n[#end]" << vip << "a\nb\n";
        // Other text on the line means that only the block goes and the line break stays.
        QTest::newRow("inline keeps the line") << "Dear [#if vip]valued [#end]client\n"
                                               << QStringList{} << "Dear client\n";
        QTest::newRow("two tags on a line") << "[#if vip][#if vip]\nx\n[#end][#end]\ny" << vip << "x\ny";
        QTest::newRow("elif chain, first")
            << "[#if n = 1]one[#elif n = 2]two[#elif n = 3]three[#else]many[#end]" << QStringList{"n=1"}
            << "one";
        QTest::newRow("elif chain, third")
            << "[#if n = 1]one[#elif n = 2]two[#elif n = 3]three[#else]many[#end]" << QStringList{"n=3"}
            << "three";
        QTest::newRow("elif chain, else")
            << "[#if n = 1]one[#elif n = 2]two[#elif n = 3]three[#else]many[#end]" << QStringList{"n=9"}
            << "many";
        // The angle brackets are plain text that frames the block, to show that nothing at all is
        // left between them.
        QTest::newRow("no branch true, no else")
            << "<[#if n = 1]one[#elif n = 2]two[#end]>" << QStringList{} << "<>";
        QTest::newRow("keywords in any case") << "[#IF vip]a[#Else]b[#END IF]" << vip << "a";
        QTest::newRow("nested") << "[#if a]A[#if b]B[#else]b[#end]A[#end]" << QStringList{"a=yes"} << "AbA";
        // b is true, but a has no answer; the inner block goes with the outer one whatever its own
        // condition says.
        QTest::newRow("nested in a false block")
            << "[#if a]A[#if b]B[#end][#end]." << QStringList{"b=yes"} << ".";
        // Only the name in a reference gets the row number. What follows it stays behind the
        // number: [numberofprice x2] becomes [numberofprice.1 x2].
        QTest::newRow("rows") << "[#each items]\n[#index]. [item] [numberofprice x2]\n[#end]\n"
                              << QStringList{"items=2", "item.1=pen", "numberofprice.1=1", "item.2=ink",
                                             "numberofprice.2=2"}
                              << "1. [item.1] [numberofprice.1 x2]\n2. [item.2] [numberofprice.2 x2]\n";
        // f has answers by row and is numbered. client has a single answer and no client.1, so it
        // keeps its name and can be filled alike in both rows.
        QTest::newRow("a name without a row answer stays")
            << "[#each g][client]/[f][#end]" << QStringList{"g=2", "f.1=x", "f.2=y", "client=C"}
            << "[client]/[f.1][client]/[f.2]";
        // f is looked up by row, as f.1, f.2 and f.3. The values x, y and x give "X-X".
        QTest::newRow("conditions in rows") << "[#each g][#if f = \"x\"]X[#else]-[#end][#end]"
                                            << QStringList{"g=3", "f.1=x", "f.2=y", "f.3=x"} << "X-X";
        QTest::newRow("zero rows") << "a[#each g]row[#end]b" << QStringList{"g=0"} << "ab";
        // A count that is not a number means no rows, not an error.
        QTest::newRow("no number of rows") << "a[#each g]row[#end]b" << QStringList{"g=several"} << "ab";
        QTest::newRow("missing group") << "a\n[#each g]\nrow\n[#end]\nb" << QStringList{} << "a\nb";
        // [#index] belongs to the innermost each and starts again at 1 for every row of the outer
        // one.
        QTest::newRow("nested rows") << "[#each g][#each h]([#index])[#end];[#end]"
                                     << QStringList{"g=2", "h=2"} << "(1)(2);(1)(2);";
        // A digit or a blank after the hash makes it plain text. With letters, as in [#iff x], it
        // would be reported as an unknown tag.
        QTest::newRow("hash that is no tag") << "C# [#1] [# ]" << QStringList{} << "C# [#1] [# ]";
        // The answer of vip is never parsed as a tag. It is some text other than a no, so the
        // condition is true and [note] remains.
        QTest::newRow("answer holding a tag is text")
            << "[#if vip][note][#end]" << QStringList{"vip=[#if x]"} << "[note]";
    }

    void resolves()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QTEST(resolved(text, answers), "expected");
    }

    void reportsWhatStopsABuild_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        // Tag stands for a tag that is wrong in itself or in its place, Unbalanced for an [#end]
        // without a matching opening or an opening without its [#end].
        const int tag = int(LogicProblem::Kind::Tag);
        const int unbalanced = int(LogicProblem::Kind::Unbalanced);
        QTest::newRow("unknown keyword") << "a\n[#iff x]" << 2 << "\"[#iff x]\" is no block tag" << tag;
        QTest::newRow("no condition") << "[#if ]x[#end]" << 1 << "has no condition" << tag;
        // Counted from 1 at the opening bracket, column 9 is the second equals sign.
        QTest::newRow("condition") << "[#if a ==]x[#end]" << 1 << "cannot be read at column 9" << tag;
        // The block is also never closed, but the fault in the tag itself is the one reported
        // first.
        QTest::newRow("each of two names") << "[#each a b]" << 1 << "names no group" << tag;
        QTest::newRow("end of what") << "[#if a][#end while]" << 1 << "only \"if\" or \"each\"" << tag;
        QTest::newRow("else with a condition") << "[#if a][#else b][#end]" << 1 << "[#elif CONDITION]" << tag;
        QTest::newRow("index with more") << "[#each g][#index 2][#end]" << 1 << "nothing may follow" << tag;
        QTest::newRow("not closed on its line") << "[#if a\n]" << 1 << "is not closed" << tag;
        QTest::newRow("end of nothing") << "x\n\n[#end]" << 3 << "closes no block" << unbalanced;
        QTest::newRow("wrong kind") << "[#if a]\n[#end each]" << 2
                                    << "closes [#each], but the block open here is [#if]" << unbalanced;
        // The [#end] closes the each, so the if is still open at the end of the text. The line
        // given is that of the opening tag, not the last line.
        QTest::newRow("never closed") << "[#if a]\n[#each g]\n[#end]" << 1 << "never closed" << unbalanced;
        QTest::newRow("second else") << "[#if a][#else][#else][#end]" << 1 << "second [#else]" << tag;
        QTest::newRow("elif after else")
            << "[#if a][#else][#elif b][#end]" << 1 << "[#elif] after [#else]" << tag;
        QTest::newRow("else outside") << "[#each g][#else][#end]" << 1 << "outside [#if]" << tag;
        QTest::newRow("index outside") << "[#if a][#index][#end]" << 1 << "outside [#each]" << tag;
        // One opening more than allowed is the shortest text that breaks the limit, which the
        // expected message spells out as 32.
        QTest::newRow("too deep") << QString("[#if a]").repeated(MostBlockDepth + 1) << 1
                                  << "more than 32 deep" << tag;
    }

    void reportsWhatStopsABuild()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        QFETCH(int, kind);
        const QList<LogicProblem> problems = checkTextBlocks(text, {});
        // A failed QVERIFY leaves the slot, so first() below is not called on an empty list.
        QVERIFY(!problems.isEmpty());
        QCOMPARE(problems.first().place, line);
        QVERIFY2(problems.first().message.contains(message), qPrintable(problems.first().message));
        QCOMPARE(int(problems.first().kind), kind);
        // A build stops with the same, naming the line; the text stays as it was.
        QString built = text;
        try {
            // The temporary budget lives until the end of the full statement, long enough for the
            // callback that points to it.
            resolveTextBlocks(built, BlockAnswers({}, {}, QDate(2026, 1, 1)), CountingBudget().budget());
            QFAIL("the build went on");
        } catch (const PelkoError &error) {
            // A try block is used here because the message is tested as well as the type of the
            // exception.
            QVERIFY2(error.message().startsWith(QStringLiteral("Line %1: ").arg(line)),
                     qPrintable(error.message()));
        }
        QCOMPARE(built, text);
    }

    // A million rows, or rows copied inside rows, stop at the budget before the copies are made.
    void copiesDrawOnTheBudget()
    {
        // g alone asks for a million rows. Three nested blocks of h ask for 1000 x 1000 x 1000, a
        // thousand million, though no single count looks large.
        const BlockAnswers answers(answersOf({"g=1000000", "h=1000"}), {}, QDate(2026, 1, 1));
        for (const QString &text : {QStringLiteral("[#each g]row[#end]"),
                                    QStringLiteral("[#each h][#each h][#each h]x[#end][#end][#end]"),
                                    QStringLiteral("[#each g][#end]")}) {
            // The third text has an empty body. Its rows still cost RowCopyCost each, so a million
            // empty rows reach the limit as well.
            CountingBudget budget;
            budget.most = 100000;
            QString built = text;
            QVERIFY_THROWS_EXCEPTION(PelkoError, resolveTextBlocks(built, answers, budget.budget()));
            // The amount that broke the limit is in the sum, hence the margin. Charging all the
            // rows in one go, or after copying them, would overshoot by far more.
            QVERIFY(budget.spent <= budget.most + 10000);
            QCOMPARE(built, text);
        }
        CountingBudget budget;
        QCOMPARE(resolved(QStringLiteral("[#each g]ab[#end]"), {"g=3"}), QStringLiteral("ababab"));
        QString built = QStringLiteral("[#each g]ab[#end]");
        resolveTextBlocks(built, BlockAnswers(answersOf({"g=3"}), {}, {}), budget.budget());
        // Each of the three copies costs RowCopyCost plus its length, 2 for "ab".
        QCOMPARE(budget.spent, 3 * (RowCopyCost + 2));
    }
};

PELKO_TEST(TextBlocksTest)
#include "TextBlocksTest.moc"
