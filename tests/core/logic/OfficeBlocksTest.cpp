/*
 * Feeds small Word and slide parts with block tags such as [#if], [#each] and [#end] to the
 * resolver and compares what is left, written in a compact notation instead of raw XML. The
 * placement tests share one path: builders write the markup, resolved() runs the blocks and checks
 * the result, and describePart() turns it into text such as "a|{x;y}". A broken result comes back
 * as a marker string instead of XML, so it shows as a mismatch in the row that caused it. The
 * other tests look at the XML itself, for run formatting, unique numbers and split tags, or at the
 * refusal of blocks that cannot be placed. Answers are not filled in at this stage: a copied
 * reference just gains its row number, as in [item.1].
 */
#include "core/logic/OfficeBlocks.h"
#include "common/TestRegistry.h"
#include "common/WellFormedXml.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"

#include <QRegularExpression>
#include <QTest>

#include <pugixml.hpp>

namespace {

// Splits at the first equals sign, so a value may hold more of them. Only the value is escaped;
// the name, with a row number as in "item.1", goes in as typed.
NameValueList answersOf(const QStringList &typed)
{
    NameValueList answers;
    for (const QString &line : typed) {
        const qsizetype equals = line.indexOf(u'=');
        answers.append(line.left(equals) + u'=' + escapeAnswer(line.mid(equals + 1)));
    }
    return answers;
}

// Word markup written short: "p(text)" a paragraph of one run, "R(b|text)" a bold run, tables of
// rows of cells.
QString p(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text);
}
// One paragraph with a run for each text, to place tags across run borders. A leading asterisk
// makes the run bold and is taken off the text. Unlike p(), the text elements carry no xml:space,
// which formattingStaysWithTheRuns() depends on.
QString runs(const QStringList &texts)
{
    QString runs;
    for (const QString &text : texts) {
        const bool bold = text.startsWith(u"*");
        runs +=
            QStringLiteral("<w:r>%1<w:t>%2</w:t></w:r>")
                .arg(bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(), bold ? text.mid(1) : text);
    }
    return QStringLiteral("<w:p>") + runs + QStringLiteral("</w:p>");
}
// Content that starts with an angle bracket is taken as finished markup, so a cell can hold
// several paragraphs. Other text, an empty one too, is wrapped in a paragraph, because a Word cell
// has to end with one.
QString cellXml(const QString &content)
{
    return QStringLiteral("<w:tc><w:tcPr/>%1</w:tc>").arg(content.startsWith(u"<") ? content : p(content));
}
QString rowXml(const QStringList &cells)
{
    QString row = QStringLiteral("<w:tr>");
    for (const QString &cell : cells)
        row += cellXml(cell);
    return row + QStringLiteral("</w:tr>");
}
QString tableXml(const QList<QStringList> &rows)
{
    QString table = QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid/>");
    for (const QStringList &row : rows)
        table += rowXml(row);
    return table + QStringLiteral("</w:tbl>");
}
QString document(const QString &body)
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?><w:document "
               "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
           body + QStringLiteral("</w:body></w:document>");
}

// What a reader sees of a part: paragraphs by their text, "{" rows "}" for tables (cells split by
// ";", paragraphs in a cell by "/"), "|" between the body's children; "[sect]" for a paragraph
// holding section settings.
QString describe(pugi::xml_node node);
// Joins the descriptions of the children that show something. The text body and graphic wrappers
// are looked through, so a slide table is found inside its frame, while property elements such as
// w:tblPr are passed over. An empty paragraph still adds an empty part, and so a separator: "{a}|"
// is a table followed by an empty paragraph.
QString describeChildren(pugi::xml_node parent, const QString &separator)
{
    QStringList parts;
    for (pugi::xml_node child : parent.children()) {
        // pugixml does not resolve namespaces, so names are compared with their prefix, as plain
        // text.
        const std::string_view name = child.name();
        if (name == "w:p" || name == "w:tbl" || name == "a:p" || name == "a:tbl" || name == "w:tr" ||
            name == "a:tr" || name == "w:tc" || name == "a:tc")
            parts.append(describe(child));
        else if (name == "a:txBody" || name == "p:txBody" || name == "p:graphicFrame" ||
                 name == "a:graphic" || name == "a:graphicData")
            parts.append(describeChildren(child, separator));
    }
    return parts.join(separator);
}
// Works with describeChildren() down the tree: a table of one row with the cells x and y gives
// "x;y" for the row and "{x;y}" for the table. A node that is no paragraph, table or row is taken
// as a cell.
QString describe(pugi::xml_node node)
{
    const std::string_view name = node.name();
    if (name == "w:p" || name == "a:p") {
        QString text;
        // Joins the text of the runs, so the expected strings do not show where one run ends and
        // the next begins.
        for (const pugi::xpath_node &t : node.select_nodes(".//w:t | .//a:t"))
            text += QString::fromUtf8(t.node().child_value());
        if (node.select_node("w:pPr/w:sectPr"))
            text += QStringLiteral("[sect]");
        return text;
    }
    if (name == "w:tbl" || name == "a:tbl")
        return u'{' + describeChildren(node, QStringLiteral(" ")) + u'}';
    if (name == "w:tr" || name == "a:tr")
        return describeChildren(node, QStringLiteral(";"));
    return describeChildren(node, QStringLiteral("/"));
}

QString describePart(const QString &xml)
{
    // parse_ws_pcdata keeps text made of blanks alone. By default pugixml drops such nodes, and a
    // blank left between two removed tags would vanish from the description.
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size()),
                              pugi::parse_default | pugi::parse_ws_pcdata))
        return QStringLiteral("<not XML>");
    pugi::xml_node root = document.document_element();
    if (pugi::xml_node body = root.child("w:body"))
        return describeChildren(body, QStringLiteral("|"));
    // Looking up a child of a missing node gives another empty node in pugixml, so the chain needs
    // no check between its steps. Each child of the tree becomes one part, even when it shows
    // nothing, so a leftover empty frame is seen as an extra bar.
    if (pugi::xml_node tree = root.child("p:cSld").child("p:spTree")) {
        QStringList shapes;
        for (pugi::xml_node shape : tree.children())
            shapes.append(describeChildren(shape, QStringLiteral("/")));
        return shapes.join(QStringLiteral("|"));
    }
    return describeChildren(root, QStringLiteral("|"));
}

// What Word and PowerPoint refuse in a part: a cell that does not end with a paragraph, a table
// without rows, two tables that touch, a text body without a paragraph. Empty when none.
QString structureProblem(const QString &xml)
{
    // Parsed without the blank-keeping flag of describePart(): last_child() and next_sibling()
    // below then find elements, not the white space between them. The first problem found is
    // returned.
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
        return QStringLiteral("not XML");
    // For Word cells alone. A slide cell keeps its paragraphs in a text body, which the last loop
    // covers. A cell without children has an empty last name and is reported too.
    for (const pugi::xpath_node &cell : document.select_nodes("//w:tc")) {
        pugi::xml_node last = cell.node().last_child();
        if (std::string_view(last.name()) != "w:p")
            return QStringLiteral("a cell ends with %1").arg(QString::fromUtf8(last.name()));
    }
    for (const pugi::xpath_node &table : document.select_nodes("//w:tbl | //a:tbl")) {
        if (!table.node().child("w:tr") && !table.node().child("a:tr"))
            return QStringLiteral("a table without rows");
        // Word joins tables that follow each other directly, so a paragraph has to stand between
        // them.
        if (std::string_view(table.node().next_sibling().name()) == "w:tbl")
            return QStringLiteral("two tables touch");
    }
    for (const pugi::xpath_node &body : document.select_nodes("//p:txBody | //a:txBody")) {
        if (!body.node().child("a:p"))
            return QStringLiteral("a text body without a paragraph");
    }
    return QString();
}

// Builds a part the way the placement tests need it: the blocks are resolved in a copy, then the
// result is checked for well-formed XML and after that for structure. Pass false for word when the
// part is a slide.
QString resolved(const QString &xml, const QStringList &answers, bool word = true)
{
    QString built = xml;
    CopyNumbers numbers;
    // The date is fixed, so that the outcome cannot depend on the day the tests run.
    const BlockAnswers lookup(answersOf(answers), {}, QDate(2026, 6, 1));
    // The budget callback does nothing, so copies are free here. The last callback tells which
    // names are known: "item" counts when "item" itself or its first row "item.1" has an answer,
    // which lets a reference split over runs be joined before it is copied.
    resolveOfficeBlocks(
        built, word, lookup, [](qsizetype, QStringView) {}, numbers,
        [&lookup](const QString &name) { return lookup.hasLowered(name) || lookup.hasLowered(name + ".1"); });
    // Well-formedness comes first, as structureProblem() could say no more than "not XML" about a
    // broken part, while this message tells what is wrong.
    const QString problem = xml10Problem(built);
    if (!problem.isEmpty())
        return QStringLiteral("<not XML: ") + problem + u'>';
    if (const QString structure = structureProblem(built); !structure.isEmpty())
        return QStringLiteral("<invalid: ") + structure + u'>';
    return built;
}

} // namespace

// QtTest calls a slot ending in _data first and then runs the slot of the same name once for each
// row. Column names and types must match what that slot fetches.
class OfficeBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    // Where a block stands, and what it leaves.
    void wordPlacements_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        const QStringList vip{"vip=yes"};
        // A name without an answer makes its [#if] false, so these rows show what a dropped block
        // leaves behind.
        const QStringList none;
        // "items" is the number of rows, and the names ending in .1 and .2 are the answers of
        // those rows. The prices 1 and 2 lie on either side of the "> 1" tested further down.
        const QStringList rows{"items=2", "item.1=pen", "numberofprice.1=1", "item.2=ink",
                               "numberofprice.2=2"};
        QTest::newRow("paragraphs of tags go")
            << p("a") + p("[#if vip]") + p("b") + p("[#end]") + p("c") << vip << "a|b|c";
        QTest::newRow("false drops the paragraphs")
            << p("a") + p("[#if vip]") + p("b") + p("[#end]") + p("c") << none << "a|c";
        QTest::newRow("a table between the tags")
            << p("[#if vip]") + tableXml({{"x", "y"}}) + p("[#end]") + p("c") << none << "c";
        QTest::newRow("else branch of paragraphs")
            << p("[#if vip]") + p("yes") + p("[#else]") + p("no") + p("[#end]") << none << "no";
        // Text outside the block keeps the paragraph. Compare the row "an if that fills its
        // paragraph", where nothing would be left and the paragraph goes as well.
        QTest::newRow("inline keeps the paragraph")
            << p("Dear [#if vip]valued [#end]client") << none << "Dear client";
        QTest::newRow("inline over runs")
            << runs({"*Dear [#if vip]", "valued", "*[#end] client"}) << vip << "Dear valued client";
        QTest::newRow("an if that fills its paragraph")
            << p("a") + p("[#if vip]only for VIPs[#end]") + p("c") << none << "a|c";
        QTest::newRow("...and its else") << p("[#if vip]VIP[#else]guest[#end]") << none << "guest";
        // "Intro " stands before the block and stays, with its blank; the tag after it goes, and
        // so does the paragraph that holds just the [#end].
        QTest::newRow("tag in a paragraph of text, text before")
            << p("a") + p("Intro [#if vip]") + p("b") + p("[#end]") << none << "a|Intro ";
        // "Heading" follows the tag and so belongs to the block. When the block is false its whole
        // paragraph goes, and no empty one is left before "c".
        QTest::newRow("tag in a paragraph of text, text after")
            << p("[#if vip]Heading") + p("b") + p("[#end]") + p("c") << none << "c";
        QTest::newRow("tag in a paragraph of text, kept")
            << p("[#if vip]Heading") + p("b") + p("tail[#end]") << vip << "Heading|b|tail";
        // The block opens in the first cell of a row and closes in its last, so the whole row is
        // what gets copied. With items=2 it appears twice, its references numbered .1 and .2,
        // while the rows around it stay single.
        QTest::newRow("rows: tags in the row's cells")
            << tableXml({{"Item", "Price"}, {"[#each items][item]", "[numberofprice][#end]"}, {"Total", "3"}})
            << rows << "{Item;Price [item.1];[numberofprice.1] [item.2];[numberofprice.2] Total;3}";
        // The rows holding nothing but tags go, and the one between them is made twice, with 1 and
        // 2 for [#index]. The bar at the end stands for an empty paragraph after the table.
        QTest::newRow("rows: rows of tags go")
            << tableXml({{"[#each items]", ""}, {"[#index]", "[item]"}, {"[#end]", ""}}) << rows
            << "{1;[item.1] 2;[item.2]}|";
        QTest::newRow("rows: an if over rows")
            << tableXml({{"a", "b"}, {"[#if vip]", ""}, {"c", "d"}, {"[#end]", ""}}) << none << "{a;b}|";
        // No rows are copied and the tag rows go, so nothing would be left in the table.
        // structureProblem() refuses a table without rows, hence the whole table has to disappear.
        QTest::newRow("a table left without rows goes")
            << p("x") + tableXml({{"[#each items]", ""}, {"[item]", ""}, {"[#end]", ""}}) + p("y")
            << QStringList{"items=0"} << "x|y";
        QTest::newRow("the only table goes, a paragraph stays")
            << tableXml({{"[#each items][item]", "x"}, {"[#index]", ""}, {"[#end]", ""}})
            << QStringList{"items=0"} << "";
        QTest::newRow("in a cell") << tableXml({{p("[#if vip]") + p("VIP") + p("[#end]") + p("all"), "b"}})
                                   << vip << "{VIP/all;b}|";
        // The block held all the paragraphs of the cell. One empty paragraph has to remain, seen
        // here as nothing before the semicolon.
        QTest::newRow("a cell keeps a paragraph")
            << tableXml({{p("[#if vip]") + p("VIP") + p("[#end]"), "b"}}) << none << "{;b}|";
        // Read the result as table, empty paragraph, table, empty paragraph. Without the first of
        // these the two tables would touch.
        QTest::newRow("tables that would touch keep a paragraph")
            << tableXml({{"t1"}}) + p("[#if vip]") + p("x") + p("[#end]") + tableXml({{"t2"}}) << none
            << "{t1}||{t2}|";
        // Word stores the settings of a section in the properties of its last paragraph. Dropping
        // that paragraph would merge the section into the next, so its text "s" goes but the
        // paragraph itself stays.
        QTest::newRow("the section's paragraph stays")
            << p("[#if vip]") + p("x") +
                   QStringLiteral("<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>s</w:t></w:r></w:p>") +
                   p("[#end]") + p("z")
            << none << "[sect]|z";
        // The outer tags fill paragraphs of their own and go with them; the inner block is part of
        // a line. a is yes and b has no answer, so the inner else gives "x b y".
        QTest::newRow("nested inline in paragraphs")
            << p("[#if a]") + p("x [#if b]B[#else]b[#end] y") + p("[#end]") << QStringList{"a=yes"}
            << "x b y";
        // The condition is tested anew for each copy: the price is 1 in the first row, giving
        // "cheap", and 2 in the second, giving "dear". The first [#end] closes the inner if, the
        // second the each that began in the other cell.
        QTest::newRow("rows with an inline if")
            << tableXml({{"[#each items][item]", "[#if numberofprice > 1]dear[#else]cheap[#end][#end]"}})
            << rows << "{[item.1];cheap [item.2];dear}";
        QTest::newRow("index inline") << p("[#each items]([#index])[#end]") << rows << "(1)(2)";
        // Put together, the runs read "[#if vip]yes[#end] [item]". vip has no answer, so the blank
        // and the reference are left. Outside the each, [item] gets no row number; in the second
        // paragraph it becomes [item.1] and [item.2].
        QTest::newRow("tags and references split over runs")
            << runs({"[#i", "*f vip", "]yes[#e", "nd] [it", "*em]"}) + p("[#each items][item][#end]") << rows
            << " [item]|[item.1][item.2]";
        // The greater-than sign inside the tag is written as an entity and must be decoded before
        // the condition is read: 2 > 1 holds. The entities in the text around it must stay
        // escaped, or the result would no longer be XML.
        QTest::newRow("entities around a tag") << p("a &amp; [#if numberofx &gt; 1]big[#end] &lt;b&gt;")
                                               << QStringList{"numberofx=2"} << "a & big <b>";
    }

    void wordPlacements()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, answers);
        QTEST(describePart(resolved(document(body), answers)), "expected");
    }

    // Inline copies that cross runs keep each run's formatting.
    void formattingStaysWithTheRuns()
    {
        const QString built = resolved(document(runs({"*[#each items]", "[item]", "*, [#end]"})),
                                       {"items=2", "item.1=pen", "item.2=ink"});
        // The paragraph starts with two bold runs, and four bold marks are expected once the block
        // is copied for two rows.
        QCOMPARE(built.count(QStringLiteral("<w:b/>")), 4);
        QVERIFY2(built.contains(QStringLiteral("<w:t>[item.1]</w:t>")) &&
                     built.contains(QStringLiteral("<w:t>[item.2]</w:t>")),
                 qPrintable(built));
        // A text element that lost a tag keeps its blanks.
        const QString kept = resolved(document(runs({"Dear [#if vip]x[#end] ", "*friend"})), {});
        // Two blanks are expected, one from before the [#if] and one from after the [#end]. The
        // source had no xml:space, and without that attribute Word drops blanks at the ends of a
        // text element.
        QVERIFY2(kept.contains(QStringLiteral("<w:t xml:space=\"preserve\">Dear  </w:t>")), qPrintable(kept));
    }

    // Copies give their pictures, bookmarks and paragraph ids numbers of their own.
    void copiesRenumberWhatMustBeUnique()
    {
        // One paragraph with the three kinds of number under test: its own id, a picture's id and
        // a bookmark's id. The bookmark has the same number at its start and its end, and the two
        // must still match in every copy.
        const QString row =
            QStringLiteral("<w:p w14:paraId=\"1A2B3C4D\" w14:textId=\"77777777\"><w:bookmarkStart w:id=\"5\" "
                           "w:name=\"b\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"5\"/><w:r><w:drawing>"
                           "<wp:docPr id=\"9\" name=\"pic\"/></w:drawing></w:r></w:p>");
        const QString built = resolved(document(p("[#each items]") + row + p("[#end]")), {"items=3"});
        // Collects what the first group of the pattern captures, in the order of the document.
        const auto values = [&built](const QString &pattern) {
            QStringList found;
            QRegularExpressionMatchIterator matches = QRegularExpression(pattern).globalMatch(built);
            while (matches.hasNext())
                found.append(matches.next().captured(1));
            return found;
        };
        const QStringList drawings = values(QStringLiteral("docPr id=\"([0-9]+)\""));
        QCOMPARE(drawings.size(), 3);
        QCOMPARE(QSet<QString>(drawings.cbegin(), drawings.cend()).size(), 3);
        // The first copy keeps the number from the template; the other two get new ones.
        QCOMPARE(drawings.first(), QStringLiteral("9"));
        const QStringList starts = values(QStringLiteral("bookmarkStart w:id=\"([0-9]+)\""));
        // Compared position by position, so the start and end of a bookmark must have been given
        // the same new number, not merely numbers from the same set.
        QCOMPARE(starts, values(QStringLiteral("bookmarkEnd w:id=\"([0-9]+)\"")));
        QCOMPARE(QSet<QString>(starts.cbegin(), starts.cend()).size(), 3);
        // The pattern asks for eight upper-case hex digits. An id in another form would not be
        // found, and fewer than three different ones would be counted.
        const QStringList paragraphs = values(QStringLiteral("w14:paraId=\"([0-9A-F]{8})\""));
        QCOMPARE(QSet<QString>(paragraphs.cbegin(), paragraphs.cend()).size(), 3);
    }

    void slidePlacements_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        const auto ap = [](const QString &text) {
            return QStringLiteral("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>%1</a:t></a:r></a:p>").arg(text);
        };
        const auto shape = [](const QString &paragraphs) {
            return QStringLiteral("<p:sp><p:txBody><a:bodyPr/><a:lstStyle/>%1</p:txBody></p:sp>")
                .arg(paragraphs);
        };
        // A slide table sits three wrappers deep in a frame, and each cell has a text body of its
        // own with a single paragraph. describeChildren() sees through all of these.
        const auto table = [&ap](const QList<QStringList> &rows) {
            QString xml = QStringLiteral("<p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tblGrid/>");
            for (const QStringList &row : rows) {
                xml += QStringLiteral("<a:tr h=\"1\">");
                for (const QString &cell : row)
                    xml += QStringLiteral("<a:tc><a:txBody><a:bodyPr/>%1</a:txBody><a:tcPr/></a:tc>")
                               .arg(ap(cell));
                xml += QStringLiteral("</a:tr>");
            }
            return xml + QStringLiteral("</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
        };
        const QStringList rows{"items=2", "item.1=pen", "item.2=ink"};
        QTest::newRow("a shape's paragraphs")
            << shape(ap("a") + ap("[#if vip]") + ap("b") + ap("[#end]")) << QStringList{} << "a";
        // Both shapes end up with one empty paragraph, so the bar between the shapes is all there
        // is to see. That the paragraphs exist is checked by structureProblem(), which refuses a
        // text body without one.
        QTest::newRow("a shape keeps a paragraph")
            << shape(ap("[#if vip]") + ap("b") + ap("[#end]")) + shape(ap("[#if vip]") + ap("[#end]"))
            << QStringList{} << "|";
        QTest::newRow("inline") << shape(ap("Hi [#if vip]VIP[#else]guest[#end]")) << QStringList{}
                                << "Hi guest";
        QTest::newRow("table rows") << table({{"Item"}, {"[#each items]"}, {"[item]"}, {"[#end]"}}) << rows
                                    << "{Item [item.1] [item.2]}";
        // A frame left behind without its table would give "x|". Plain "x" shows that the frame is
        // gone too.
        QTest::newRow("a table without rows goes with its frame")
            << shape(ap("x")) + table({{"[#each items]"}, {"[item]"}, {"[#end]"}}) << QStringList{"items=0"}
            << "x";
    }

    void slidePlacements()
    {
        QFETCH(QString, tree);
        QFETCH(QStringList, answers);
        const QString slide = QStringLiteral("<p:sld xmlns:a=\"a\" xmlns:p=\"p\"><p:cSld><p:spTree>") + tree +
                              QStringLiteral("</p:spTree></p:cSld></p:sld>");
        // False selects the slide markup, with a: paragraphs and tables in place of w: ones.
        QTEST(describePart(resolved(slide, answers, false)), "expected");
    }

    // Placements that cannot be built are refused, quoting both ends and saying where they are.
    void refusesWhatCannotBeBuilt_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // The one row that spells out the whole message. Paragraphs in table cells are counted
        // along with those of the body, so the [#end] in the cell is in paragraph 2.
        QTest::newRow("from the body into a table")
            << p("[#if vip]") + tableXml({{"[#end]"}})
            << "\"[#if vip]\" (paragraph 1, in the body) and \"[#end]\" (paragraph 2, in a table cell) "
               "cannot be built";
        QTest::newRow("across two tables")
            << tableXml({{"[#each items]"}}) + tableXml({{"[#end]"}}) << "cannot be built";
        // There is text on both sides of the tag, and the block ends in another paragraph. With
        // text on one side alone, as in the placement rows above, the block can be built.
        QTest::newRow("tag inside a paragraph's text")
            << p("a [#if vip] b") + p("[#end]") << "stands inside its paragraph";
        // The [#else] shares its row with "x ", so that row is neither all tag nor clearly part of
        // one branch.
        QTest::newRow("else in a row of text")
            << tableXml({{"[#if vip]"}, {"x [#else]"}, {"[#end]"}}) << "stands in a row of other text";
        QTest::newRow("unbalanced") << p("[#if vip]") + p("x") << "never closed";
        QTest::newRow("unknown keyword") << p("[#iff vip]") << "is no block tag";
    }

    void refusesWhatCannotBeBuilt()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        const QString xml = document(body);
        // The check reports problems as a list, while the build below throws on the same part.
        // Both are tested, so that a template that passes the check does not fail later for its
        // placement.
        const QList<LogicProblem> problems = checkOfficeBlocks(xml, {});
        QVERIFY(!problems.isEmpty());
        QVERIFY2(problems.first().message.contains(message), qPrintable(problems.first().message));
        QString built = xml;
        CopyNumbers numbers;
        // There are no answers, so vip is false, and still the block is refused instead of being
        // dropped: a bad placement does not depend on the answers.
        QVERIFY_THROWS_EXCEPTION(PelkoError, resolveOfficeBlocks(built, true, BlockAnswers({}, {}, {}),
                                                                 [](qsizetype, QStringView) {}, numbers, {}));
    }

    // What --repair-template and builds join: the first run takes the whole text.
    void joinsSplitTagsAndKnownReferences()
    {
        // The tag lies in runs one and two, [clientname] in four and five. The fifth run also
        // begins [otherone], which ends in the sixth.
        QString xml = document(runs({"*[#if a", " = 1]", "x", "[client", "name] [other", "one]"}));
        QList<JoinedSplit> joined;
        // The callback knows one name. The [#if] tag is joined all the same, since tags do not
        // need to be known names.
        const int count = joinSplitReferences(
            xml, true, [](const QString &name) { return name == u"clientname"; }, &joined);
        QCOMPARE(count, 2);
        QCOMPARE(joined.size(), 2);
        // start and stop are positions in the text of the whole paragraph, with stop just past the
        // closing bracket.
        QCOMPARE(joined.at(0).paragraphText.mid(joined.at(0).start, joined.at(0).stop - joined.at(0).start),
                 QStringLiteral("[#if a = 1]"));
        QCOMPARE(joined.at(1).pieces, 2);
        // The joined tag takes the bold of its first run, although its second half was plain.
        QVERIFY2(xml.contains(QStringLiteral("<w:b/></w:rPr><w:t>[#if a = 1]</w:t>")), qPrintable(xml));
        QVERIFY2(xml.contains(QStringLiteral("<w:t>[clientname]</w:t>")), qPrintable(xml));
        // A name nobody fills is left as typed; the blanks after a joined one are kept.
        QVERIFY2(xml.contains(QStringLiteral("<w:t>one]</w:t>")), qPrintable(xml));
        QVERIFY2(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\"> [other</w:t>")), qPrintable(xml));
        QCOMPARE(xml10Problem(xml), QString());
    }
};

// The class is declared in a .cpp file, so the output of moc is included after it; without that
// its meta object would be missing when linking.
PELKO_TEST(OfficeBlocksTest)
#include "OfficeBlocksTest.moc"
