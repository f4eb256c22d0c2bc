/*
 * Walks the text of a Word or slide part once and records where elements, paragraphs, pieces of
 * text and id values lie, as positions in that text. The walk keeps a stack of open elements,
 * sorts start tags with classify and gives up on the whole part at a mismatched end tag or a bad
 * entity in paragraph text. Elements and paragraphs are stored as their start tags are met, so
 * both lists are sorted by start, which the binary searches of elementAt and paragraphsIn need.
 * The part itself is not kept, so rawPosition must get the same text that read walked.
 */
#include "core/logic/OfficeOutline.h"

#include <algorithm>
#include <string>

namespace {

using Name = OfficeOutline::Name;

// The flag word later decides whether read looks for paragraph ids on a paragraph and for
// xml:space on a text element.
struct Classified {
    Name name = Name::Other;
    bool word = false;
};

// Matches the prefix as it is written, without looking at namespace declarations, then the rest of
// the name. A name that matches nothing gives Other, which read still stores as an element, so
// that parents and positions stay complete.
Classified classify(QStringView name)
{
    // The shortest names matched have three characters (w:p, a:t). The check also makes at(0) and
    // at(1) below valid.
    if (name.size() < 3)
        return {};
    // Names such as mc:Fallback and wp:docPr have no colon in second place; p: and m: names do,
    // but are settled here too. Past this block the prefix is one character long, so mid(2) is the
    // local name.
    if (name.at(1) != u':' || name.at(0) == u'p' || name.at(0) == u'm') {
        if (name == u"mc:Fallback")
            return {Name::Fallback, false};
        if (name == u"wp:docPr")
            return {Name::DrawingProperties, true};
        if (name == u"p:txBody")
            return {Name::TextBody, false};
        if (name == u"p:graphicFrame")
            return {Name::GraphicFrame, false};
        // Gives true for m:oMath and m:oMathPara, and false for mc:AlternateContent, whose second
        // character is a c.
        if (name == u"mc:AlternateContent" || name == u"m:oMath" || name == u"m:oMathPara")
            return {Name::Object, name.at(0) == u'm' && name.at(1) == u':'};
        return {};
    }
    const QChar prefix = name.at(0);
    const QStringView local = name.mid(2);
    if (prefix == u'w') {
        // The length picks a short list to compare with: w:tc has a local name of length 2 and
        // meets at most four strings, not the long list under default.
        switch (local.size()) {
        case 1:
            if (local == u"p")
                return {Name::Paragraph, true};
            if (local == u"r")
                return {Name::Run, true};
            if (local == u"t")
                return {Name::Text, true};
            break;
        case 2:
            if (local == u"tr")
                return {Name::Row, true};
            if (local == u"tc")
                return {Name::Cell, true};
            if (local == u"br" || local == u"cr")
                return {Name::Object, true};
            break;
        case 3:
            if (local == u"tbl")
                return {Name::Table, true};
            if (local == u"pPr")
                return {Name::ParagraphProperties, true};
            if (local == u"rPr")
                return {Name::RunProperties, true};
            // Four names share this test and the first letter parts them: hdr and ftr hold blocks,
            // tab and sym are objects in a paragraph.
            if (local == u"tab" || local == u"sym" || local == u"hdr" || local == u"ftr")
                return {local.at(0) == u'h' || local.at(0) == u'f' ? Name::BlockContainer : Name::Object,
                        true};
            break;
        default:
            if (local == u"body")
                return {Name::Body, true};
            if (local == u"sectPr")
                return {Name::SectionProperties, true};
            if (local == u"bookmarkStart")
                return {Name::BookmarkStart, true};
            if (local == u"bookmarkEnd")
                return {Name::BookmarkEnd, true};
            if (local == u"footnote" || local == u"endnote" || local == u"txbxContent" || local == u"comment")
                return {Name::BlockContainer, true};
            if (local == u"drawing" || local == u"pict" || local == u"object" || local == u"ptab" ||
                local == u"fldChar" || local == u"instrText" || local == u"fldSimple" ||
                local == u"footnoteReference" || local == u"endnoteReference" || local == u"noBreakHyphen" ||
                local == u"softHyphen" || local == u"pgNum" || local == u"separator" ||
                local == u"continuationSeparator" || local == u"footnoteRef" || local == u"endnoteRef")
                return {Name::Object, true};
            break;
        }
        // An unknown w: name still counts as word, while an unknown a: name falls through to the
        // last return and does not.
        return {Name::Other, true};
    }
    if (prefix == u'a') {
        if (local == u"p")
            return {Name::Paragraph, false};
        if (local == u"r")
            return {Name::Run, false};
        if (local == u"t")
            return {Name::Text, false};
        if (local == u"tr")
            return {Name::Row, false};
        if (local == u"tc")
            return {Name::Cell, false};
        if (local == u"tbl")
            return {Name::Table, false};
        if (local == u"pPr")
            return {Name::ParagraphProperties, false};
        if (local == u"rPr")
            return {Name::RunProperties, false};
        if (local == u"txBody")
            return {Name::TextBody, false};
        if (local == u"br" || local == u"fld")
            return {Name::Object, false};
    }
    return {};
}

// Codes up to 32 cover space, tab and line breaks, so a name may be followed by attributes on the
// next line.
bool isNameEnd(QChar c)
{
    return c.unicode() <= 32 || c == u'/' || c == u'>';
}

// One attribute of a start tag: name and value positions.
struct Attribute {
    QStringView name;
    // Both are positions in the whole part, quotes left out, so read can put them into an IdValue
    // unchanged.
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

} // namespace

// Gives up at the first entity without a semicolon, with an unknown name, or with a number that
// does not parse or exceeds 0x10FFFF. The raw text x&#65;y gives xAy. rawPosition steps through
// raw text by the same rules, so a change to what is decoded here has to be matched there.
std::optional<QString> decodeXmlCharacters(QStringView raw)
{
    QString decoded;
    decoded.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\r') {
            decoded += u'\n';
            // The CR has already been written as a line feed, so the LF of a CR LF pair is
            // skipped; otherwise one break would read as two.
            if (i + 1 < raw.size() && raw.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'&') {
            const qsizetype semicolon = raw.indexOf(u';', i);
            if (semicolon < 0)
                return std::nullopt;
            const QStringView entity = raw.mid(i + 1, semicolon - i - 1);
            // Leaves i on the semicolon, so the loop's own step goes on right behind the entity.
            i = semicolon;
            if (entity == u"lt")
                decoded += u'<';
            else if (entity == u"gt")
                decoded += u'>';
            else if (entity == u"amp")
                decoded += u'&';
            else if (entity == u"quot")
                decoded += u'"';
            else if (entity == u"apos")
                decoded += u'\'';
            else if (entity.startsWith(u'#')) {
                bool ok = false;
                const char32_t code =
                    entity.startsWith(u"#x") ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
                if (!ok || code > 0x10FFFF)
                    return std::nullopt;
                // A character above 0xFFFF becomes two code units here. Text offsets count code
                // units, so it takes up two places in the paragraph's text.
                decoded += QString::fromUcs4(&code, 1);
            } else {
                return std::nullopt;
            }
        } else {
            decoded += c;
        }
    }
    return decoded;
}

// Each turn takes the text up to the next "<", then the markup found there, and leaves at behind
// it. For a w:p holding a w:r holding a w:t with the text Hi, it stores elements 0, 1 and 2 with
// parents -1, 0 and 1, and one paragraph with one piece of length 2.
std::optional<OfficeOutline> OfficeOutline::read(QStringView xml)
{
    OfficeOutline outline;
    QList<Element> &elements = outline.m_elements;
    // An estimate of one element per 24 characters; a wrong guess costs memory or a reallocation,
    // not correctness.
    elements.reserve(xml.size() / 24);
    QList<int> open;          // open elements, innermost last
    // Pushed and popped together with open; -1 stands for no child yet.
    QList<int> lastChild;     // per open element, its last child so far
    // A stack, because a text box puts paragraphs inside a paragraph: text and objects go to the
    // innermost one, and the outer one takes over again when it closes. Indices are kept since
    // pointers would dangle when m_paragraphs grows.
    QList<int> openParagraph; // indices into m_paragraphs
    // A count rather than a flag, so that leaving an inner fallback does not end an outer one.
    int fallbacks = 0;
    int numbered = 0;
    qsizetype at = 0;
    const qsizetype size = xml.size();
    // Fills the list with the attributes found between from and to, reusing its memory from tag to
    // tag. It stops quietly at the first one without a complete quoted value and keeps those
    // before it.
    const auto parsedAttributes = [&](qsizetype from, qsizetype to, QList<Attribute> &attributes) {
        attributes.clear();
        qsizetype i = from;
        while (i < to) {
            while (i < to && (xml.at(i).unicode() <= 32 || xml.at(i) == u'/'))
                ++i;
            const qsizetype nameStart = i;
            while (i < to && xml.at(i) != u'=' && xml.at(i).unicode() > 32)
                ++i;
            const QStringView name = xml.mid(nameStart, i - nameStart);
            while (i < to && xml.at(i) != u'"' && xml.at(i) != u'\'')
                ++i;
            if (i >= to)
                break;
            const QChar quote = xml.at(i);
            const qsizetype valueStart = i + 1;
            // Looks for the same kind of quote that opened the value, so an apostrophe inside
            // double quotes belongs to the value.
            const qsizetype valueEnd = xml.indexOf(quote, valueStart);
            if (valueEnd < 0 || valueEnd >= to)
                break;
            attributes.append({name, valueStart, valueEnd});
            i = valueEnd + 1;
        }
    };
    QList<Attribute> attributes;
    while (at < size) {
        const qsizetype lt = xml.indexOf(u'<', at);
        // Without a further "<" the rest of the part is text; it is handled first, and the loop
        // ends after it.
        const qsizetype textEnd = lt < 0 ? size : lt;
        // Character data of a text element in a paragraph.
        if (textEnd > at && !open.isEmpty() && elements.at(open.last()).name == Name::Text &&
            !openParagraph.isEmpty()) {
            Paragraph &paragraph = outline.m_paragraphs[openParagraph.last()];
            const QStringView raw = xml.mid(at, textEnd - at);
            Piece piece;
            piece.element = open.last();
            piece.rawStart = at;
            piece.rawEnd = textEnd;
            piece.textStart = paragraph.text.size();
            // Plain text maps to the part one to one, which lets rawPosition simply add the
            // offset.
            piece.plain = !raw.contains(u'&') && !raw.contains(u'\r');
            if (piece.plain) {
                paragraph.text += raw;
            } else {
                const std::optional<QString> decoded = decodeXmlCharacters(raw);
                if (!decoded)
                    return std::nullopt;
                paragraph.text += *decoded;
            }
            // Measured on the decoded text: the raw a&amp;b has 7 characters but gives a length of
            // 3.
            piece.textLength = paragraph.text.size() - piece.textStart;
            piece.keepsSpace = !paragraph.pieces.isEmpty() && paragraph.pieces.last().element == piece.element
                                   ? paragraph.pieces.last().keepsSpace
                                   : false;
            paragraph.pieces.append(piece);
        }
        if (lt < 0)
            break;
        const QChar next = lt + 1 < size ? xml.at(lt + 1) : QChar();
        // A comment inside a text element splits its text: the stretches before and after become
        // two pieces with the same element.
        if (next == u'!' && xml.mid(lt, 4) == u"<!--") {
            const qsizetype close = xml.indexOf(u"-->", lt + 4);
            if (close < 0)
                return std::nullopt;
            at = close + 3;
            continue;
        }
        if (next == u'!' && xml.mid(lt, 9) == u"<![CDATA[") {
            const qsizetype close = xml.indexOf(u"]]>", lt + 9);
            if (close < 0)
                return std::nullopt;
            if (!open.isEmpty() && elements.at(open.last()).name == Name::Text && !openParagraph.isEmpty()) {
                Paragraph &paragraph = outline.m_paragraphs[openParagraph.last()];
                Piece piece;
                piece.element = open.last();
                piece.rawStart = lt + 9;
                piece.rawEnd = close;
                piece.textStart = paragraph.text.size();
                // The section's content is taken as it stands, with neither entities nor CR
                // decoded, so its raw and text lengths are equal.
                piece.characterData = true;
                paragraph.text += xml.mid(lt + 9, close - lt - 9);
                piece.textLength = close - lt - 9;
                paragraph.pieces.append(piece);
            }
            at = close + 3;
            continue;
        }
        if (next == u'?' || next == u'!') {
            const qsizetype close = xml.indexOf(u'>', lt + 2);
            if (close < 0)
                return std::nullopt;
            at = close + 1;
            continue;
        }
        if (next == u'/') {
            const qsizetype close = xml.indexOf(u'>', lt + 2);
            if (close < 0 || open.isEmpty())
                return std::nullopt;
            // The reference stays valid because nothing is appended to elements in this branch.
            Element &element = elements[open.last()];
            qsizetype nameEnd = lt + 2;
            while (nameEnd < close && !isNameEnd(xml.at(nameEnd)))
                ++nameEnd;
            // Compares the names as written, prefix included, by reading the start tag's name back
            // from the part.
            if (xml.mid(lt + 2, nameEnd - lt - 2) != xml.mid(element.start + 1, element.nameLength))
                return std::nullopt;
            element.closeStart = lt;
            element.end = close + 1;
            // Undoes what the start tag did for these kinds. An empty element skips both the push
            // there and this step, so the stack and the count stay balanced.
            if (element.name == Name::Paragraph)
                openParagraph.removeLast();
            else if (element.name == Name::Fallback)
                --fallbacks;
            open.removeLast();
            lastChild.removeLast();
            at = close + 1;
            continue;
        }
        // A start tag: its name, then the attributes up to a ">" outside quotes.
        qsizetype nameEnd = lt + 1;
        while (nameEnd < size && !isNameEnd(xml.at(nameEnd)))
            ++nameEnd;
        // Refuses an empty name, and one too long for the 16 bits of nameLength.
        if (nameEnd == lt + 1 || nameEnd - lt - 1 > 0xFFFF)
            return std::nullopt;
        const char16_t *data = reinterpret_cast<const char16_t *>(xml.data());
        qsizetype close = nameEnd;
        while (close < size) {
            const char16_t c = data[close];
            if (c == u'>')
                break;
            if (c == u'"' || c == u'\'') {
                // Jumps over a quoted value, so that a ">" inside it does not end the tag. A quote
                // that is never closed ends the read.
                const char16_t *quote =
                    std::char_traits<char16_t>::find(data + close + 1, size - close - 1, c);
                if (!quote)
                    return std::nullopt;
                close = quote - data;
            }
            ++close;
        }
        if (close >= size)
            return std::nullopt;
        const bool empty = xml.at(close - 1) == u'/';
        const Classified kind = classify(xml.mid(lt + 1, nameEnd - lt - 1));
        Element element;
        element.start = lt;
        element.tagEnd = close + 1;
        // These are the final values for an empty element; with content, closeStart and end are
        // set again once the end tag is met.
        element.closeStart = close + 1;
        element.end = close + 1;
        element.parent = open.isEmpty() ? -1 : open.last();
        element.nameLength = quint16(nameEnd - lt - 1);
        element.name = kind.name;
        element.word = kind.word;
        // The position the element will get when it is appended after the switch, so the links
        // from parent and sibling can be set before that.
        const int index = int(elements.size());
        if (!open.isEmpty()) {
            // Properties count only as the first child: an rPr that follows a w:t in its run is
            // linked as a sibling, but the run's properties stay -1.
            if (lastChild.last() < 0) {
                elements[open.last()].firstChild = index;
                const Name parentName = elements.at(open.last()).name;
                if ((kind.name == Name::ParagraphProperties && parentName == Name::Paragraph) ||
                    (kind.name == Name::RunProperties && parentName == Name::Run))
                    elements[open.last()].properties = index;
            } else {
                elements[lastChild.last()].nextSibling = index;
            }
            lastChild.last() = index;
        }
        switch (kind.name) {
        case Name::Paragraph: {
            Paragraph paragraph;
            paragraph.element = index;
            // Paragraphs in a fallback get 0 and use up no number: with the second of three in a
            // fallback, the numbers are 1, 0, 2.
            paragraph.number = fallbacks > 0 ? 0 : ++numbered;
            if (kind.word) {
                parsedAttributes(nameEnd, close, attributes);
                for (const Attribute &attribute : attributes) {
                    if (attribute.name == u"w14:paraId" || attribute.name == u"w14:textId")
                        outline.m_ids.append(
                            {IdValue::Kind::ParagraphId, attribute.valueStart, attribute.valueEnd});
                }
            }
            outline.m_paragraphs.append(std::move(paragraph));
            // An empty paragraph is listed and numbered but not opened, since no end tag will come
            // to pop it.
            if (!empty)
                openParagraph.append(int(outline.m_paragraphs.size() - 1));
            break;
        }
        case Name::Text:
            if (kind.word) {
                parsedAttributes(nameEnd, close, attributes);
                for (const Attribute &attribute : attributes) {
                    // Borrows properties as a marker, as pieces for this element do not exist yet.
                    // The two loops at the end move it to the pieces and clear it.
                    if (attribute.name == u"xml:space" && !openParagraph.isEmpty())
                        element.properties = -2; // noted below on the pieces
                }
            }
            break;
        case Name::BookmarkStart:
        case Name::BookmarkEnd:
        case Name::DrawingProperties:
            parsedAttributes(nameEnd, close, attributes);
            for (const Attribute &attribute : attributes) {
                if (attribute.name == (kind.name == Name::DrawingProperties ? u"id" : u"w:id"))
                    outline.m_ids.append({kind.name == Name::DrawingProperties ? IdValue::Kind::Drawing
                                                                               : IdValue::Kind::Bookmark,
                                          attribute.valueStart, attribute.valueEnd});
            }
            break;
        case Name::Object:
            if (!openParagraph.isEmpty()) {
                Paragraph &paragraph = outline.m_paragraphs[openParagraph.last()];
                // The walk runs forward, so the first object met is the earliest and the latest
                // one overwrites lastObject. Both are positions of start tags.
                if (paragraph.firstObject < 0)
                    paragraph.firstObject = lt;
                paragraph.lastObject = lt;
            }
            break;
        case Name::SectionProperties:
            // The settings must sit directly in the properties of the innermost open paragraph; a
            // w:sectPr placed straight in w:body marks no paragraph.
            if (element.parent >= 0 && elements.at(element.parent).name == Name::ParagraphProperties &&
                !openParagraph.isEmpty() &&
                elements.at(element.parent).parent == outline.m_paragraphs.at(openParagraph.last()).element)
                outline.m_paragraphs[openParagraph.last()].holdsSection = true;
            break;
        case Name::Fallback:
            if (!empty)
                ++fallbacks;
            break;
        default:
            break;
        }
        // Appended after the switch because the cases above may still change the local element.
        elements.append(element);
        if (!empty) {
            open.append(index);
            lastChild.append(-1);
        }
        at = close + 1;
    }
    // Elements still open at the end mean that the part is cut short, so its positions would be
    // incomplete.
    if (!open.isEmpty())
        return std::nullopt;
    // xml:space was marked on the text elements; their pieces keep it.
    for (Paragraph &paragraph : outline.m_paragraphs) {
        for (Piece &piece : paragraph.pieces) {
            if (elements.at(piece.element).properties == -2)
                piece.keepsSpace = true;
        }
    }
    // Runs after the pieces have been marked, so that callers find either an index or -1 in
    // properties.
    for (Element &element : elements) {
        if (element.properties == -2)
            element.properties = -1;
    }
    return outline;
}

// Finds the last element that starts before the position, then climbs through its parents until
// one holds the position in its content. The innermost holder is that element or one of its
// ancestors, as whatever starts last before the position lies within the holder.
int OfficeOutline::elementAt(qsizetype position) const
{
    const auto after =
        std::upper_bound(m_elements.cbegin(), m_elements.cend(), position,
                         [](qsizetype at, const Element &element) { return at <= element.start; });
    int index = int(after - m_elements.cbegin()) - 1;
    while (index >= 0) {
        const Element &element = m_elements.at(index);
        // Both ends of the content count, even when there is none between the tags; an empty
        // element has end equal to tagEnd and drops out. With an empty w:r at 5 to 11 in a w:p
        // whose content is 5 to 11, positions 5, 7 and 11 all give the w:p.
        if (element.tagEnd <= position && position <= element.closeStart && element.end > element.tagEnd)
            return index;
        index = element.parent;
    }
    return -1;
}

// Empty when the position lies in no element's content.
QList<int> OfficeOutline::chainAt(qsizetype position) const
{
    QList<int> chain;
    for (int index = elementAt(position); index >= 0; index = m_elements.at(index).parent)
        chain.prepend(index);
    return chain;
}

// Walks the raw text until offset code units of decoded text have gone by. In a&amp;b, offset 1
// lies before the entity and offset 2 lies 6 characters in, right behind it.
qsizetype OfficeOutline::rawPosition(const Piece &piece, qsizetype offset, QStringView xml) const
{
    if (piece.plain || piece.characterData)
        return piece.rawStart + offset;
    qsizetype raw = piece.rawStart;
    for (qsizetype read = 0; read < offset && raw < piece.rawEnd; ++read) {
        const QChar c = xml.at(raw);
        if (c == u'&') {
            // The semicolon is there, since read makes such a piece only after its text has been
            // decoded.
            const qsizetype semicolon = xml.indexOf(u';', raw);
            // A character beyond the BMP reads as two code units.
            if (xml.mid(raw + 1, 1) == u"#") {
                bool ok = false;
                const QStringView entity = xml.mid(raw + 1, semicolon - raw - 1);
                const uint code =
                    entity.startsWith(u"#x") ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
                // Counts the second code unit, so an offset between the two halves also lands
                // behind the entity.
                if (ok && code > 0xFFFF)
                    ++read;
            }
            raw = semicolon + 1;
        } else if (c == u'\r' && raw + 1 < piece.rawEnd && xml.at(raw + 1) == u'\n') {
            raw += 2;
        } else {
            ++raw;
        }
    }
    return raw;
}

// Gives a half-open pair of indices, equal when no paragraph starts in the range. Only starts are
// compared, so a paragraph that begins before from but reaches into the range is left out.
std::pair<qsizetype, qsizetype> OfficeOutline::paragraphsIn(qsizetype from, qsizetype to) const
{
    const auto startOf = [this](const Paragraph &paragraph) {
        return m_elements.at(paragraph.element).start;
    };
    const auto first =
        std::lower_bound(m_paragraphs.cbegin(), m_paragraphs.cend(), from,
                         [&](const Paragraph &paragraph, qsizetype at) { return startOf(paragraph) < at; });
    const auto last =
        std::lower_bound(first, m_paragraphs.cend(), to,
                         [&](const Paragraph &paragraph, qsizetype at) { return startOf(paragraph) < at; });
    return {first - m_paragraphs.cbegin(), last - m_paragraphs.cbegin()};
}
