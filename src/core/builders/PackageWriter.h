#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One entry of a package being written, already compressed with Deflate.
struct DeflatedEntry {
    QByteArray compressed;   // raw Deflate data
    QByteArrayView borrowed; // or data that stays alive elsewhere (an unchanged template entry)
    quint32 crc = 0;
    quint64 size = 0;

    QByteArrayView data() const { return compressed.isEmpty() ? borrowed : QByteArrayView(compressed); }
};

// Compresses the bytes with Deflate at the usual zip level.
DeflatedEntry Deflate(QByteArrayView bytes);

// The zip format's checksum (CRC-32) of the bytes.
quint32 Crc32Of(QByteArrayView bytes);

// A moment as the zip format keeps it: local time, to two seconds, from 1980 to 2107.
struct ZipTime {
    quint16 time = 0;
    quint16 date = 0;

    // Earlier and later moments are taken as the first and last the format can hold.
    static ZipTime fromSecsSinceEpoch(qint64 seconds);
};

// Writes a zip package in memory: every entry a plain file (rw-r--r--) under its name, compressed
// with Deflate, in the order added; no entries for folders. Entries, offsets and counts past
// what the classic format holds are written in its 64-bit form.
class PackageWriter
{
public:
    // `entry` must stay alive until finish().
    void add(const QString &name, const DeflatedEntry &entry, ZipTime modified);

    // The package's bytes.
    QByteArray finish() const;

private:
    struct Added {
        QByteArray name; // UTF-8
        const DeflatedEntry *entry;
        ZipTime modified;
        quint16 flags;
    };
    QList<Added> m_added;
};
