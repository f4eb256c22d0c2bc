#include "core/checker/OfficeParagraphs.h"

#include <QByteArray>

#include <deque>
#include <string_view>
#include <vector>

namespace {

bool isParagraphName(std::string_view name)
{
    return name == "w:p" || name == "a:p";
}

bool isText(std::string_view name)
{
    return name == "w:t" || name == "a:t";
}

} // namespace

QString elementText(pugi::xml_node element)
{
    const pugi::xml_node first = element.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata)
        return QString::fromUtf8(first.value());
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

bool loadOfficePart(pugi::xml_document &part, const QByteArray &bytes)
{
    return bool(part.load_buffer(bytes.constData(), size_t(bytes.size()),
                                 pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8));
}

bool loadOfficePartInPlace(pugi::xml_document &part, QByteArray &bytes)
{
    return bool(part.load_buffer_inplace(bytes.data(), size_t(bytes.size()),
                                         pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8));
}

void forEachOfficeParagraph(const pugi::xml_document &part,
                            const std::function<void(const OfficeParagraph &)> &visit)
{
    // Paragraphs read but not yet handed on, in document order: a paragraph is handed on once it
    // and every one before it are closed, so that only paragraphs that hold others wait here.
    struct Pending {
        OfficeParagraph paragraph;
        bool closed = false;
    };
    std::deque<Pending> pending;
    int firstPending = 1; // the number of pending.front()
    int count = 0;
    // The paragraphs that hold the node being read, innermost last (their numbers): kept as the
    // walk goes down and up, so that finding a text element's paragraph costs nothing however
    // deep it lies.
    std::vector<int> open;
    const auto isParagraph = [](pugi::xml_node node) {
        return node.type() == pugi::node_element && isParagraphName(node.name());
    };
    const auto close = [&] {
        pending[size_t(open.back() - firstPending)].closed = true;
        open.pop_back();
        while (!pending.empty() && pending.front().closed) {
            visit(pending.front().paragraph);
            pending.pop_front();
            ++firstPending;
        }
    };
    for (pugi::xml_node node = part.first_child(); node;) {
        const std::string_view name = node.name();
        const bool element = node.type() == pugi::node_element;
        if (element && isParagraphName(name)) {
            open.push_back(++count);
            Pending added;
            added.paragraph.node = node;
            added.paragraph.number = count;
            pending.push_back(std::move(added));
        } else if (element && isText(name) && !open.empty()) {
            OfficeParagraph &paragraph = pending[size_t(open.back() - firstPending)].paragraph;
            const QString text = elementText(node);
            paragraph.pieces.append({node, paragraph.text.size(), text.size()});
            paragraph.text += text;
        }
        // On in document order, not into the fallback copy of alternate content nor a text
        // element's character data; every paragraph left behind is closed.
        const bool skipChildren = element && (name == "mc:Fallback" || isText(name));
        if (!skipChildren && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            if (isParagraph(node))
                close();
            node = node.parent();
        }
        if (node) {
            if (isParagraph(node))
                close();
            node = node.next_sibling();
        }
    }
}
