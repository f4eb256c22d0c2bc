#include "core/builders/OfficeBuild.h"

#include "core/base/FreshMemory.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/Deflate.h"
#include "core/builders/PackageCopy.h"
#include "core/engine/SubstitutionBudget.h"

#include <QDateTime>
#include <QStringDecoder>

#include <utility>

namespace {

// The zip format's form of now. Converting the clock to local time takes a lock for the whole
// process (see LocalToday.h): each thread converts once a second.
ZipTime zipTimeNow()
{
    thread_local qint64 second = -1;
    thread_local ZipTime time;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        time = ZipTime::fromSecsSinceEpoch(now);
        second = now;
    }
    return time;
}

// What decodeText(bytes, TextEncoding::Utf8) gives, a piece at a time, each piece's bytes given
// back to the system once decoded (releaseBlockPages): a part of many megabytes is then never held
// whole as bytes beside its text. Nothing when the bytes are not UTF-8, which decodeText reads as
// Windows-1252 instead: the caller reads them again for that.
std::optional<QString> decodeUtf8Releasing(QByteArray bytes)
{
    constexpr qsizetype pieceLength = qsizetype(1) << 20;
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    const bool release = bytes.isDetached();
    // The text's pages are made ready a piece ahead of the decoding, as the bytes' pages go:
    // at no moment are both held whole.
    QString text(body.size() + 1, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype from = 0; from < body.size();) {
        // Pieces end before a byte that starts a character, so that each decodes on its own as
        // the whole would: a piece holds no sequence cut short unless the bytes hold one anyway.
        qsizetype to = std::min(body.size(), from + pieceLength);
        for (int back = 0; back < 3 && to < body.size() && (uchar(body.at(to)) & 0xC0) == 0x80; ++back)
            ++to;
        const QByteArrayView piece = body.sliced(from, to - from);
        prepareBlockForWriting(out, piece.size() * qsizetype(sizeof(QChar)), BlockGrowth::MayGrow);
        // A mark at a piece's start is the text's own character, as anywhere but at its very start.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        out = decoder.appendToBuffer(out, piece);
        if (decoder.hasError())
            return std::nullopt;
        if (release)
            releaseBlockPages(piece.data(), piece.size());
        from = to;
    }
    text.truncate(out - text.constData());
    return text;
}

// The template's bytes. Throws BuildError.
QByteArray readTemplate(const QString &templatePath)
{
    try {
        return readRegularFile(templatePath);
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
}

} // namespace

bool isOfficePartToFill(const QString &entryName, const QString &partPattern)
{
    const qsizetype slash = partPattern.lastIndexOf(u'/');
    const QStringView folder = QStringView(partPattern).left(slash + 1);
    const QStringView namePattern = QStringView(partPattern).mid(slash + 1);
    if (!entryName.startsWith(folder))
        return false;
    const QStringView name = QStringView(entryName).mid(folder.size());
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    if (namePattern.startsWith(u'*'))
        return name.endsWith(namePattern.mid(1));
    return name == namePattern;
}

bool isOfficePartToFill(const QString &entryName, OutputKind kind, EditionFormat format)
{
    if (isOfficePartToFill(entryName, kind == okPPTX ? OfficeBuild::PptxParts : OfficeBuild::DocxParts))
        return true;
    if (format != EditionFormat::logic)
        return false;
    if (kind == okPPTX)
        return isOfficePartToFill(entryName, QStringLiteral("ppt/notesSlides/*.xml"));
    if (!isOfficePartToFill(entryName, QStringLiteral("word/*.xml")))
        return false;
    const QStringView name = QStringView(entryName).mid(5);
    return name.startsWith(u"header") || name.startsWith(u"footer") || name == u"footnotes.xml" ||
           name == u"endnotes.xml";
}

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, OutputKind kind,
                         const TemplateFiller &filler, const std::optional<QByteArray> &templateBytes)
    : PreparedDocument(templatePath)
{
    build(
        templateBytes ? *templateBytes : readTemplate(templatePath),
        [&partPattern](const QString &name) { return isOfficePartToFill(name, partPattern); }, kind, false,
        filler);
}

OfficeBuild::OfficeBuild(QByteArray templateBytes, const QString &partPattern, OutputKind kind,
                         const TemplateFiller &filler)
    : PreparedDocument(QString())
{
    build(
        std::move(templateBytes),
        [&partPattern](const QString &name) { return isOfficePartToFill(name, partPattern); }, kind, false,
        filler);
}

OfficeBuild::OfficeBuild(const QString &templatePath, OutputKind kind, EditionFormat format,
                         const TemplateFiller &filler, const std::optional<QByteArray> &templateBytes)
    : PreparedDocument(templatePath)
{
    build(
        templateBytes ? *templateBytes : readTemplate(templatePath),
        [kind, format](const QString &name) { return isOfficePartToFill(name, kind, format); }, kind,
        format == EditionFormat::logic, filler);
}

void OfficeBuild::build(QByteArray templateBytes, const std::function<bool(const QString &)> &toFill,
                        OutputKind kind, bool namePartInFailure, const TemplateFiller &filler)
{
    try {
        m_template.emplace(std::move(templateBytes));
        const QList<PackageEntry> &entries = m_template->entries();
        const ZipTime now = zipTimeNow();
        // All the parts of the document draw on one budget.
        const SubstitutionBudget::Scope budget;
        const QList<qsizetype> written = entriesToWriteAgain(*m_template);
        m_entries.resize(written.size());
        quint64 bytesToFill = 0;
        for (const qsizetype index : written) {
            if (toFill(entries.at(index).name))
                bytesToFill += entries.at(index).size;
        }
        // The parts are filled one after the other (answer-list picks follow their order). Where
        // they hold enough to pay for a helper's start and memory, filled parts are compressed on
        // the helpers while the next ones are filled, handed over in groups of about largestGroup:
        // one part at a time, a helper spends about as long being woken as compressing a slide.
        // A large part is compressed in chunks on all of them.
        constexpr qsizetype largestGroup = qsizetype(256) << 10;
        const bool compressBeside = bytesToFill > quint64(DeflateChunkLength);
        struct Waiting {
            DeflatedEntry *compressed;
            QString text;
        };
        QList<Waiting> group;
        qsizetype groupLength = 0;
        const auto compressGroup = [](QList<Waiting> &parts) {
            for (Waiting &part : parts)
                *part.compressed = deflateEncodedText(std::exchange(part.text, QString()));
        };
        CompressionThreads::Queue compressing;
        for (qsizetype at = 0; at < written.size(); ++at) {
            const PackageEntry &entry = entries.at(written.at(at));
            OutputEntry &output = m_entries[at];
            output.name = entry.name;
            if (!toFill(entry.name)) {
                output.data = unchangedEntry(*m_template, entry);
                output.modified = modifiedTimeOf(entry, now);
                continue;
            }
            QString text;
            if (entry.size > quint64(DeflateChunkLength)) {
                if (std::optional<QString> decoded =
                        decodeUtf8Releasing(m_template->read(entry, MostPartBytes)))
                    text = std::move(*decoded);
            }
            if (text.isNull())
                text = decodeText(m_template->read(entry, MostPartBytes), TextEncoding::Utf8);
            if (text.isEmpty())
                throw PelkoError(QStringLiteral("The part \"%1\" is empty.").arg(entry.name));
            if (namePartInFailure) {
                try {
                    filler(text, kind);
                } catch (const PelkoError &error) {
                    throw PelkoError(entry.name + QStringLiteral(": ") + error.message());
                }
            } else {
                filler(text, kind);
            }
            output.modified = now;
            m_filledParts.append(entry.name);
            if (!compressBeside || text.size() > DeflateChunkLength) {
                output.data = deflateEncodedText(std::exchange(text, QString()));
                continue;
            }
            groupLength += text.size();
            group.append({&output.data, std::exchange(text, QString())});
            if (groupLength >= largestGroup) {
                compressing.add(
                    [parts = std::exchange(group, {}), compressGroup]() mutable { compressGroup(parts); });
                groupLength = 0;
            }
        }
        // The last group here: nothing is left to do beside it.
        compressGroup(group);
        compressing.wait();
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
}

QByteArray OfficeBuild::documentBytes() const
{
    PackageWriter writer;
    for (const OutputEntry &entry : m_entries)
        writer.add(entry.name, entry.data, entry.modified);
    return writer.finish();
}
