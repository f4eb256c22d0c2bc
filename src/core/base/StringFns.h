#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

// Text files: read with byte-order-mark detection, written as LF-ended lines after a mark.
enum class TextEncoding {
    Detect, // reading: the byte-order mark decides, UTF-8 without one; writing: UTF-8
    Utf8,
    Utf16LE,
    Utf16BE,
};

// Reads a whole text file. With Detect, EF BB BF, FF FE or FE FF select the encoding and are
// dropped; without a mark the bytes are UTF-8. With a given encoding only that encoding's mark
// is dropped. UTF-8 that is not valid is decoded as Windows-1252 instead. In UTF-16, half a
// surrogate pair (or a last byte without its pair) becomes U+FFFD and the rest is read as it
// stands; `mendedLines`, when given, receives the lines that held one (counted from 1, lines
// ending at CR LF, CR or LF). Throws PelkoError when the file cannot be opened or read.
QString getFileToString(const QString &path, TextEncoding encoding = TextEncoding::Detect,
                        QList<int> *mendedLines = nullptr);

// Decodes bytes as getFileToString does; exposed for data that is already in memory.
QString decodeText(const QByteArray &bytes, TextEncoding encoding = TextEncoding::Detect,
                   QList<int> *mendedLines = nullptr);

// Writes the encoding's byte-order mark, then every line of `text` followed by LF. Lines end at
// CR LF, CR or LF; a NUL is dropped as if it had never been there, and what follows it is
// written. The file is replaced only once the new one is complete.
// Throws PelkoError when the file cannot be written.
void setFileFromString(const QString &path, const QString &text, TextEncoding encoding = TextEncoding::Utf8);

// Writes `lines` as setFileFromString writes their text, each line followed by LF, without
// making that text or its bytes whole: they go to the file a piece at a time.
void setFileFromLines(const QString &path, const QStringList &lines,
                      TextEncoding encoding = TextEncoding::Utf8);

// The bytes setFileFromString writes.
QByteArray encodeText(const QString &text, TextEncoding encoding = TextEncoding::Utf8);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a
// failure never leaves a half-written file where a complete one was; an interrupt (see
// InterruptCleanup) removes the temporary file. A symbolic link is followed: the file it names
// is replaced. A file replaced keeps its permissions (and its owner, where the system allows); a
// new one gets what the umask leaves of rw-rw-rw-. A folder, device, FIFO or socket at `path` is
// refused, never replaced. Throws PelkoError with the system's reason ("No space left on
// device").
void writeFileReplacing(const QString &path, const QByteArray &bytes);
// The same for bytes that `produce` hands to its sink a piece at a time, in order.
using ByteSink = std::function<void(QByteArrayView)>;
void writeFileReplacingInPieces(const QString &path, const std::function<void(const ByteSink &)> &produce);

// The whole content of a regular file (a symbolic link is followed), read rather than mapped.
// Anything else (a folder, a FIFO that would wait for a writer, a device that never ends) is
// refused without waiting; so is a file of more than `maxBytes`, before anything is read or once
// it has grown past them, and one that ends before the size it had when it was opened (it
// changed while it was read). Throws PelkoError naming the file and the reason.
QByteArray readRegularFile(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());

// Decodes Windows-1252; the five bytes the code page leaves undefined map to U+0081 and so on.
QString decodeWindows1252(QByteArrayView bytes);
