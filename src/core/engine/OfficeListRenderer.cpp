/*
 * Replaces the paragraph or text box that holds a reference with list paragraphs, working on the
 * XML tree of a whole part. Each of the two renderers loads the text into the shared tree, finds
 * the places to change with the same tests that are offered to outside callers, builds the new
 * paragraphs and saves the tree back into the text. The text is assigned only when at least one
 * item was written, so after a failed parse, a missing parent element or an answer without items
 * the caller still has its original. Loading replaces the previous tree, so nothing carries over
 * between calls.
 */
#include "core/engine/OfficeListRenderer.h"

#include "core/base/TextUtil.h"

#include <QStringList>

#include <string>

namespace {

struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), size);
    }
};

// The non-empty lines of the answer, trimmed.
QStringList officeListItems(const QString &listText)
{
    QStringList items;
    QString normalised = listText;
    // A CR LF pair becomes two line breaks, and the empty piece between them is dropped below.
    normalised.replace(u'\r', u'\n');
    for (const QString &piece : normalised.split(u'\n')) {
        const QString item = trimControl(piece);
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

QString textOf(pugi::xml_node textElement)
{
    if (!textElement || !textElement.first_child())
        return {};
    QString text;
    for (pugi::xml_node child : textElement.children()) {
        // Text and CDATA pieces are joined. Any other child, such as an element or a comment,
        // makes the whole element count as empty, so no reference is found in it.
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return {};
        text += QString::fromUtf8(child.value());
    }
    return text;
}

// Whether the first text element of one of the paragraph's runs holds the reference.
bool paragraphHolds(pugi::xml_node paragraph, const char *runName, const char *textName,
                    const QString &loweredReference)
{
    for (pugi::xml_node run : paragraph.children(runName)) {
        // Each run is searched on its own, so a reference spread over two runs does not match. The
        // reference must arrive in lower case already, because just the run's text is lowered
        // here.
        if (textOf(run.child(textName)).toLower().contains(loweredReference))
            return true;
    }
    return false;
}

void setText(pugi::xml_node element, const QString &text)
{
    element.text().set(text.toUtf8().constData());
}

void appendWordListParagraph(pugi::xml_node paragraph, const char *level, const char *numberingId,
                             const QString &item)
{
    // The properties have to be the first child of a Word paragraph, so they are added before the
    // run.
    pugi::xml_node properties = paragraph.append_child("w:pPr");
    properties.append_child("w:pStyle").append_attribute("w:val") = "ListParagraph";
    pugi::xml_node numbering = properties.append_child("w:numPr");
    numbering.append_child("w:ilvl").append_attribute("w:val") = level;
    numbering.append_child("w:numId").append_attribute("w:val") = numberingId;
    // Word shows a tab only as its own element between text elements.
    pugi::xml_node run = paragraph.append_child("w:r");
    const QStringList pieces = item.split(u'\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            run.append_child("w:tab");
        // Two tabs in a row, or one at an end, give an empty piece; its tab is written but no
        // empty text element.
        if (pieces.at(i).isEmpty())
            continue;
        pugi::xml_node text = run.append_child("w:t");
        // The item itself was trimmed, but the pieces beside a tab may still begin or end with a
        // space, as in "a \tb". Word drops such spaces unless the element asks to preserve them.
        if (pieces.at(i).front().isSpace() || pieces.at(i).back().isSpace())
            text.append_attribute("xml:space") = "preserve";
        setText(text, pieces.at(i));
    }
}

void setEnglishRunAttributes(pugi::xml_node properties)
{
    properties.append_attribute("lang") = "en-US";
    properties.append_attribute("dirty") = "0";
    properties.append_attribute("smtClean") = "0";
}

void appendSlideListParagraph(pugi::xml_node textBody, const QString &item, bool numbered)
{
    pugi::xml_node paragraph = textBody.append_child("a:p");
    // The negative indent cancels the left margin on the first line, so the number hangs to the
    // left of the text. Without the flag no paragraph properties are written, and any bullet comes
    // from the styles the text box inherits.
    if (numbered) {
        pugi::xml_node properties = paragraph.append_child("a:pPr");
        properties.append_attribute("marL") = "514350";
        properties.append_attribute("lvl") = "0";
        properties.append_attribute("indent") = "-514350";
        properties.append_child("a:buAutoNum").append_attribute("type") = "arabicPeriod";
    }
    pugi::xml_node run = paragraph.append_child("a:r");
    setEnglishRunAttributes(run.append_child("a:rPr"));
    setText(run.append_child("a:t"), item);
    // The end properties must follow the runs of a slide paragraph, so they are appended last.
    setEnglishRunAttributes(paragraph.append_child("a:endParaRPr"));
}

bool isNamed(pugi::xml_node node, std::string_view name)
{
    return node.type() == pugi::node_element && name == node.name();
}

} // namespace

bool hasOwnWordNumbering(pugi::xml_node paragraph)
{
    // pugixml returns an empty node for a missing child, and asking that for a child gives another
    // empty node, so a paragraph without properties simply yields false.
    const pugi::xml_node numbering = paragraph.child("w:pPr").child("w:numPr");
    return numbering.child("w:ilvl") && numbering.child("w:numId");
}

bool wordListRendererTakes(pugi::xml_node paragraph, const QString &reference)
{
    const pugi::xml_node body = paragraph.parent();
    // The chain of parents is checked up to the document node, so a paragraph inside a table cell
    // or a text box does not count.
    return isNamed(paragraph, "w:p") && isNamed(body, "w:body") && isNamed(body.parent(), "w:document") &&
           body.parent().parent().type() == pugi::node_document && hasOwnWordNumbering(paragraph) &&
           paragraphHolds(paragraph, "w:r", "w:t", reference.toLower());
}

bool slideListRendererTakes(pugi::xml_node paragraph, const QString &reference)
{
    const pugi::xml_node textBody = paragraph.parent();
    const pugi::xml_node shapeTree = textBody.parent().parent();
    return isNamed(paragraph, "a:p") && isNamed(textBody, "p:txBody") && isNamed(textBody.parent(), "p:sp") &&
           isNamed(shapeTree, "p:spTree") && isNamed(shapeTree.parent(), "p:cSld") &&
           isNamed(shapeTree.parent().parent(), "p:sld") &&
           shapeTree.parent().parent().parent().type() == pugi::node_document &&
           paragraphHolds(paragraph, "a:r", "a:t", reference.toLower());
}

bool OfficeListRenderer::loadPart(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Line ends are normalised as every XML reader does; all other white space is kept.
    const pugi::xml_parse_result parsed =
        m_xmlDoc.load_buffer(bytes.constData(), size_t(bytes.size()),
                             pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    return bool(parsed);
}

QString OfficeListRenderer::savedPart() const
{
    StringWriter writer;
    // No declaration is added: the part keeps the one it had, if any.
    m_xmlDoc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(writer.bytes);
}

bool OfficeListRenderer::addAnswerAsListDocx(const QString &reference, const QString &listText, bool,
                                             QString &text)
{
    if (!loadPart(text))
        return false;
    pugi::xml_node body = m_xmlDoc.child("w:document").child("w:body");
    if (!body)
        return false;
    const QString loweredReference = reference.toLower();
    const QStringList items = officeListItems(listText);
    bool built = false;
    for (pugi::xml_node child = body.first_child(); child;) {
        // Taken before the paragraph may be removed. New paragraphs go in before the current one,
        // so the walk does not meet them, even if an item's text contains the reference again.
        const pugi::xml_node next = child.next_sibling();
        if (wordListRendererTakes(child, loweredReference)) {
            const pugi::xml_node numbering = child.child("w:pPr").child("w:numPr");
            for (const QString &item : items) {
                // Inserting each item directly before the old paragraph keeps the items in their
                // order. The level and id are read from the old paragraph, which is why it is
                // removed only after the loop.
                appendWordListParagraph(body.insert_child_before("w:p", child),
                                        numbering.child("w:ilvl").attribute("w:val").value(),
                                        numbering.child("w:numId").attribute("w:val").value(), item);
                built = true;
            }
            body.remove_child(child);
        }
        child = next;
    }
    // With no items the matching paragraphs are gone from the tree only; leaving here keeps them
    // in the text.
    if (!built)
        return false;
    text = savedPart();
    return true;
}

bool OfficeListRenderer::addAnswerAsListPptx(const QString &reference, const QString &listText, bool numbered,
                                             QString &text)
{
    if (!loadPart(text))
        return false;
    const pugi::xml_node shapeTree = m_xmlDoc.child("p:sld").child("p:cSld").child("p:spTree");
    if (!shapeTree)
        return false;
    const QString loweredReference = reference.toLower();
    const QStringList items = officeListItems(listText);
    bool built = false;
    for (pugi::xml_node shape : shapeTree.children("p:sp")) {
        pugi::xml_node textBody = shape.child("p:txBody");
        bool listStyleSeen = false;
        bool holdsReference = false;
        for (pugi::xml_node child : textBody.children()) {
            const std::string_view name = child.name();
            // The style is noticed only if it comes before the matching paragraph, which is where
            // the slide format places it.
            if (name == "a:lstStyle")
                listStyleSeen = true;
            else if (slideListRendererTakes(child, loweredReference)) {
                holdsReference = true;
                break;
            }
        }
        if (!holdsReference)
            continue;
        // The first paragraph is looked up afresh each time, so no iterator points at a removed
        // node.
        while (pugi::xml_node paragraph = textBody.child("a:p"))
            textBody.remove_child(paragraph);
        // Added while the box has no paragraphs, so that it stands before the new ones, as the
        // format requires.
        if (!listStyleSeen)
            textBody.append_child("a:lstStyle");
        for (const QString &item : items) {
            appendSlideListParagraph(textBody, item, numbered);
            built = true;
        }
    }
    if (!built)
        return false;
    text = savedPart();
    return true;
}
