#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One entry of a package being written, already compressed with Deflate.
struct DeflatedEntry {
    QByteArray compressed;   // raw Deflate data
    QByteArrayView borrowed; // or data that stays alive elsewhere (an unchanged template entry)
    quint32 crc = 0;
    quint64 size = 0;

    QByteArrayView data() const { return compressed.isEmpty() ? borrowed : QByteArrayView(compressed); }
};

// Compresses what `produce` hands to its writer, piece by piece, at the usual zip level: the
// whole uncompressed text is never needed at once.
DeflatedEntry Deflate(const std::function<void(const std::function<void(QByteArrayView)> &write)> &produce);
DeflatedEntry Deflate(QByteArrayView bytes);

// Writes a zip package in memory: every entry a plain file (rw-r--r--) under its name, compressed
// with Deflate, in the order added; no entries for folders. Throws PelkoError.
class PackageWriter
{
public:
    PackageWriter();
    ~PackageWriter();
    PackageWriter(const PackageWriter &) = delete;
    PackageWriter &operator=(const PackageWriter &) = delete;

    // `entry` must stay alive until finish(). `modified`: seconds since the epoch.
    void add(const QString &name, const DeflatedEntry &entry, qint64 modified);

    // The package's bytes; the writer is done with.
    QByteArray finish();

private:
    struct Archive;
    std::unique_ptr<Archive> m_archive;
};
