#include "core/checker/OfficeParagraphs.h"

#include <QByteArray>
#include <QHash>

#include <string_view>

namespace {

bool IsParagraph(std::string_view name)
{
    return name == "w:p" || name == "a:p";
}

bool IsText(std::string_view name)
{
    return name == "w:t" || name == "a:t";
}

// The next node in document order after `node`, not descending into it when `skipChildren`.
pugi::xml_node NextInDocument(pugi::xml_node node, bool skipChildren)
{
    if (!skipChildren && node.first_child())
        return node.first_child();
    while (node && !node.next_sibling())
        node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

} // namespace

QString ElementText(pugi::xml_node element)
{
    QByteArray bytes;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            bytes += child.value();
    }
    return QString::fromUtf8(bytes);
}

QList<TextPiece> OfficeParagraph::piecesIn(qsizetype start, qsizetype stop) const
{
    QList<TextPiece> touched;
    for (const TextPiece &piece : pieces) {
        if (piece.length > 0 && piece.start < stop && piece.start + piece.length > start)
            touched.append(piece);
    }
    return touched;
}

bool LoadOfficePart(pugi::xml_document &part, const QByteArray &bytes)
{
    return bool(part.load_buffer(bytes.constData(), size_t(bytes.size()),
                                 pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8));
}

QList<OfficeParagraph> ReadOfficeParagraphs(const pugi::xml_document &part)
{
    QList<OfficeParagraph> paragraphs;
    QHash<const void *, qsizetype> indexOf; // paragraph node to its place in `paragraphs`
    for (pugi::xml_node node = part.first_child(); node;) {
        const std::string_view name = node.name();
        const bool element = node.type() == pugi::node_element;
        if (element && IsParagraph(name)) {
            indexOf.insert(node.internal_object(), paragraphs.size());
            OfficeParagraph paragraph;
            paragraph.node = node;
            paragraph.number = int(paragraphs.size()) + 1;
            paragraphs.append(paragraph);
        } else if (element && IsText(name)) {
            pugi::xml_node owner = node.parent();
            while (owner && !(owner.type() == pugi::node_element && IsParagraph(owner.name())))
                owner = owner.parent();
            if (owner) {
                OfficeParagraph &paragraph = paragraphs[indexOf.value(owner.internal_object())];
                const QString text = ElementText(node);
                paragraph.pieces.append({node, paragraph.text.size(), text.size()});
                paragraph.text += text;
            }
        }
        node = NextInDocument(node, element && (name == "mc:Fallback" || IsText(name)));
    }
    return paragraphs;
}
