#pragma once

#include "core/builders/Deflate.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
