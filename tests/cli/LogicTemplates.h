/*
 * Builds a Word letter and a slide deck that hold template markers, starting from packages of the
 * sample edition. A writer reads the sample into a list of named entries, swaps the main XML part
 * for markup of its own, and writes the list to the path given. Small helpers turn plain text into
 * paragraphs, runs and tables. Text goes into the markup as it stands, so it must already be valid
 * XML text. An empty entry list counts as a failed read: the writer returns false before writing
 * anything.
 */
#pragma once

// Office templates with blocks in every placement, made from the sample edition's packages: a
// letter whose body, header, footer and footnotes hold blocks, and slides with blocks in a shape
// and rows of a table.

#include "SplitSampleTemplate.h"

#include <QString>
#include <QStringList>

namespace LogicTemplates {

// The text sits in one run, so a marker in it stays whole; wordRuns is the way to split one.
// xml:space="preserve" keeps spaces at the ends of the text.
inline QString wordParagraph(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text);
}

// Runs of one paragraph; a run written "*text" is bold.
inline QString wordRuns(const QStringList &runs)
{
    QString xml = QStringLiteral("<w:p>");
    for (const QString &run : runs) {
        // The star is a mark for this helper and is cut off: "*name]" gives a bold run holding
        // "name]".
        const bool bold = run.startsWith(u'*');
        // Both values go in with one arg call, so a "%1" or "%2" inside a run's text would not be
        // filled in again.
        xml += QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>")
                   .arg(bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(), bold ? run.mid(1) : run);
    }
    return xml + QStringLiteral("</w:p>");
}

// Rows of cells; a cell is a paragraph's text, or paragraphs' markup when it starts with "<".
inline QString wordTable(const QList<QStringList> &rows)
{
    // The grid declares two columns of 4500, so the rows passed in should have two cells.
    QString xml =
        QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders><w:top "
                       "w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/></w:tblBorders>"
                       "</w:tblPr><w:tblGrid><w:gridCol w:w=\"4500\"/><w:gridCol w:w=\"4500\"/></w:tblGrid>");
    for (const QStringList &row : rows) {
        xml += QStringLiteral("<w:tr>");
        // An empty string does not start with "<", so it still becomes an empty paragraph; a table
        // cell in WordprocessingML needs at least one.
        for (const QString &cell : row)
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"4500\" w:type=\"dxa\"/></w:tcPr>%1</w:tc>")
                       .arg(cell.startsWith(u'<') ? cell : wordParagraph(cell));
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

// The r prefix is needed by the r:id attributes of the header and footer references in the
// letter's body.
inline const QString WordNamespaces =
    QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");

// The root is a bare element name such as "hdr" and fills both the opening and the closing tag.
// The bytes are UTF-8, as the XML declaration says.
inline QByteArray wordPart(const QString &root, const QString &content)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:%1 %2>%3</w:%1>")
                .arg(root, WordNamespaces, content))
        .toUtf8();
}

// The letter: every placement of the body, and blocks in the header, the footer and a footnote.
inline bool writeLetter(const QString &path)
{
    PackageEntries entries = readPackage(sampleTemplatePath(QStringLiteral("Offer letter.docx")));
    if (entries.isEmpty())
        return false;
    // The large-order paragraph splits its markers over runs: "[#if numberof" and the bold "total
    // > 300]" join to "[#if numberoftotal > 300]", and "[#e" with "nd]" to "[#end]". The first
    // table opens its loop in one cell and closes it in the next cell of that row; the last table
    // gives the loop's markers rows of their own. The sectPr must stay the last child of the body,
    // and its rIdH and rIdF must match the relationships added below.
    const QString body =
        wordParagraph("Dear [clientname],") + wordParagraph("[#if vip]") +
        wordParagraph("Thank you for staying with us.") + wordParagraph("[#else]") +
        wordParagraph("Welcome.") + wordParagraph("[#end]") +
        wordParagraph(
            "Your plan: [#if plan = \"gold\"]Gold[#elif plan = \"silver\"]Silver[#else]Basic[#end].") +
        wordRuns({"[#if numberof", "*total > 300]", "Large order[#e", "nd] for [client", "*name]"}) +
        wordParagraph("[#if nothing]Nothing here[#end]") +
        wordTable({{"Item", "Price"},
                   {"[#each items][#index]. [itemdescription]", "[numberofprice][#end]"},
                   {"Total", "[numberoftotal]"}}) +
        wordParagraph("Between the tables") +
        wordTable({{wordParagraph("[#if vip]") + wordParagraph("VIP discount") + wordParagraph("[#end]"),
                    "cell"}}) +
        wordTable({{"[#each none]", ""}, {"[itemdescription]", ""}, {"[#end]", ""}}) +
        QStringLiteral(
            "<w:p><w:r><w:t>See the note</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>") +
        QStringLiteral(
            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/><w:footerReference "
            "w:type=\"default\" r:id=\"rIdF\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
            "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" "
            "w:gutter=\"0\"/></w:sectPr>");
    const QString separator = QStringLiteral("<w:p><w:r><w:separator/></w:r></w:p>");
    // The one arg call fills both "%1" places with the separator paragraph. Note 1 is the one the
    // body's footnoteReference points to; -1 and 0 are the separator notes.
    const QString footnotes =
        QStringLiteral(
            "<w:footnote w:type=\"separator\" w:id=\"-1\">%1</w:footnote><w:footnote "
            "w:type=\"continuationSeparator\" w:id=\"0\">%1</w:footnote><w:footnote w:id=\"1\">"
            "<w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> Prices [#if vip]for VIPs "
            "[#end]exclude tax.</w:t></w:r></w:p></w:footnote>")
            .arg(separator);
    // The bindings are references, so assigning to bytes changes the entry in the list. A new part
    // needs three things that agree: a relationship, a content type and an entry of its own.
    for (auto &[name, bytes] : entries) {
        if (name == u"word/document.xml") {
            bytes = wordPart(QStringLiteral("document"),
                             QStringLiteral("<w:body>") + body + QStringLiteral("</w:body>"));
        } else if (name == u"word/_rels/document.xml.rels") {
            // Replacing the closing tag with new elements plus that tag adds them at the end and
            // keeps the sample's own relationships. Targets are relative to the word folder.
            bytes.replace(
                "</Relationships>",
                "<Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/header\" Target=\"header1.xml\"/><Relationship Id=\"rIdF\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
                "Target=\"footer1.xml\"/><Relationship Id=\"rIdN\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/footnotes\" Target=\"footnotes.xml\"/></Relationships>");
        } else if (name == u"[Content_Types].xml") {
            // Part names here start with a slash, while the entry names appended below do not.
            bytes.replace("</Types>",
                          "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                          "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/><Override "
                          "PartName=\"/word/footer1.xml\" ContentType=\"application/"
                          "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/><Override "
                          "PartName=\"/word/footnotes.xml\" ContentType=\"application/"
                          "vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml\"/></Types>");
        }
    }
    // Appending waits until the loop is done, because growing the list could invalidate the
    // references the loop holds.
    entries.append(
        {QStringLiteral("word/header1.xml"),
         wordPart(QStringLiteral("hdr"), wordParagraph("Offer for [clientname][#if vip] (VIP)[#end]"))});
    entries.append(
        {QStringLiteral("word/footer1.xml"),
         wordPart(QStringLiteral("ftr"), wordParagraph("[#if vip]Priority line[#else]Standard line[#end]"))});
    entries.append({QStringLiteral("word/footnotes.xml"), wordPart(QStringLiteral("footnotes"), footnotes)});
    return writePackage(path, entries);
}

// The size is in hundredths of a point, so 2000 is 20 pt.
inline QString slideParagraph(const QString &text)
{
    return QStringLiteral(
               "<a:p><a:r><a:rPr lang=\"en-US\" sz=\"2000\" dirty=\"0\"/><a:t>%1</a:t></a:r></a:p>")
        .arg(text);
}

// The slides: a title with an inline block, a shape whose paragraphs repeat per row, and a table
// whose rows do.
inline bool writeSlides(const QString &path)
{
    PackageEntries entries = readPackage(sampleTemplatePath(QStringLiteral("Project kick-off.pptx")));
    if (entries.isEmpty())
        return false;
    // The id fills both "%1" places and must differ from the other ids on the slide; 2, 3 and the
    // table's 9 are used. The paragraphs go in last, so their text is not searched for place
    // markers. Positions and sizes are in EMU, 914400 to the inch: x 457200 is half an inch.
    const auto shape = [](int id, int y, const QString &paragraphs) {
        return QStringLiteral(
                   "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Text %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
                   "</p:nvSpPr><p:spPr><a:xfrm><a:off x=\"457200\" y=\"%2\"/><a:ext cx=\"8229600\" "
                   "cy=\"1371600\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>"
                   "<p:txBody><a:bodyPr wrap=\"square\"/><a:lstStyle/>%3</p:txBody></p:sp>")
            .arg(id)
            .arg(y)
            .arg(paragraphs);
    };
    QString rows;
    // The loop's markers have rows of their own around the row to repeat. The four rows of 370840
    // add up to 1483360, the height of the table's frame.
    for (const QStringList &row : QList<QStringList>{{"Item", "Price"},
                                                     {"[#each items]", ""},
                                                     {"[itemdescription]", "[numberofprice]"},
                                                     {"[#end]", ""}}) {
        rows += QStringLiteral("<a:tr h=\"370840\">");
        for (const QString &cell : row)
            rows += QStringLiteral("<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>%1</a:txBody><a:tcPr/></a:tc>")
                        .arg(slideParagraph(cell));
        rows += QStringLiteral("</a:tr>");
    }
    // Two columns of 4114800 fill the frame's width of 8229600.
    const QString table =
        QStringLiteral(
            "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"9\" name=\"Prices\"/><p:cNvGraphicFramePr>"
            "<a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm>"
            "<a:off x=\"457200\" y=\"2500000\"/><a:ext cx=\"8229600\" cy=\"1483360\"/></p:xfrm><a:graphic>"
            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl>"
            "<a:tblPr firstRow=\"1\"/><a:tblGrid><a:gridCol w=\"4114800\"/><a:gridCol w=\"4114800\"/>"
            "</a:tblGrid>%1</a:tbl></a:graphicData></a:graphic></p:graphicFrame>")
            .arg(rows);
    const QString tree = shape(2, 150000, slideParagraph("[#if vip]VIP: [#end][clientname]")) +
                         shape(3, 800000,
                               slideParagraph("Your items:") + slideParagraph("[#each items]") +
                                   slideParagraph("[#index]. [itemdescription]") + slideParagraph("[#end]")) +
                         table;
    for (auto &[name, bytes] : entries) {
        if (name != u"ppt/slides/slide1.xml")
            continue;
        QString xml = QString::fromUtf8(bytes);
        // Everything from the first shape to the end of the shape tree is replaced; the tree's
        // opening properties and the closing tags stay. The sample's slide must contain both
        // strings, as neither position is checked.
        const qsizetype start = xml.indexOf(QStringLiteral("<p:sp>"));
        const qsizetype end = xml.lastIndexOf(QStringLiteral("</p:spTree>"));
        xml = xml.left(start) + tree + xml.mid(end);
        bytes = xml.toUtf8();
    }
    return writePackage(path, entries);
}

} // namespace LogicTemplates
