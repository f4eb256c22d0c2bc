#include "core/checker/SplitReferenceRepair.h"

#include "core/base/PelkoError.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"
#include "core/checker/OfficeParagraphs.h"
#include "core/checker/OfficeTemplateParts.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The character data of an element's text as the part writes it, in bytes of the part.
struct RawText {
    qsizetype start = 0;
    qsizetype end = 0; // the "<" of the end tag
};

// One change to a part's bytes: `length` bytes at `offset` replaced by `bytes`.
struct Edit {
    qsizetype offset = 0;
    qsizetype length = 0;
    QByteArray bytes;
};

// Element text as an XML reader gives it: entities read, line ends made LF. Nothing for an
// entity that is not well-formed.
std::optional<QString> DecodeXmlText(QByteArrayView raw)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\r') {
            decoded += '\n';
            if (i + 1 < raw.size() && raw.at(i + 1) == '\n')
                ++i;
        } else if (c == '&') {
            const qsizetype semicolon = raw.indexOf(';', i);
            if (semicolon < 0)
                return std::nullopt;
            const QByteArrayView entity = raw.sliced(i + 1, semicolon - i - 1);
            i = semicolon;
            if (entity == "lt")
                decoded += '<';
            else if (entity == "gt")
                decoded += '>';
            else if (entity == "amp")
                decoded += '&';
            else if (entity == "quot")
                decoded += '"';
            else if (entity == "apos")
                decoded += '\'';
            else if (entity.startsWith('#')) {
                bool ok = false;
                const char32_t code = entity.startsWith("#x") ? entity.sliced(2).toUInt(&ok, 16)
                                                              : entity.sliced(1).toUInt(&ok, 10);
                if (!ok)
                    return std::nullopt;
                decoded += QString::fromUcs4(&code, 1).toUtf8();
            } else {
                return std::nullopt;
            }
        } else {
            decoded += c;
        }
    }
    return QString::fromUtf8(decoded);
}

// Where the text of a w:t or a:t lies in the part's bytes, when it is plain character data
// that reads back as the element's text.
std::optional<RawText> RawTextOf(pugi::xml_node element, const QByteArray &bytes)
{
    const pugi::xml_node data = element.first_child();
    if (!data || data.next_sibling() || data.type() != pugi::node_pcdata)
        return std::nullopt;
    const ptrdiff_t start = data.offset_debug();
    if (start < 0 || start >= bytes.size())
        return std::nullopt;
    const qsizetype end = bytes.indexOf('<', start);
    if (end < 0)
        return std::nullopt;
    const RawText raw{start, end};
    const QByteArrayView written = QByteArrayView(bytes).sliced(start, end - start);
    // Most text is written as it reads: compared byte for byte, without decoding.
    if (!written.contains('&') && !written.contains('\r'))
        return written == QByteArrayView(data.value()) ? std::optional(raw) : std::nullopt;
    if (DecodeXmlText(written) != ElementText(element))
        return std::nullopt;
    return raw;
}

// The edits that move a split reference's text from the later runs to the first.
std::optional<QList<Edit>> JoinEdits(const OfficeParagraph &paragraph, const WrittenReference &reference,
                                     const QList<TextPiece> &pieces, const QByteArray &bytes, bool word)
{
    QList<RawText> raws;
    for (const TextPiece &piece : pieces) {
        const std::optional<RawText> raw = RawTextOf(piece.element, bytes);
        if (!raw)
            return std::nullopt;
        raws.append(*raw);
    }
    // The last run gives up its text up to the reference's "]", which is the first "]" in it.
    const TextPiece &last = pieces.last();
    const RawText &lastRaw = raws.last();
    const qsizetype close = bytes.indexOf(']', lastRaw.start);
    if (close < 0 || close >= lastRaw.end)
        return std::nullopt;
    const QString movedFromLast = paragraph.text.mid(last.start, reference.stop - last.start);
    if (DecodeXmlText(QByteArrayView(bytes).sliced(lastRaw.start, close + 1 - lastRaw.start)) !=
        movedFromLast)
        return std::nullopt;

    QList<Edit> edits;
    QByteArray moved;
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        moved += bytes.mid(raws.at(i).start, raws.at(i).end - raws.at(i).start);
        edits.append({raws.at(i).start, raws.at(i).end - raws.at(i).start, QByteArray()});
    }
    moved += bytes.mid(lastRaw.start, close + 1 - lastRaw.start);
    edits.append({lastRaw.start, close + 1 - lastRaw.start, QByteArray()});
    edits.append({raws.first().end, 0, moved});

    // Word drops blanks at the ends of a text element unless told to keep them.
    const QString rest = paragraph.text.mid(reference.stop, last.start + last.length - reference.stop);
    if (word && !rest.isEmpty() && rest.at(0).unicode() <= 32 && !last.element.attribute("xml:space")) {
        const ptrdiff_t nameAt = last.element.offset_debug();
        const qsizetype nameLength = qsizetype(std::strlen(last.element.name()));
        if (nameAt < 0 || bytes.mid(nameAt, nameLength) != last.element.name())
            return std::nullopt;
        edits.append({nameAt + nameLength, 0, QByteArrayLiteral(" xml:space=\"preserve\"")});
    }
    return edits;
}

// The bytes with every edit made, built in one pass. Of two edits at one offset, the one given
// later comes first, as if each were made in turn on the bytes the one before left. Nothing when
// edits overlap.
std::optional<QByteArray> Applied(const QByteArray &bytes, QList<Edit> edits)
{
    std::reverse(edits.begin(), edits.end());
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &left, const Edit &right) { return left.offset < right.offset; });
    qsizetype size = bytes.size();
    for (const Edit &edit : edits)
        size += edit.bytes.size() - edit.length;
    QByteArray result;
    result.reserve(size);
    qsizetype copied = 0;
    for (const Edit &edit : edits) {
        if (edit.offset < copied || edit.offset + edit.length > bytes.size())
            return std::nullopt;
        result.append(QByteArrayView(bytes).sliced(copied, edit.offset - copied));
        result.append(edit.bytes);
        copied = edit.offset + edit.length;
    }
    result.append(QByteArrayView(bytes).sliced(copied));
    return result;
}

// Joins the split references of one part; the part's new bytes, or nothing when none was joined.
std::optional<QByteArray> RepairPart(const QString &part, QByteArray bytes, bool word,
                                     const ReferenceNames &names, TemplateRepair &repair)
{
    QList<Edit> edits;
    {
        pugi::xml_document document;
        if (!LoadOfficePart(document, bytes))
            return std::nullopt;
        ForEachOfficeParagraph(document, [&](const OfficeParagraph &paragraph) {
            for (const WrittenReference &reference : names.find(paragraph.text)) {
                if (!reference.closed)
                    continue;
                const QList<TextPiece> pieces = paragraph.piecesIn(reference.start, reference.stop);
                if (pieces.size() < 2)
                    continue;
                const QString text = paragraph.text.mid(reference.start, reference.stop - reference.start);
                const QString excerpt = ExcerptAround(paragraph.text, reference.start, reference.stop);
                if (const std::optional<QList<Edit>> join =
                        JoinEdits(paragraph, reference, pieces, bytes, word)) {
                    edits += *join;
                    repair.joined.append({part, paragraph.number, text, int(pieces.size()), excerpt});
                } else {
                    repair.notJoined.append(
                        {FindingKind::SplitReference, part, paragraph.number, text, excerpt,
                         QStringLiteral("\"%1\" is split over %2 runs written in a form the repair does not "
                                        "take apart; retype it in one go.")
                             .arg(text)
                             .arg(pieces.size())});
                }
            }
        });
    }
    if (edits.isEmpty())
        return std::nullopt;
    std::optional<QByteArray> repaired = Applied(bytes, std::move(edits));
    bytes = QByteArray();
    // The repair only moves character data; a part that no longer reads would be a fault here.
    pugi::xml_document check;
    if (!repaired || !LoadOfficePart(check, *repaired))
        throw PelkoError(QStringLiteral("Joining the references of \"%1\" went wrong.").arg(part));
    return repaired;
}

} // namespace

TemplateRepair RepairSplitReferences(const QString &templatePath, const QString &outputPath,
                                     const ReferenceNames &names)
{
    const std::optional<TOutputKind> kind = TemplateKindOf(templatePath);
    if (kind != okDOCX && kind != okPPTX)
        throw BuildError::templateProcessing(PelkoError(
            QStringLiteral("Only .docx and .pptx templates have runs to join: \"%1\".").arg(templatePath)));
    TemplateRepair repair;
    std::optional<OfficeTemplateParts> package;
    try {
        package.emplace(templatePath, *kind);
        for (const QString &part : package->filledParts()) {
            if (const std::optional<QByteArray> repaired =
                    RepairPart(part, package->read(part), *kind == okDOCX, names, repair))
                package->write(part, *repaired);
        }
    } catch (const PelkoError &error) {
        throw BuildError::templateProcessing(error);
    }
    try {
        package->packInto(outputPath);
    } catch (const PelkoError &error) {
        throw BuildError::cannotSave(error);
    }
    return repair;
}
