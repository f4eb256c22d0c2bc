#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Joining Deflate streams made apart (the chunks of one large part, compressed on several
// threads) into one stream that every inflater reads as the whole.
//
// A raw Deflate stream is a run of blocks, the last marked final; an inflater stops there. A
// stream made on its own becomes the first piece of a longer one once its final block is marked
// as not final and an empty stored block follows it, which ends the piece on a byte boundary (as
// zlib's sync flush does): the next piece's first block then starts at its first byte. Each piece
// starts with an empty history, so no distance reaches back into the piece before it.

// Where a complete stream's final block starts (the bit of its "final" mark, counted from the
// first byte's lowest bit) and where the stream ends (the first bit after the block's end code).
struct DeflateStreamEnd {
    qint64 finalMarkBit = 0;
    qint64 endBit = 0;
};

// Walks the stream block by block, decoding (without writing out) every code. Nothing when the
// data is not exactly one complete stream: damaged, cut short, or with whole bytes after its end.
std::optional<DeflateStreamEnd> findDeflateStreamEnd(QByteArrayView stream);

// Turns a complete stream into a piece that another stream may follow. False, and `stream`
// unchanged, when it is not one complete stream.
bool continueDeflateStream(QByteArray &stream);

// The CRC-32 of two stretches of bytes one after the other, from the CRC of each and the length
// of the second.
quint32 combineCrc32(quint32 first, quint32 second, quint64 secondLength);
