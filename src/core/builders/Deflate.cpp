#include "core/builders/Deflate.h"

#include "core/base/FreshMemory.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/DeflateJoin.h"

#include <QStringEncoder>

#include <libdeflate.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// One below the usual zip level: on office XML, libdeflate's level 5 compresses 40% faster than
// its level 6 for about 5% more bytes, and compressing is the largest cost of a build.
constexpr int DeflateLevel = 5;

// One compressor and one decompressor per thread, made at their first use and kept: a
// compressor's tables take a few hundred kilobytes, and a presentation compresses a thousand
// slides one after the other.
libdeflate_compressor *threadCompressor()
{
    thread_local const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>
        compressor(libdeflate_alloc_compressor(DeflateLevel), &libdeflate_free_compressor);
    if (!compressor)
        throw std::bad_alloc();
    return compressor.get();
}

libdeflate_decompressor *threadDecompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor)
        throw std::bad_alloc();
    return decompressor.get();
}

} // namespace

quint32 crc32Of(QByteArrayView bytes)
{
    return quint32(libdeflate_crc32(0, bytes.data(), size_t(bytes.size())));
}

namespace {

// One whole stream, compressed into a block of the bound's size and kept at its own size.
DeflatedEntry deflateWhole(QByteArrayView bytes)
{
    libdeflate_compressor *compressor = threadCompressor();
    DeflatedEntry entry;
    entry.crc = crc32Of(bytes);
    entry.size = quint64(bytes.size());
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(bytes.size()));
    entry.compressed = QByteArray(qsizetype(bound), Qt::Uninitialized);
    const size_t written = libdeflate_deflate_compress(compressor, bytes.data(), size_t(bytes.size()),
                                                       entry.compressed.data(), bound);
    if (written == 0)
        throw PelkoError(QStringLiteral("Cannot compress a part of the package."));
    entry.compressed.truncate(qsizetype(written));
    // Kept until the package is written: only what the data takes, not the bound.
    entry.compressed.squeeze();
    return entry;
}

int chunkCount(qsizetype length, qsizetype chunkLength)
{
    if (chunkLength <= 0 || length <= chunkLength)
        return 1;
    return int((length + chunkLength - 1) / chunkLength);
}

// The bytes compressed on their own into the thread's scratch buffer, which grows to the largest
// bound asked and is kept: what was written is its first bytes; 0 when they could not be.
size_t compressToScratch(QByteArrayView bytes, const char **written)
{
    libdeflate_compressor *compressor = threadCompressor();
    thread_local QByteArray out;
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(bytes.size()));
    if (size_t(out.size()) < bound)
        out = QByteArray(qsizetype(bound), Qt::Uninitialized);
    *written = out.constData();
    return libdeflate_deflate_compress(compressor, bytes.data(), size_t(bytes.size()), out.data(), bound);
}

// The builds' chunk length for an input whose `sample` (bytes from its middle) compresses as the
// whole does: long enough that a chunk compresses to ChunkCompressedBytes (see Deflate.h).
qsizetype chunkLengthFrom(QByteArrayView sample)
{
    const char *unused = nullptr;
    const size_t compressed = compressToScratch(sample, &unused);
    const double ratio = double(sample.size()) / double(std::max<size_t>(compressed, 1));
    return std::max(DeflateChunkLength, qsizetype(ratio * double(ChunkCompressedBytes)));
}

// How long a sample is: a few times longer than the loss of a chunk's start, short enough to
// cost a fraction of a chunk.
constexpr qsizetype SampleLength = qsizetype(64) << 10;

// One chunk of a stream made in chunks: compressed on its own and, unless it is the last,
// turned into a piece that the next one may follow.
struct Piece {
    QByteArray compressed;
    quint32 crc = 0;
    quint64 size = 0;
};

// False when the chunk could not be made a piece (never seen; the caller then compresses the
// whole at once).
bool compressPiece(QByteArrayView bytes, bool last, Piece &piece)
{
    const char *out = nullptr;
    const size_t written = compressToScratch(bytes, &out);
    if (written == 0)
        return false;
    // Room for what continuing the stream adds.
    piece.compressed.reserve(qsizetype(written) + 8);
    piece.compressed.append(out, qsizetype(written));
    piece.crc = crc32Of(bytes);
    piece.size = quint64(bytes.size());
    return last || continueDeflateStream(piece.compressed);
}

// The chunk as stored blocks, which any piece may follow: what a chunk becomes should it ever fail
// to compress or to be made a piece, once the text it came from is gone.
void storePiece(QByteArrayView bytes, bool last, Piece &piece)
{
    constexpr qsizetype mostStored = 0xFFFF;
    piece.compressed = QByteArray();
    qsizetype at = 0;
    do {
        const qsizetype length = std::min(mostStored, bytes.size() - at);
        const bool final = last && at + length == bytes.size();
        // The block's header bits (final, then type 00) and the rest of their byte.
        piece.compressed.append(char(final ? 1 : 0));
        const char lengths[4] = {char(length & 0xFF), char(length >> 8), char(~length & 0xFF),
                                 char((~length >> 8) & 0xFF)};
        piece.compressed.append(lengths, 4);
        piece.compressed.append(bytes.sliced(at, length));
        at += length;
    } while (at < bytes.size());
    piece.crc = crc32Of(bytes);
    piece.size = quint64(bytes.size());
}

DeflatedEntry joinPieces(std::vector<Piece> &pieces)
{
    DeflatedEntry entry;
    qsizetype total = 0;
    for (const Piece &piece : pieces)
        total += piece.compressed.size();
    entry.compressed.reserve(total);
    for (Piece &piece : pieces) {
        entry.compressed.append(piece.compressed);
        entry.crc = combineCrc32(entry.crc, piece.crc, piece.size);
        entry.size += piece.size;
        piece.compressed = QByteArray();
    }
    return entry;
}

} // namespace

DeflatedEntry deflate(QByteArrayView bytes, qsizetype chunkLength)
{
    if (chunkLength <= 0)
        chunkLength = bytes.size() <= DeflateChunkLength
                          ? DeflateChunkLength
                          : chunkLengthFrom(bytes.sliced((bytes.size() - SampleLength) / 2, SampleLength));
    const int chunks = chunkCount(bytes.size(), chunkLength);
    if (chunks == 1)
        return deflateWhole(bytes);
    std::vector<Piece> pieces(static_cast<size_t>(chunks));
    std::atomic<bool> joinable{true};
    CompressionThreads::runAll(chunks, [&](int index) {
        const qsizetype from = bytes.size() * index / chunks;
        const qsizetype to = bytes.size() * (index + 1) / chunks;
        if (!compressPiece(bytes.sliced(from, to - from), index == chunks - 1, pieces[size_t(index)]))
            joinable = false;
    });
    if (!joinable)
        return deflateWhole(bytes);
    return joinPieces(pieces);
}

DeflatedEntry deflateEncodedText(QString text, qsizetype chunkLength)
{
    if (chunkLength <= 0) {
        chunkLength = DeflateChunkLength;
        if (text.size() > DeflateChunkLength) {
            // The sample's characters as UTF-8, its length in characters scaled by how many bytes
            // they took.
            const QByteArray sample =
                QStringView(text).sliced((text.size() - SampleLength) / 2, SampleLength).toUtf8();
            chunkLength = std::max(DeflateChunkLength,
                                   qsizetype(double(chunkLengthFrom(sample)) * SampleLength / sample.size()));
        }
    }
    const int chunks = chunkCount(text.size(), chunkLength);
    if (chunks == 1)
        return deflateWhole(encodeText(text, TextEncoding::Utf8));
    // Where the chunks begin: never between the two halves of a surrogate pair, so that each
    // chunk encodes on its own as the whole text would.
    std::vector<qsizetype> starts(static_cast<size_t>(chunks) + 1);
    starts[size_t(chunks)] = text.size();
    for (int index = 1; index < chunks; ++index) {
        qsizetype start = std::max(starts[size_t(index - 1)], text.size() * index / chunks);
        while (start < text.size() && start > 0 && text.at(start - 1).isHighSurrogate())
            ++start;
        starts[size_t(index)] = start;
    }
    const auto chunkOf = [&](int index) {
        return QStringView(text).sliced(starts[size_t(index)],
                                        starts[size_t(index) + 1] - starts[size_t(index)]);
    };
    // A NUL (dropped) or a CR (a line end made LF) changes the text before it is encoded: such a
    // text, which office parts hardly ever are, is encoded whole as before.
    std::atomic<bool> asItStands{true};
    CompressionThreads::runAll(chunks, [&](int index) {
        const QStringView chunk = chunkOf(index);
        if (chunk.contains(QChar(u'\0')) || chunk.contains(u'\r'))
            asItStands = false;
    });
    if (!asItStands)
        return deflate(encodeText(text, TextEncoding::Utf8), chunkLength);
    // Each chunk of the text is read once. A text that nobody else holds takes its own UTF-8
    // bytes, written behind the characters still to be read, so that the encoding needs no fresh
    // memory of its own (whose pages the system would have to clear and hand out one by one).
    const bool own = text.isDetached();
    char *const ownMemory = own ? reinterpret_cast<char *>(text.data()) : nullptr;
    const bool endsWithLineFeed = text.endsWith(u'\n');
    std::vector<Piece> pieces(static_cast<size_t>(chunks));
    CompressionThreads::runAll(chunks, [&](int index) {
        const QStringView chunk = chunkOf(index);
        const bool last = index == chunks - 1;
        QStringEncoder encoder(QStringConverter::Utf8);
        // The chunk's bytes where they are not written in place.
        thread_local QByteArray encoded;
        // Where the bytes are, and the end of those written.
        char *const inPlace = own ? ownMemory + starts[size_t(index)] * qsizetype(sizeof(QChar)) : nullptr;
        char *begin = inPlace;
        char *out = inPlace;
        // To a buffer of their own: the bytes so far, `pending` more and the rest of the chunk from
        // `from` on.
        const auto moveOut = [&](qsizetype pending, qsizetype from) {
            const qsizetype written = out - begin;
            const qsizetype room = written + pending + encoder.requiredSpace(chunk.size() - from + 1) + 3;
            if (encoded.size() < room)
                encoded = QByteArray(room, Qt::Uninitialized);
            if (written > 0)
                std::memmove(encoded.data(), begin, size_t(written));
            begin = encoded.data();
            out = begin + written;
        };
        if (!inPlace)
            moveOut(0, 0);
        const QByteArrayView mark = index == 0 ? QByteArrayView("\xEF\xBB\xBF", 3) : QByteArrayView();
        bool marked = mark.isEmpty();
        if (!inPlace && !marked) {
            std::memcpy(out, mark.data(), size_t(mark.size()));
            out += mark.size();
            marked = true;
        }
        // In place, a piece at a time through a small buffer that stays in the processor's cache,
        // as long as the bytes stay behind the characters read (in office parts they take about
        // half as much); otherwise, or once they would overtake them, into a buffer of their own,
        // the characters read so far given back (one encoder carries a pair split between pieces).
        constexpr qsizetype pieceLength = qsizetype(256) << 10;
        constexpr qsizetype inPlacePieceLength = qsizetype(32) << 10;
        thread_local QByteArray scratch;
        for (qsizetype from = 0; from < chunk.size();) {
            const qsizetype length =
                std::min(begin == inPlace ? inPlacePieceLength : pieceLength, chunk.size() - from);
            const QStringView piece = chunk.sliced(from, length);
            from += length;
            if (begin != inPlace) {
                out = encoder.appendToBuffer(out, piece);
                if (own)
                    releaseBlockPages(piece.data(), piece.size() * qsizetype(sizeof(QChar)));
                continue;
            }
            // A half of a pair held from the piece before adds up to three bytes.
            const qsizetype room = encoder.requiredSpace(length) + 3 + mark.size();
            if (scratch.size() < room)
                scratch = QByteArray(room, Qt::Uninitialized);
            char *made = scratch.data();
            if (!marked) {
                std::memcpy(made, mark.data(), size_t(mark.size()));
                made += mark.size();
                marked = true;
            }
            made = encoder.appendToBuffer(made, piece);
            const qsizetype bytes = made - scratch.constData();
            if (out + bytes > inPlace + from * qsizetype(sizeof(QChar))) {
                moveOut(bytes, from);
                releaseBlockPages(inPlace, from * qsizetype(sizeof(QChar)));
            }
            std::memcpy(out, scratch.constData(), size_t(bytes));
            out += bytes;
        }
        if (last && !endsWithLineFeed) {
            // A half of a pair held from the end of the chunk comes out first.
            if (begin == inPlace && out + 4 > inPlace + chunk.size() * qsizetype(sizeof(QChar)))
                moveOut(4, chunk.size());
            out = encoder.appendToBuffer(out, u"\n");
        }
        // The chunk's memory beyond its bytes is read no more.
        if (begin == inPlace)
            releaseBlockPages(out, inPlace + chunk.size() * qsizetype(sizeof(QChar)) - out);
        const QByteArrayView bytes(begin, out - begin);
        Piece &piece = pieces[size_t(index)];
        if (!compressPiece(bytes, last, piece))
            storePiece(bytes, last, piece);
        if (begin == inPlace)
            releaseBlockPages(begin, out - begin);
    });
    return joinPieces(pieces);
}

InflateOutcome inflateInto(QByteArrayView deflated, QByteArray &content)
{
    // The output has room for the declared size and no more: a stream that would inflate
    // further stops there.
    size_t made = 0;
    switch (libdeflate_deflate_decompress(threadDecompressor(), deflated.data(), size_t(deflated.size()),
                                          content.data(), size_t(content.size()), &made)) {
    case LIBDEFLATE_SUCCESS:
        return made == size_t(content.size()) ? InflateOutcome::Complete : InflateOutcome::Short;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return InflateOutcome::TooLong;
    default:
        return InflateOutcome::Damaged;
    }
}
