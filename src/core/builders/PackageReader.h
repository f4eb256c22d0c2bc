#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads a zip package held in memory. Templates come from outside, so nothing in the package is
// trusted: the reader checks its whole structure when it is made, and inflates an entry only
// when asked, never past what the entry declares. Every failure throws PelkoError.

struct PackageEntry {
    QString name;       // with forward slashes; a folder's ends with "/"
    quint16 method = 0; // ZipFormat::StoredMethod or ZipFormat::DeflatedMethod
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;       // as the entry declares it
    quint64 dataOffset = 0; // where the stored or deflated bytes start in the package
    quint16 dosTime = 0;    // last modification, in the zip format's local time
    quint16 dosDate = 0;

    bool isFolder() const { return name.endsWith(u'/'); }
};

class PackageReader
{
public:
    // Refuses what is not a zip package, and every package with an entry that is encrypted or
    // compressed in another way than Deflate, that lies outside the package or overlaps another
    // entry or the directory (the way small packages are made to unpack to gigabytes), or whose
    // name is empty, absolute, holds a ".." component or a control character.
    explicit PackageReader(QByteArray bytes);

    // In the order of the package's directory.
    const QList<PackageEntry> &entries() const { return m_entries; }

    // The entry's bytes as they are stored (Deflate data for a deflated entry).
    QByteArrayView storedBytes(const PackageEntry &entry) const;

    // The entry's content. Refuses an entry that declares more than `mostBytes`, inflates to
    // more or fewer bytes than it declares, or does not match its checksum.
    QByteArray read(const PackageEntry &entry, qint64 mostBytes) const;

private:
    QByteArray m_bytes;
    QList<PackageEntry> m_entries;
};
