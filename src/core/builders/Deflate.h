#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Deflate, inflate and the CRC-32 checksum of zip packages (libdeflate, whole buffers at once).

// One entry of a package being written, already compressed with Deflate.
struct DeflatedEntry {
    QByteArray compressed;   // raw Deflate data
    QByteArrayView borrowed; // or data that stays alive elsewhere (an unchanged template entry)
    quint32 crc = 0;
    quint64 size = 0;

    QByteArrayView data() const { return compressed.isEmpty() ? borrowed : QByteArrayView(compressed); }
};

// Compresses the bytes with Deflate, at the one level every package is written with.
DeflatedEntry Deflate(QByteArrayView bytes);

// The zip format's checksum (CRC-32) of the bytes.
quint32 Crc32Of(QByteArrayView bytes);

enum class InflateOutcome {
    Complete, // filled `content` exactly
    Short,    // the data ended before `content` was full
    TooLong,  // the data holds more than `content` has room for
    Damaged,
};

// Inflates raw Deflate data into `content`, whose size is what the data is said to hold: never
// past it.
InflateOutcome InflateInto(QByteArrayView deflated, QByteArray &content);
