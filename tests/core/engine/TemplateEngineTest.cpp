/*
 * Checks variable replacement against expected texts, and against a second, plain implementation
 * of the same rules. Variables take effect in the order of the answers, as if each had its own
 * pass over the text, so a value can be filled by later variables but not by earlier ones; many
 * rows depend on that order. The random test builds answers and texts from short pieces and
 * compares the engine with fillLiterally. Tests that need the answers object, the partly filled
 * text or the recursion depth call the engine directly instead of the fixture's fill.
 */
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/engine/EngineFixture.h"

#include <QTest>

#include <random>

namespace {

// The substitution done the slow and obvious way: lower the whole text for every search and
// replace in place. Only for values that do not refer to their own variable (it would not end).
QString fillLiterally(const QStringList &answers, QString text)
{
    for (const QString &line : answers) {
        const QString pattern = u'[' + NameValueList::nameOf(line).toLower();
        const QString value = NameValueList::valueOf(line);
        qsizetype from = 0;
        for (;;) {
            // An index found in the lowered copy is used on the text itself. That works while
            // lowering keeps the length, as it does for the ASCII pieces used here.
            const qsizetype start = text.toLower().indexOf(pattern, from);
            // A pattern at the very end has no separator to read, and nothing can follow it, so
            // the pass is over.
            if (start < 0 || start + pattern.size() == text.size())
                break;
            // Moving one past the bracket, not past the value, has two effects. Inserted text is
            // searched again: [name]me] with the value x[na becomes x[name] and then xx[na. After
            // an empty value the next reference slides to the old start and is passed over, so
            // [a][a] becomes [a].
            from = start + 1;
            const QChar separator = text.at(start + pattern.size());
            if (separator != u'\t' && separator != u' ' && separator != u']')
                continue;
            const qsizetype close = text.indexOf(u']', start);
            // No bracket closes after this point, so later references to this variable are
            // unclosed too; the next variable still gets its pass.
            if (close < 0)
                break;
            text.replace(start, close - start + 1, value);
        }
    }
    return text;
}

// Joins between 0 and most pieces, so the result may be empty. The distribution includes both
// ends, hence the size minus one, and the list of pieces must not be empty.
QString randomPieces(std::mt19937 &random, const QStringList &pieces, int most)
{
    QString text;
    const int count = std::uniform_int_distribution<int>(0, most)(random);
    for (int i = 0; i < count; ++i)
        text += pieces.at(std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(random));
    return text;
}

} // namespace

class TemplateEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void substitutes_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        const QStringList ann{QStringLiteral("clientname=Ann")};
        QTest::newRow("letter case of the reference ignored") << ann << "Dear [ClientName], [clientname]!"
                                                              << "Dear Ann, Ann!";
        QTest::newRow("longer name does not match") << ann << "[clientnames]"
                                                    << "[clientnames]";
        QTest::newRow("other character after the name") << ann << "[clientname:x]"
                                                        << "[clientname:x]";
        QTest::newRow("TAB separator") << ann << "[clientname\tcapwords] x"
                                       << "Ann x";
        QTest::newRow("two spaces: modifier text begins with a space")
            << QStringList{"clientname=ann"} << "[clientname  caps]"
            << "ANN";
        QTest::newRow("no closing bracket") << ann << "Dear [clientname and more"
                                            << "Dear [clientname and more";
        QTest::newRow("no closing bracket, next variable still runs")
            << QStringList{"a=A", "b=B"} << "[b] [a x"
            << "B [a x";
        QTest::newRow("pattern at the very end") << ann << "x [clientname"
                                                 << "x [clientname";
        // The reference to a ends at the first closing bracket, which takes [b with it before b
        // has its pass.
        QTest::newRow("nested bracket belongs to the outer reference")
            << QStringList{"a=A", "b=B"} << "[a x [b]."
            << "A.";
        QTest::newRow("unrecorded name stays") << ann << "[unknown] [clientname]"
                                               << "[unknown] Ann";
        QTest::newRow("empty value removes the reference") << QStringList{"x="} << "a[x]b"
                                                           << "ab";
        QTest::newRow("empty number variable still has a value") << QStringList{"numberofx="} << "[numberofx]"
                                                                 << "0.00";
        QTest::newRow("reference to a later variable inside a value")
            << QStringList{"a=see [b]", "b=B"} << "[a]"
            << "see B";
        QTest::newRow("reference to an earlier variable inside a value stays")
            << QStringList{"b=B", "a=see [b]"} << "[a]"
            << "see [b]";
        QTest::newRow("value starting with its own reference stays literal")
            << QStringList{"a=[a]"} << "[a] [a]"
            << "[a] [a]";
        // Where one walk over the text for all variables would differ from the passes.
        QTest::newRow("longer name after a shorter one: the shorter takes the reference")
            << QStringList{"first=F", "first name=N"} << "[first name] [First]"
            << "F F";
        QTest::newRow("longer name first") << QStringList{"first name=N", "first=F"} << "[first name] [First]"
                                           << "N F";
        QTest::newRow("same name twice: the first fills") << QStringList{"a=1", "A=2"} << "[a] [A x]"
                                                          << "1 1";
        // After x the text is [name foo] [name], and the pass for name then fills both.
        QTest::newRow("removing a reference completes an enclosing one")
            << QStringList{"x=me", "name=N"} << "[na[x] foo] [name]"
            << "N N";
        // The pass for name is over when x completes [name foo], so that one stays.
        QTest::newRow("enclosing reference first") << QStringList{"name=N", "x=me"} << "[na[x] foo] [name]"
                                                   << "[name foo] N";
        QTest::newRow("reference inside another one's brackets")
            << QStringList{"b=B", "a=A"} << "[a x [b]] [[b]]"
            << "A [B]";
        QTest::newRow("value with a bracket completes a later reference")
            << QStringList{"a=[b", "b=B"} << "[a]] [b]"
            << "B B";
        // The first [a] is removed and the second slides to position 0, behind the search. The
        // third is still found, and removing it leaves [a] [b] for the pass of b.
        QTest::newRow("empty value: the search passes over the reference right after it")
            << QStringList{"a=", "b=B"} << "[a][a] [a][b]"
            << "[a] B";
        // With no list to supply a value, a leaves [a x] untouched, so the later name can still
        // take it.
        QTest::newRow("recorded list marker without a list is left, the next name fills")
            << QStringList{"a=$:%LIST%:$", "a x=X"} << "[a x] [a]"
            << "X [a]";
        QTest::newRow("escaped line breaks restored") << QStringList{"a=one\\ntwo"} << "[a]"
                                                      << "one\ntwo";
        // An empty name would make the pattern a bare bracket, and the space after it would count
        // as a separator, so [ ] would be filled.
        QTest::newRow("blank name is skipped") << QStringList{" =x", "a=A"} << "[ ] [a]"
                                               << "[ ] A";
        QTest::newRow("name trimmed of control characters") << QStringList{" a\t=A"} << "[a]"
                                                            << "A";
        // U+212A lowers to a plain k, one code unit for one, so positions stay aligned. The second
        // reference fails on the 2 after the name.
        QTest::newRow("lowered per code unit: the Kelvin sign matches k")
            << QStringList{"kname=X"} << "[\u212ANAME] [\u212Aname2]"
            << "X [\u212Aname2]";
        QTest::newRow("references across the whole text")
            << QStringList{"a=1", "b=22"} << "[a][b][A] [b caps] end"
            << "1221 22 end";
        QTest::newRow("value shorter and longer than its reference")
            << QStringList{"long=a much longer value", "s="} << "<[long]|[s]|[long]>"
            << "<a much longer value||a much longer value>";

        // A value or a list that holds a reference to its own variable must not grow without
        // end; that reference stays as literal text. Anything that only completes a reference
        // with the text after it follows the normal rules.
        QTest::newRow("value refers to itself") << QStringList{"name=see [name]"} << "[name] and [name]"
                                                << "see [name] and see [name]";
        // caps works on the whole value, so the self-reference kept as text is put in capitals
        // too.
        QTest::newRow("self-reference with other modifiers, capitals")
            << QStringList{"name=x [NAME caps]"} << "[name caps]!"
            << "X [NAME CAPS]!";
        // The value opens a full [name that the text after it would close at x]. It began inside
        // the value, so it stays literal and the x] is not swallowed.
        QTest::newRow("unclosed self-reference eats nothing")
            << QStringList{"name=a [name b"} << "[name] x] y]"
            << "a [name b x] y]";
        // Here the value holds only [na and the text after it finishes the name, so this counts as
        // a new reference and is replaced once more.
        QTest::newRow("reference completed by the following text is replaced")
            << QStringList{"name=x[na"} << "[name]me] tail"
            << "xx[na tail";
        QTest::newRow("list output holding the reference")
            << QStringList{"items=one\\n[items list]"} << "<[items list]>"
            << "<- one\n\n- [items list]>";
        QTest::newRow("later variable still fills the self-referencing value")
            << QStringList{"a=[b] and [a]", "b=B"} << "x[a]"
            << "xB and [a]";
    }

    void substitutes()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        EngineFixture fixture;
        QCOMPARE(fixture.fill(answers, text), expected);
    }

    // Texts that mostly allow every variable to be replaced in one walk, and texts that mostly
    // do not (unclosed brackets, values with brackets).
    void matchesTheLiteralAlgorithm_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("valuePieces");
        // fillLiterally drops modifier text without applying it, so the pieces use words such as x
        // that change nothing. With caps among them the two sides would differ.
        const QStringList loose{"[", "]", " ", "\t", "a", "b", "B", "x", "[a]", "[ab ", "[b]", "[A x]", "]]"};
        QTest::newRow("loose brackets") << QStringList{"a", "ab", "B"} << loose << loose;
        QTest::newRow("mostly closed brackets, plain values")
            << QStringList{"a", "ab", "B", "a b"}
            << QStringList{"[a]", "[ab]", "[b x]", "[A x]", "[a b]", "[a b x]",
                           "[z]", "x",    " ",     "]",     "[ab ",  "\t"}
            << QStringList{"a", "x", " ", "B", "\t"};
        // Most variables have no reference in the text, values make references of others: the
        // passes skip a variable only while its name follows no "[".
        QTest::newRow("many names, few referenced")
            << QStringList{"a", "ab", "c", "d", "e f", "g", "h", "i", "j", "k"}
            << QStringList{"[a]", "[ab x]", "[", "x", " ", "]", "[E F]", "[e"}
            << QStringList{"[c]", "[d", "]", " f]", "[g", "h", "[k x]", "[", "j]", "x"};
        // Names as the rows of a repeated block make them, "field.N", found by field and number:
        // numbers with leading zeros, one name twice, a field that holds a dot, a number far
        // beyond the others, a name that goes on after its number.
        QTest::newRow("names of numbered rows")
            << QStringList{"a.1",   "a.2", "a.10", "a.01",     "A.3",   "a.3",
                           "b.c.2", "b.c", "a.",   "x.100000", "a.1 x", "a.0"}
            << QStringList{"[a.1]", "[a.2 x]", "[a.10]",     "[a.01]",    "[a.3]",   "[A.3]", "[b.c.2]",
                           "[b.c]", "[a.]",    "[x.100000]", "[x.99999]", "[a.1 x]", "[a.4]", "[a.0]",
                           "[c.1]", "[a.1",    " ",          "]",         "x"}
            << QStringList{"v", "w", " ", "[a.2]"};
    }

    // Names that begin alike, brackets that do not close, references split between a value and
    // the text after it: the engine must give what the literal algorithm gives.
    void matchesTheLiteralAlgorithm()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, valuePieces);
        // The fixed seed gives the same rounds on each run, so a failure can be repeated. This
        // holds within one standard library only, since the results of the distributions and of
        // shuffle may differ between libraries.
        std::mt19937 random(20240615);
        EngineFixture fixture;
        for (int round = 0; round < 3000; ++round) {
            QStringList answers;
            for (const QString &name : names) {
                QString value;
                // Draws again while the value holds a bracket followed by its own name, since
                // fillLiterally might not end on it. The condition is wider than a true
                // self-reference and also refuses [ab for a. The loop ends because zero pieces
                // give an empty value, which passes.
                do
                    value = randomPieces(random, valuePieces, 4);
                while (value.toLower().contains(u'[' + name.toLower()));
                answers.append(name + u'=' + value);
            }
            // Order decides the result: with both a and a b present, [a b] goes to whichever comes
            // first.
            std::shuffle(answers.begin(), answers.end(), random);
            const QString text = randomPieces(random, pieces, 12);
            QCOMPARE(fixture.fill(answers, text), fillLiterally(answers, text));
        }
    }

    // Megabytes of text go through the paths that make large blocks ready before writing them.
    void largeTextsAreFilledWhole()
    {
        const QString paragraph = QStringLiteral("<w:p>Für [name] und [city], ein Absatz.</w:p>");
        QString text;
        while (text.size() < 3 * 1024 * 1024) // 6 MB as UTF-16
            text += paragraph;
        EngineFixture fixture;
        const QString filled = fixture.fill({"name=Ann", "city=Zürich"}, text);
        // Plain replace gives the same result here because the references are spelled exactly and
        // neither value holds a bracket.
        QCOMPARE(filled, QString(text)
                             .replace(QStringLiteral("[name]"), QStringLiteral("Ann"))
                             .replace(QStringLiteral("[city]"), QStringLiteral("Zürich")));
    }

    void answersListIsNotChanged()
    {
        EngineFixture fixture;
        fixture.writeList(QStringLiteral("Colours.txt"), QStringLiteral("red\n"));
        const NameValueList answers(QStringList{"Colours=blue", "a=x\\ny", "b=B"});
        // The list's single entry, red, takes precedence over the recorded blue. That pick must
        // not be written back into the caller's answers, which the copy taken here shows.
        const NameValueList before = answers;
        QString text = QStringLiteral("[colours] [a] [b]");
        fixture.engine().replaceVars(answers, okDOCX, text);
        QCOMPARE(text, QStringLiteral("red x</w:t><w:br/><w:t xml:space=\"preserve\">y B"));
        QCOMPARE(answers, before);
    }

    void errorRestoresDepthAndKeepsEarlierReplacements()
    {
        EngineFixture fixture;
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
        // Variables run in order: a is already replaced in place, 2024 plus 9000 years gives the
        // year 11024 and an exception, and z never gets its pass.
        QString text = QStringLiteral("[a] [datedue +9000y] [z]");
        QVERIFY_THROWS_EXCEPTION(
            PelkoError, fixture.engine().replaceVars(
                            NameValueList(QStringList{"a=A", "datedue=1/1/2024", "z=Z"}), okTXT, text));
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
        QCOMPARE(text, QStringLiteral("A [datedue +9000y] [z]"));

        // The same from inside a nested call for a list entry.
        fixture.writeList(QStringLiteral("late.txt"), QStringLiteral("[datedue -3000y]\n"));
        // There is no answer for late, so it is found as a list. Its entry is filled by a nested
        // call, where 2024 minus 3000 years fails, and the depth has to come back down through
        // both levels.
        text = QStringLiteral("[late]");
        QVERIFY_THROWS_EXCEPTION(
            PelkoError,
            fixture.engine().replaceVars(NameValueList(QStringList{"datedue=1/1/2024"}), okTXT, text));
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
    }

    void lineBreaksPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // The value lands inside a w:t, so a break has to close that element and open another.
        // Without xml:space a space at the start or end of the new piece could be lost.
        const QString wordBreak = QStringLiteral("</w:t><w:br/><w:t xml:space=\"preserve\">");
        const QString wordTab = QStringLiteral("</w:t><w:tab/><w:t xml:space=\"preserve\">");
        QTest::newRow("docx: CR LF, LF, CR, vertical tab each one break; a tab element")
            << int(okDOCX)
            << "a" + wordBreak + "b" + wordBreak + "c" + wordBreak + "d" + wordBreak + "e" + wordTab + "f";
        QTest::newRow("pptx: one space each, tab kept") << int(okPPTX) << "a b c d e\tf";
        QTest::newRow("txt keeps them") << int(okTXT) << "a\r\nb\nc\rd\u000Be\tf";
        QTest::newRow("html keeps them") << int(okHTML) << "a\r\nb\nc\rd\u000Be\tf";
    }

    void lineBreaksPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        EngineFixture fixture;
        QCOMPARE(fixture.fill({"v=a\\r\\nb\\nc\\rd\u000Be\tf"}, "[v]", OutputKind(kind)), expected);
    }

    void encodesPerKind()
    {
        EngineFixture fixture;
        const QStringList answers{QStringLiteral("v=Tom & Jerry <2> \u00A9")};
        QCOMPARE(fixture.fill(answers, "[v]", okDOCX), QStringLiteral("Tom &amp; Jerry &lt;2&gt; \u00A9"));
        QCOMPARE(fixture.fill(answers, "[v]", okHTML), QStringLiteral("Tom & Jerry <2> &copy;"));
        QCOMPARE(fixture.fill(answers, "[v]", okTXT), QStringLiteral("Tom & Jerry <2> (C)"));
    }
};

PELKO_TEST(TemplateEngineTest)
#include "TemplateEngineTest.moc"
