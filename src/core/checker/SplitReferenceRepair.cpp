#include "core/checker/SplitReferenceRepair.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"
#include "core/checker/OfficeParagraphs.h"
#include "core/checker/OfficeTemplateParts.h"
#include "core/checker/SharedTexts.h"
#include "core/logic/OfficeBlocks.h"

#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <utility>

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
std::optional<QString> decodeXmlText(QByteArrayView raw)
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

// Whether character data as the part writes it reads as `text`. Most text is written as it
// reads: compared as it stands, without decoding.
bool readsAs(QByteArrayView written, QStringView text)
{
    if (!written.contains('&') && !written.contains('\r'))
        return QAnyStringView::equal(QUtf8StringView(written), text);
    const std::optional<QString> decoded = decodeXmlText(written);
    return decoded && *decoded == text;
}

// What the repair needs of a text element once the parsed part is gone.
struct PieceFacts {
    qsizetype start = 0; // in the paragraph's text
    qsizetype length = 0;
    qsizetype textAt = -1;   // its character data in the part's bytes, when that is all it holds
    qsizetype nameAt = -1;   // its name in its start tag
    QByteArrayView name;     // "w:t" or "a:t", in static memory
    bool keepsSpace = false; // it has xml:space
};

// A reference split over several runs, as the paragraph read it. The paragraph's text is
// shared with the reading, not copied; what is shown of the reference is made from it when the
// parsed part is gone.
struct SplitReference {
    int paragraph = 0;
    QString text;        // the paragraph's
    qsizetype start = 0; // the reference in the text
    qsizetype stop = 0;
    qsizetype firstPiece = 0; // in SplitReferences::pieces
    qsizetype pieceCount = 0;

    QStringView textOf(const PieceFacts &piece) const
    {
        return QStringView(text).sliced(piece.start, piece.length);
    }
    QString reference() const { return text.mid(start, stop - start); }
    QString excerpt() const { return excerptAround(text, start, stop); }
};

// The pieces of all references lie in one list, not in a list each: hundreds of thousands of
// small lists were a good part of a large repair's memory.
struct SplitReferences {
    QList<SplitReference> references;
    QList<PieceFacts> pieces;

    std::span<const PieceFacts> piecesOf(const SplitReference &split) const
    {
        return {pieces.constData() + split.firstPiece, std::size_t(split.pieceCount)};
    }
};

} // namespace

// Moved in memory as they are when their lists grow: there can be hundreds of thousands.
Q_DECLARE_TYPEINFO(Edit, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(PieceFacts, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SplitReference, Q_RELOCATABLE_TYPE);

namespace {

PieceFacts factsOf(const TextPiece &piece)
{
    PieceFacts facts;
    facts.start = piece.start;
    facts.length = piece.length;
    const pugi::xml_node data = piece.element.first_child();
    if (data && !data.next_sibling() && data.type() == pugi::node_pcdata)
        facts.textAt = data.offset_debug();
    facts.nameAt = piece.element.offset_debug();
    facts.name =
        std::string_view(piece.element.name()) == "w:t" ? QByteArrayView("w:t") : QByteArrayView("a:t");
    facts.keepsSpace = bool(piece.element.attribute("xml:space"));
    return facts;
}

// Where the text of a w:t or a:t lies in the part's bytes, when it is plain character data
// that reads back as the element's text.
std::optional<RawText> rawTextOf(const PieceFacts &piece, QStringView text, const QByteArray &bytes)
{
    const qsizetype start = piece.textAt;
    if (start < 0 || start >= bytes.size())
        return std::nullopt;
    const qsizetype end = bytes.indexOf('<', start);
    if (end < 0)
        return std::nullopt;
    if (!readsAs(QByteArrayView(bytes).sliced(start, end - start), text))
        return std::nullopt;
    return RawText{start, end};
}

// Appends to `edits` the edits that move a split reference's text from the later runs to the
// first, in the order of their offsets; false, with `edits` as it was, when the runs are written
// in a form the repair does not take apart.
bool appendJoinEdits(const SplitReference &split, std::span<const PieceFacts> pieces, const QByteArray &bytes,
                     bool word, QList<Edit> &edits)
{
    QVarLengthArray<RawText, 4> raws;
    for (const PieceFacts &piece : pieces) {
        const std::optional<RawText> raw = rawTextOf(piece, split.textOf(piece), bytes);
        if (!raw)
            return false;
        raws.append(*raw);
    }
    // The last run gives up its text up to the reference's "]", which is the first "]" in it.
    const PieceFacts &last = pieces.back();
    const RawText &lastRaw = raws.last();
    const qsizetype close = bytes.indexOf(']', lastRaw.start);
    if (close < 0 || close >= lastRaw.end)
        return false;
    const QStringView text(split.text);
    const QByteArrayView movedFromLast =
        QByteArrayView(bytes).sliced(lastRaw.start, close + 1 - lastRaw.start);
    if (!readsAs(movedFromLast, text.sliced(last.start, split.stop - last.start)))
        return false;
    // Word drops blanks at the ends of a text element unless told to keep them.
    const QStringView rest = text.sliced(split.stop, last.start + last.length - split.stop);
    const bool keepSpace = word && !rest.isEmpty() && rest.at(0).unicode() <= 32 && !last.keepsSpace;
    if (keepSpace && (last.nameAt < 0 || last.nameAt + last.name.size() > bytes.size() ||
                      QByteArrayView(bytes).sliced(last.nameAt, last.name.size()) != last.name))
        return false;

    QByteArray moved;
    for (qsizetype i = 1; i + 1 < qsizetype(pieces.size()); ++i)
        moved += QByteArrayView(bytes).sliced(raws.at(i).start, raws.at(i).end - raws.at(i).start);
    moved += movedFromLast;
    edits.append({raws.first().end, 0, std::move(moved)});
    for (qsizetype i = 1; i + 1 < qsizetype(pieces.size()); ++i)
        edits.append({raws.at(i).start, raws.at(i).end - raws.at(i).start, QByteArray()});
    if (keepSpace)
        edits.append({last.nameAt + last.name.size(), 0, QByteArrayLiteral(" xml:space=\"preserve\"")});
    edits.append({lastRaw.start, close + 1 - lastRaw.start, QByteArray()});
    return true;
}

// The bytes with every edit made, built in one pass. Of two edits at one offset, the one given
// later comes first, as if each were made in turn on the bytes the one before left. Nothing when
// edits overlap.
std::optional<QByteArray> applied(const QByteArray &bytes, const QList<Edit> &given)
{
    // The joins give their edits in order: sorted only when they are not.
    QList<Edit> edits = given;
    if (std::adjacent_find(edits.cbegin(), edits.cend(), [](const Edit &left, const Edit &right) {
            return left.offset >= right.offset;
        }) != edits.cend()) {
        std::reverse(edits.begin(), edits.end());
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit &left, const Edit &right) { return left.offset < right.offset; });
    }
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

// The split references of a part, in document order. The part is parsed where it lies, so that
// only it and its parsed form are held, and what the joins need is kept apart from both.
std::optional<SplitReferences> findSplitReferences(QByteArray bytes, const ReferenceNames &names)
{
    pugi::xml_document document;
    if (!loadOfficePartInPlace(document, bytes))
        return std::nullopt;
    SplitReferences found;
    SharedTexts paragraphs;
    forEachOfficeParagraph(document, [&](const OfficeParagraph &paragraph) {
        for (const WrittenReference &reference : names.find(paragraph.text)) {
            if (!reference.closed)
                continue;
            const QList<TextPiece> pieces = paragraph.piecesIn(reference.start, reference.stop);
            if (pieces.size() < 2)
                continue;
            SplitReference split;
            split.paragraph = paragraph.number;
            split.text = paragraph.text;
            paragraphs.share(split.text);
            split.start = reference.start;
            split.stop = reference.stop;
            split.firstPiece = found.pieces.size();
            split.pieceCount = pieces.size();
            for (const TextPiece &piece : pieces)
                found.pieces.append(factsOf(piece));
            found.references.append(std::move(split));
        }
    });
    return found;
}

// Joins the split references of one part; the part's new bytes, or nothing when none was joined.
// The part is read afresh for each step rather than kept: a part of hundreds of megabytes then
// costs at most itself and one parsed form of it at any moment.
std::optional<QByteArray> repairPart(const QString &part, const std::function<QByteArray()> &read, bool word,
                                     const ReferenceNames &names, TemplateRepair &repair)
{
    const std::optional<SplitReferences> splits = findSplitReferences(read(), names);
    if (!splits || splits->references.isEmpty())
        return std::nullopt;
    QList<Edit> edits;
    edits.reserve(splits->references.size() * 2); // two at least for each
    repair.joined.reserve(repair.joined.size() + splits->references.size());
    SharedTexts texts;
    {
        const QByteArray bytes = read();
        for (const SplitReference &split : splits->references) {
            QString reference = split.reference();
            QString excerpt = split.excerpt();
            texts.share(reference);
            texts.share(excerpt);
            if (appendJoinEdits(split, splits->piecesOf(split), bytes, word, edits)) {
                repair.joined.append({part, split.paragraph, reference, int(split.pieceCount), excerpt});
            } else {
                repair.notJoined.append(
                    {FindingKind::SplitReference, part, split.paragraph, reference, excerpt,
                     QStringLiteral("\"%1\" is split over %2 runs written in a form the repair does not "
                                    "take apart; retype it in one go.")
                         .arg(reference)
                         .arg(split.pieceCount)});
            }
        }
    }
    if (edits.isEmpty())
        return std::nullopt;
    // No second parse of the result: each edit only moves character data that was found to read
    // as the text it stands for, from element to element, or adds xml:space where there is none,
    // so the part reads as well as it did. Overlapping edits are refused below.
    std::optional<QByteArray> repaired = applied(read(), edits);
    if (!repaired)
        throw PelkoError(QStringLiteral("Joining the references of \"%1\" went wrong.").arg(part));
    return repaired;
}

// Block tags split over runs, joined the way builds join them.
void joinSplitTags(const QString &part, OfficeTemplateParts &package, bool word, TemplateRepair &repair)
{
    const QByteArray bytes = package.read(part);
    if (!bytes.contains("[") || !bytes.contains("#"))
        return;
    QString xml = decodeText(bytes, TextEncoding::Utf8);
    QList<JoinedSplit> joined;
    if (joinSplitReferences(xml, word, {}, &joined) == 0)
        return;
    for (const JoinedSplit &split : joined)
        repair.joined.append({part, split.paragraph,
                              split.paragraphText.mid(split.start, split.stop - split.start), split.pieces,
                              excerptAround(split.paragraphText, split.start, split.stop)});
    package.write(part, encodeText(xml, TextEncoding::Utf8));
}

} // namespace

TemplateRepair repairSplitReferences(const QString &templatePath, const QString &outputPath,
                                     const ReferenceNames &names, EditionFormat format)
{
    const std::optional<OutputKind> kind = templateKindOf(templatePath);
    if (kind != okDOCX && kind != okPPTX)
        throw BuildError::templateProcessing(PelkoError(
            QStringLiteral("Only .docx and .pptx templates have runs to join: \"%1\".").arg(templatePath)));
    TemplateRepair repair;
    std::optional<OfficeTemplateParts> package;
    try {
        package.emplace(templatePath, *kind, format);
        for (const QString &part : package->filledParts()) {
            if (const std::optional<QByteArray> repaired = repairPart(
                    part, [&] { return package->read(part); }, *kind == okDOCX, names, repair))
                package->write(part, *repaired);
            if (format == EditionFormat::Logic)
                joinSplitTags(part, *package, *kind == okDOCX, repair);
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
