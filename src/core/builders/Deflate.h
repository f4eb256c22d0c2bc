#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Deflate, inflate and the CRC-32 checksum of zip packages (libdeflate, whole buffers at once).

// One entry of a package being written, already compressed with Deflate.
struct DeflatedEntry {
    QByteArray compressed;   // raw Deflate data
    QByteArrayView borrowed; // or data that stays alive elsewhere (an unchanged template entry)
    quint32 crc = 0;
    quint64 size = 0;

    QByteArrayView data() const { return compressed.isEmpty() ? borrowed : QByteArrayView(compressed); }
};

// Inputs longer than this are compressed in chunks of at least this size, on several threads
// (CompressionThreads), each chunk on its own and joined into one stream (DeflateJoin.h). A chunk
// starts without the history of the one before it, which costs some 250 to 450 compressed bytes
// each time whatever the chunk's size: on office prose (7:1) 0.2% at this size, but on a table's
// repeated rows (60:1) 1.3%. So a chunk is made long enough to compress to at least
// ChunkCompressedBytes, judged from a sample from the input's middle: the loss stays near 0.3%,
// and what a chunk takes in time stays far above the cost of handing it to a thread. The chunks
// depend only on the input, never on the number of threads, so a build gives the same bytes on
// every machine.
constexpr qsizetype DeflateChunkLength = qsizetype(1) << 20;
constexpr qsizetype ChunkCompressedBytes = qsizetype(128) << 10;

// Compresses the bytes with Deflate, at the one level every package is written with, in chunks
// as above; a `chunkLength` given (the tests make it small) cuts chunks of that length instead.
DeflatedEntry deflate(QByteArrayView bytes, qsizetype chunkLength = 0);

// The same as deflate(encodeText(text, TextEncoding::Utf8)): the text's UTF-8 bytes after a
// byte-order mark, lines ending in LF, compressed. A long text is encoded and compressed chunk by
// chunk on several threads, never held encoded whole; a text handed over as the only holder of
// its characters takes its bytes in its own memory, behind the characters still to be read, or
// (where they would overtake them) gives back its memory as it goes (see releaseBlockPages). A
// `chunkLength` given counts UTF-16 code units.
DeflatedEntry deflateEncodedText(QString text, qsizetype chunkLength = 0);

// The zip format's checksum (CRC-32) of the bytes.
quint32 crc32Of(QByteArrayView bytes);

enum class InflateOutcome {
    Complete, // filled `content` exactly
    Short,    // the data ended before `content` was full
    TooLong,  // the data holds more than `content` has room for
    Damaged,
};

// Inflates raw Deflate data into `content`, whose size is what the data is said to hold: never
// past it.
InflateOutcome inflateInto(QByteArrayView deflated, QByteArray &content);
