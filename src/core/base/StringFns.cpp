#include "core/base/StringFns.h"

#include "core/base/FreshMemory.h"
#include "core/base/InterruptCleanup.h"
#include "core/base/PelkoError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// UTF-16 read a code unit at a time. Half a surrogate pair, or a last byte without its pair,
// becomes U+FFFD and its line (counted as NameValueList::splitLines counts) is noted: one bad unit
// costs one character, never the whole text.
QString decodeUtf16(QByteArrayView body, bool bigEndian, QList<int> *mendedLines)
{
    const qsizetype units = (body.size() + 1) / 2;
    QString text(units, Qt::Uninitialized);
    prepareBlockForWriting(text.data(), text.size() * qsizetype(sizeof(QChar)), BlockGrowth::MayGrow);
    const auto *bytes = reinterpret_cast<const uchar *>(body.data());
    const auto unitAt = [&](qsizetype index) -> char16_t {
        const uchar first = bytes[2 * index];
        const uchar second = bytes[2 * index + 1];
        return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    const qsizetype whole = body.size() / 2;
    QChar *out = text.data();
    int line = 1;
    char16_t previous = 0;
    const auto mend = [&] {
        *out++ = QChar::ReplacementCharacter;
        if (mendedLines && (mendedLines->isEmpty() || mendedLines->last() != line))
            mendedLines->append(line);
    };
    for (qsizetype index = 0; index < whole; ++index) {
        const char16_t unit = unitAt(index);
        if (unit == u'\r' || (unit == u'\n' && previous != u'\r'))
            ++line;
        previous = unit;
        if (!QChar::isSurrogate(unit)) {
            *out++ = QChar(unit);
        } else if (QChar::isHighSurrogate(unit) && index + 1 < whole &&
                   QChar::isLowSurrogate(unitAt(index + 1))) {
            *out++ = QChar(unit);
            *out++ = QChar(unitAt(++index));
        } else {
            mend();
        }
    }
    if (body.size() % 2 != 0)
        mend();
    text.truncate(out - text.constData());
    return text;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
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

namespace {

// What QStringDecoder::decode does, in a block made ready for writing (see FreshMemory.h).
QString decodeWhole(QStringDecoder &decoder, QByteArrayView body)
{
    QString text(qsizetype(decoder.requiredSpace(body.size())), Qt::Uninitialized);
    prepareBlockForWriting(text.data(), text.size() * qsizetype(sizeof(QChar)), BlockGrowth::MayGrow);
    const QChar *end = decoder.appendToBuffer(text.data(), body);
    text.truncate(end - text.constData());
    return text;
}

} // namespace

QString decodeText(const QByteArray &bytes, TextEncoding encoding, QList<int> *mendedLines)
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
            QString text = decodeWhole(decoder, body);
            return decoder.hasError() ? decodeWindows1252(body) : text;
        }
        body = body.sliced(bomOf(encoding).size());
    } else if (body.startsWith(bomOf(encoding))) {
        body = body.sliced(bomOf(encoding).size());
    }
    // The mark is gone: a U+FEFF after it is the text's own first character, not a second mark.
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        return decodeUtf16(body, encoding == TextEncoding::Utf16BE, mendedLines);
    QStringDecoder decoder(converterOf(encoding),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decodeWhole(decoder, body);
    return decoder.hasError() ? decodeWindows1252(body) : text;
}

QString getFileToString(const QString &path, TextEncoding encoding, QList<int> *mendedLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PelkoError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // Mapped rather than read into memory of our own: office parts run to megabytes, and every
    // fresh page costs a fault. Files that cannot be mapped are read.
    const qint64 size = file.size();
    if (const uchar *mapped = size > 0 ? file.map(0, size) : nullptr)
        return decodeText(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size)),
                          encoding, mendedLines);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PelkoError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return decodeText(bytes, encoding, mendedLines);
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

namespace {

// The text encoded piece by piece (a piece at a time is converted, its line ends mended).
void encodeTextInPieces(const QString &text, TextEncoding encoding,
                        const std::function<void(QByteArrayView)> &write)
{
    // Office parts run to megabytes and mostly have neither NUL nor CR: those are encoded as they
    // stand, a missing final LF written behind them. A NUL is dropped as if it had never been
    // there: no text file, page or XML part holds one, and readers may stop at it.
    QString mended;
    QStringView lines = text;
    if (text.contains(QChar(u'\0'))) {
        mended = QString(text).remove(QChar(u'\0'));
        lines = mended;
    }
    if (lines.contains(u'\r')) {
        mended = withLfLineEnds(lines);
        lines = mended;
    }
    write(bomOf(encoding));
    // One encoder for all pieces: it carries a surrogate pair split between two of them.
    QStringEncoder encoder(converterOf(encoding));
    constexpr qsizetype pieceLength = 64 * 1024;
    QByteArray piece(encoder.requiredSpace(pieceLength), Qt::Uninitialized);
    const auto encodePiece = [&](QStringView part) {
        const char *end = encoder.appendToBuffer(piece.data(), part);
        write(QByteArrayView(piece.constData(), end - piece.constData()));
    };
    for (qsizetype from = 0; from < lines.size(); from += pieceLength)
        encodePiece(lines.mid(from, pieceLength));
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        encodePiece(u"\n");
}

} // namespace

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    QByteArray bytes;
    bytes.reserve(text.size() + 4);
    prepareBlockForWriting(bytes.data(), bytes.capacity(), BlockGrowth::MayGrow);
    encodeTextInPieces(text, encoding, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotWrite(const QString &path, int error)
{
    throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, systemError(error)));
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Where writing `path` lands: symbolic links are followed to the file they name, which need not
// exist yet.
QByteArray landingPath(const QString &shownPath, QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0 || length == ssize_t(sizeof target))
            cannotWrite(shownPath, length < 0 ? errno : ENAMETOOLONG);
        const QByteArray named(target, qsizetype(length));
        path = named.startsWith('/') ? named : folderOf(path) + '/' + named;
    }
    cannotWrite(shownPath, ELOOP);
}

// A fresh file beside the target, named so that it cannot be taken for a document.
int createTemporaryBeside(const QString &shownPath, const QByteArray &target, mode_t mode,
                          std::optional<RemovedOnInterrupt> &registration, QByteArray &name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderOf(target) + "/.pelko-";
        for (int i = 0; i < 10; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = createFileRemovedOnInterrupt(name, O_WRONLY | O_CLOEXEC, mode, registration);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            cannotWrite(shownPath, errno);
    }
    cannotWrite(shownPath, EEXIST);
}

} // namespace

void writeFileReplacingInPieces(const QString &path, const std::function<void(const ByteSink &)> &produce)
{
    const QByteArray target = landingPath(path, QFile::encodeName(path));
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        cannotWrite(path, errno);
    if (exists && S_ISDIR(existing.st_mode))
        throw PelkoError(QStringLiteral("Cannot write \"%1\": it is a folder.").arg(path));
    if (exists && !S_ISREG(existing.st_mode))
        throw PelkoError(QStringLiteral("Cannot write \"%1\": it is not a regular file.").arg(path));

    std::optional<RemovedOnInterrupt> registration;
    QByteArray temporary;
    // The umask applies to a new file; a replaced one keeps its own permissions.
    const int fd =
        createTemporaryBeside(path, target, exists ? existing.st_mode & 0777 : 0666, registration, temporary);
    const auto failWith = [&](int error) {
        ::unlink(temporary.constData());
        cannotWrite(path, error);
    };
    if (exists) {
        ::fchmod(fd, existing.st_mode & 0777);
        // Only root may give a file to someone else; for anyone else this is a no-op at best, and
        // keeping the group a courtesy: the file is written either way.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, uid_t(-1), existing.st_gid) != 0) {
        }
    }
    bool closed = false;
    try {
        produce([&](QByteArrayView bytes) {
            const char *data = bytes.data();
            qsizetype left = bytes.size();
            while (left > 0) {
                const ssize_t written =
                    ::write(fd, data, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written < 0) {
                    const int error = errno;
                    ::close(fd);
                    closed = true;
                    failWith(error);
                }
                data += written;
                left -= written;
            }
        });
    } catch (...) {
        // Whatever stopped the bytes (the system, or memory to make them) leaves no file behind.
        if (!closed)
            ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
    if (::close(fd) != 0)
        failWith(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        failWith(errno);
}

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    writeFileReplacingInPieces(path, [&bytes](const ByteSink &write) { write(bytes); });
}

namespace {

// What a path holds that is no regular file, as a reason says it.
QString kindOfNonRegular(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no file");
}

[[noreturn]] void tooLarge(const QString &path, qint64 maxBytes)
{
    throw PelkoError(
        QStringLiteral("Cannot read \"%1\": it is larger than %2 bytes.").arg(path).arg(maxBytes));
}

} // namespace

QByteArray readRegularFile(const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw PelkoError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemError(errno)));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info;
    if (::fstat(fd, &info) != 0)
        throw PelkoError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, systemError(errno)));
    if (S_ISDIR(info.st_mode))
        throw PelkoError(QStringLiteral("Cannot read \"%1\": it is a folder.").arg(path));
    if (!S_ISREG(info.st_mode))
        throw PelkoError(QStringLiteral("Cannot read \"%1\": it is not a regular file but %2.")
                             .arg(path, kindOfNonRegular(info.st_mode)));
    const qint64 measured = qint64(info.st_size);
    if (measured > maxBytes)
        tooLarge(path, maxBytes);
    // One byte more than allowed is enough to tell a file that grew past the bound.
    const qint64 readAtMost = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    QByteArray bytes(qsizetype(measured), Qt::Uninitialized);
    // A project of a hundred megabytes is as many faults, one a page, unless made ready first.
    prepareBlockForWriting(bytes.data(), bytes.size(), BlockGrowth::MayGrow);
    qsizetype done = 0;
    for (;;) {
        // The file may have grown since it was measured.
        if (done == bytes.size()) {
            if (done > maxBytes)
                tooLarge(path, maxBytes);
            bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(4096, done + done / 2), readAtMost)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw PelkoError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, systemError(errno)));
        if (got == 0)
            break;
        done += got;
    }
    if (done > maxBytes)
        tooLarge(path, maxBytes);
    // Cut short by someone else: what was read is neither the old file nor the new one.
    if (done < measured)
        throw PelkoError(QStringLiteral("Cannot read \"%1\": it changed while it was read.").arg(path));
    bytes.truncate(done);
    return bytes;
}

void setFileFromString(const QString &path, const QString &text, TextEncoding encoding)
{
    writeFileReplacing(path, encodeText(text, encoding));
}

void setFileFromLines(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    // A NUL or a line break inside a line is mended across the whole text, as the joined text
    // would be: rare enough to take that way.
    for (const QString &line : lines) {
        if (line.contains(QChar(u'\0')) || line.contains(u'\r') || line.contains(u'\n')) {
            QString text;
            for (const QString &each : lines)
                text += each + u'\n';
            setFileFromString(path, text, encoding);
            return;
        }
    }
    writeFileReplacingInPieces(path, [&](const ByteSink &write) {
        write(bomOf(encoding));
        // One encoder for all lines, as for one text; what it makes is gathered into a buffer of
        // its own and written as that fills, so a long line costs no copy of itself and short
        // ones no call each.
        QStringEncoder encoder(converterOf(encoding));
        constexpr qsizetype pieceLength = 64 * 1024;
        const qsizetype pieceSpace = encoder.requiredSpace(pieceLength);
        QByteArray buffer(4 * pieceSpace, Qt::Uninitialized);
        qsizetype used = 0;
        const auto encode = [&](QStringView text) {
            while (!text.isEmpty()) {
                const QStringView piece = text.first(std::min(text.size(), pieceLength));
                if (buffer.size() - used < pieceSpace) {
                    write(QByteArrayView(buffer.constData(), used));
                    used = 0;
                }
                used = encoder.appendToBuffer(buffer.data() + used, piece) - buffer.constData();
                text = text.sliced(piece.size());
            }
        };
        for (const QString &line : lines) {
            encode(line);
            encode(u"\n");
        }
        write(QByteArrayView(buffer.constData(), used));
    });
}
