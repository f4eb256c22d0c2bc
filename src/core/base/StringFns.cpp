#include "core/base/StringFns.h"

#include "core/base/PelkoError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);

QByteArray bomOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return kUtf16LEBom;
    case TextEncoding::Utf16BE:
        return kUtf16BEBom;
    case TextEncoding::Detect:
    case TextEncoding::Utf8:
        break;
    }
    return kUtf8Bom;
}

QStringConverter::Encoding converterOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Detect:
    case TextEncoding::Utf8:
        break;
    }
    return QStringConverter::Utf8;
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    // 0x80..0x9F; the rest of the code page equals Latin-1.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QString DecodeText(const QByteArray &bytes, TextEncoding encoding)
{
    QByteArrayView body(bytes);
    if (encoding == TextEncoding::Detect) {
        if (body.startsWith(kUtf8Bom)) {
            encoding = TextEncoding::Utf8;
        } else if (body.startsWith(kUtf16LEBom)) {
            encoding = TextEncoding::Utf16LE;
        } else if (body.startsWith(kUtf16BEBom)) {
            encoding = TextEncoding::Utf16BE;
        } else {
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            QString text = decoder.decode(body);
            return decoder.hasError() ? DecodeWindows1252(body) : text;
        }
        body = body.sliced(bomOf(encoding).size());
    } else if (body.startsWith(bomOf(encoding))) {
        body = body.sliced(bomOf(encoding).size());
    }
    QStringDecoder decoder(converterOf(encoding), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return DecodeWindows1252(body);
    return text;
}

QString GetFileToString(const QString &path, TextEncoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PelkoError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // Mapped rather than read into memory of our own: office parts run to megabytes, and every
    // fresh page costs a fault. Files that cannot be mapped are read.
    const qint64 size = file.size();
    if (const uchar *mapped = size > 0 ? file.map(0, size) : nullptr)
        return DecodeText(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size)),
                          encoding);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PelkoError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return DecodeText(bytes, encoding);
}

namespace {

// Every CR LF pair and lone CR made an LF (the line rule NameValueList::splitLines follows).
QString withLfLineEnds(QStringView content)
{
    QString lines;
    lines.reserve(content.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] != u'\r')
            continue;
        lines += content.sliced(start, i - start);
        lines += u'\n';
        if (i + 1 < content.size() && content[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines += content.sliced(start);
    return lines;
}

} // namespace

void EncodeTextInPieces(const QString &text, TextEncoding encoding,
                        const std::function<void(QByteArrayView)> &write)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView content = QStringView(text).left(nul < 0 ? text.size() : nul);
    // Office parts run to megabytes and mostly have no CR: those are encoded as they stand, a
    // missing final LF written behind them.
    QString mended;
    QStringView lines = content;
    if (content.contains(u'\r')) {
        mended = withLfLineEnds(content);
        lines = mended;
    }
    write(bomOf(encoding));
    // One encoder for all pieces: it carries a surrogate pair split between two of them.
    QStringEncoder encoder(converterOf(encoding));
    constexpr qsizetype PieceLength = 64 * 1024;
    QByteArray piece(encoder.requiredSpace(PieceLength), Qt::Uninitialized);
    const auto encodePiece = [&](QStringView part) {
        const char *end = encoder.appendToBuffer(piece.data(), part);
        write(QByteArrayView(piece.constData(), end - piece.constData()));
    };
    for (qsizetype from = 0; from < lines.size(); from += PieceLength)
        encodePiece(lines.mid(from, PieceLength));
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        encodePiece(u"\n");
}

QByteArray EncodeText(const QString &text, TextEncoding encoding)
{
    QByteArray bytes;
    bytes.reserve(text.size() + 4);
    EncodeTextInPieces(text, encoding, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

void WriteFileReplacing(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        throw PelkoError(QStringLiteral("Cannot write \"%1\": it is a folder.").arg(path));
    // QSaveFile writes a file beside the target and renames it over the target only once every
    // byte is on disk; an existing file keeps its permissions, and a link is followed, not
    // replaced. Without that rename (no room, no permission, folder gone) nothing changes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, reason));
    }
    if (!file.commit())
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()));
}

void SetFileFromString(const QString &path, const QString &text, TextEncoding encoding)
{
    WriteFileReplacing(path, EncodeText(text, encoding));
}
