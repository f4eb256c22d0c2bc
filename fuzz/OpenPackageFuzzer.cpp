// Opening a package from any bytes, as a Word or a PowerPoint template: refused cleanly or
// built, and what is built is a package that reads back with the same entries, the filled parts
// holding what the filling made of them. The filled texts and the input's bytes are compressed
// once more in chunks of a few bytes, as large parts are, on a helper thread: each joined stream
// inflates to exactly what the text or the bytes hold.
//
// Input: choice (bit 0: PowerPoint, the other bits: the chunks' length), then the package's
// bytes.

#include "FuzzInput.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/Deflate.h"
#include "core/builders/OfficeBuild.h"
#include "core/builders/PackageReader.h"

#include <QHash>

namespace {

// Whether `entry` inflates to `bytes`, checksum and size included.
bool HoldsExactly(const DeflatedEntry &entry, const QByteArray &bytes)
{
    QByteArray back(bytes.size(), Qt::Uninitialized);
    return inflateInto(entry.data(), back) == InflateOutcome::Complete && back == bytes &&
           entry.crc == crc32Of(bytes) && entry.size == quint64(bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool helped = (CompressionThreads::setHelpers(1), true);
    Q_UNUSED(helped);
    const qsizetype chunkLength = 1 + (data[0] >> 1);
    const bool slides = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (!HoldsExactly(deflate(bytes, chunkLength), bytes))
        FuzzFailure("bytes compressed in chunks do not inflate to themselves");
    QHash<QString, QString> filled;
    std::optional<OfficeBuild> document;
    try {
        document.emplace(bytes, slides ? OfficeBuild::PptxParts : OfficeBuild::DocxParts,
                         slides ? okPPTX : okDOCX, [&](QString &text, OutputKind) {
                             text.replace(QStringLiteral("[name]"), QStringLiteral("Ann"));
                             filled.insert(QString::number(filled.size()), text);
                         });
    } catch (const BuildError &) {
        return 0;
    }
    // The entries as a build writes them: folders dropped, a name given twice written once.
    const PackageReader in(bytes);
    QStringList expected;
    for (const PackageEntry &entry : in.entries()) {
        if (!entry.isFolder()) {
            expected.removeAll(entry.name);
            expected.append(entry.name);
        }
    }
    QStringList names;
    try {
        const PackageReader out(document->documentBytes());
        int part = 0;
        for (const PackageEntry &entry : out.entries()) {
            names.append(entry.name);
            if (!document->filledParts().contains(entry.name))
                continue;
            const QByteArray content = out.read(entry, OfficeBuild::MostPartBytes);
            if (content != encodeText(filled.value(QString::number(part++)), TextEncoding::Utf8))
                FuzzFailure("a filled part did not come out as filled:", entry.name);
        }
    } catch (const std::exception &failure) {
        FuzzFailure("the built package cannot be read back:", QString::fromLocal8Bit(failure.what()));
    }
    for (const QString &text : std::as_const(filled)) {
        const QByteArray encoded = encodeText(text, TextEncoding::Utf8);
        if (!HoldsExactly(deflateEncodedText(text, chunkLength), encoded))
            FuzzFailure("a text compressed in chunks does not inflate to its encoding");
        // Handed over as the only holder of its characters, encoded in their memory.
        if (!HoldsExactly(deflateEncodedText(QString(text.constData(), text.size()), chunkLength), encoded))
            FuzzFailure("a text handed over and compressed in chunks does not inflate to its encoding");
    }
    // In the template's order, each name where it last stands.
    if (names != expected)
        FuzzFailure("the built package does not hold the template's entries");
    return 0;
}
