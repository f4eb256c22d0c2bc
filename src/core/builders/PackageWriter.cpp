#include "core/builders/PackageWriter.h"

#include "core/base/FreshMemory.h"
#include "core/base/PelkoError.h"
#include "core/builders/ZipFormat.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

using namespace ZipFormat;

constexpr quint16 ClassicVersion = 20; // 2.0: Deflate
constexpr quint16 Zip64Version = 45;   // 4.5: the 64-bit form
constexpr quint16 MadeOnUnix = 3 << 8; // the host that gives external attributes their meaning
// A plain file, rw-r--r--: whatever the template said of its entries (a symbolic link, say).
constexpr quint32 RegularFileAttributes = (0100000u | 0644u) << 16;
// In a classic field the highest value means that the real one stands in the 64-bit form. A value
// equal to it therefore already counts as too large, which is why the comparisons below use >=.
constexpr quint64 Most32 = std::numeric_limits<quint32>::max();
constexpr quint64 Most16 = std::numeric_limits<quint16>::max();

// Whether the entry's sizes need the 64-bit extra field.
bool hasLargeSizes(const DeflatedEntry &entry)
{
    return entry.size >= Most32 || quint64(entry.data().size()) >= Most32;
}

// Little-endian fields appended to a package under construction.
class Fields
{
public:
    explicit Fields(QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    Fields &u16(quint64 value) { return put(value, 2); }
    Fields &u32(quint64 value) { return put(value, 4); }
    Fields &u64(quint64 value) { return put(value, 8); }
    Fields &bytes(QByteArrayView value)
    {
        m_bytes.append(value);
        return *this;
    }

private:
    Fields &put(quint64 value, int width)
    {
        // The lowest byte goes first: u16(0x1234) appends 34, then 12. Bits above the width are
        // dropped, so values that may be too large are capped before they come here.
        for (int byte = 0; byte < width; ++byte)
            m_bytes.append(char((value >> (8 * byte)) & 0xFF));
        return *this;
    }
    QByteArray &m_bytes;
};

} // namespace

ZipTime ZipTime::fromSecsSinceEpoch(qint64 seconds)
{
    // The format stores no time zone, only the clock's reading, hence the local time.
    QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const QDateTime earliest(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime latest(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::LocalTime);
    // Must come before the packing: a year before 1980 would give a negative number, and one after
    // 2107 would not fit its 7 bits.
    moment = std::clamp(moment, earliest, latest);
    const QTime time = moment.time();
    const QDate date = moment.date();
    // 14:30:45 becomes 14 << 11 | 30 << 5 | 22 = 0x73D6, which reads back as 14:30:44.
    return {quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2)),
            quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day())};
}

void PackageWriter::add(const QString &name, const DeflatedEntry &entry, ZipTime modified)
{
    Added added{name.toUtf8(), &entry, modified, 0};
    // Names in plain ASCII read the same in every encoding; the others are marked as UTF-8.
    if (std::any_of(added.name.cbegin(), added.name.cend(), [](char c) { return uchar(c) >= 0x80; }))
        added.flags = Utf8NameFlag;
    // Counts UTF-8 bytes, not characters, because that is what the 16-bit length field in both
    // headers holds.
    if (added.name.size() > qsizetype(Most16))
        throw PelkoError(QStringLiteral("Cannot pack \"%1\": its name is too long.").arg(name));
    m_added.append(std::move(added));
}

QByteArray PackageWriter::finish() const
{
    QByteArray package;
    // At most: each entry's two headers with their 64-bit extra fields, its data, the end records.
    qsizetype room = qsizetype(EndSize + Zip64EndSize + Zip64LocatorSize);
    for (const Added &added : m_added)
        room += qsizetype(LocalHeaderSize + DirectoryHeaderSize + 20 + 28) + 2 * added.name.size() +
                added.entry->data().size();
    package.reserve(room);
    prepareBlockForWriting(package.data(), package.capacity());

    QList<quint64> localOffsets;
    for (const Added &added : m_added) {
        const DeflatedEntry &entry = *added.entry;
        const quint64 compressedSize = quint64(entry.data().size());
        const bool large = hasLargeSizes(entry);
        localOffsets.append(quint64(package.size()));
        Fields(package)
            .u32(LocalHeaderSignature)
            .u16(large ? Zip64Version : ClassicVersion)
            .u16(added.flags)
            .u16(DeflatedMethod)
            .u16(added.modified.time)
            .u16(added.modified.date)
            .u32(entry.crc)
            .u32(large ? Most32 : compressedSize)
            .u32(large ? Most32 : entry.size)
            .u16(quint64(added.name.size()))
            .u16(large ? 20 : 0)
            .bytes(added.name);
        if (large)
            Fields(package).u16(Zip64ExtraId).u16(16).u64(entry.size).u64(compressedSize);
        package.append(entry.data());
    }

    const quint64 directoryOffset = quint64(package.size());
    for (qsizetype index = 0; index < m_added.size(); ++index) {
        const Added &added = m_added.at(index);
        const DeflatedEntry &entry = *added.entry;
        const quint64 compressedSize = quint64(entry.data().size());
        const quint64 offset = localOffsets.at(index);
        // Only the fields that do not fit go into the 64-bit extra field, in this order.
        QByteArray extra;
        if (entry.size >= Most32)
            Fields(extra).u64(entry.size);
        if (compressedSize >= Most32)
            Fields(extra).u64(compressedSize);
        if (offset >= Most32)
            Fields(extra).u64(offset);
        QByteArray extraField;
        if (!extra.isEmpty())
            Fields(extraField).u16(Zip64ExtraId).u16(quint64(extra.size())).bytes(extra);
        const quint16 version = hasLargeSizes(entry) || offset >= Most32 ? Zip64Version : ClassicVersion;
        Fields(package)
            .u32(DirectoryHeaderSignature)
            .u16(MadeOnUnix | Zip64Version)
            .u16(version)
            .u16(added.flags)
            .u16(DeflatedMethod)
            .u16(added.modified.time)
            .u16(added.modified.date)
            .u32(entry.crc)
            .u32(std::min(compressedSize, Most32))
            .u32(std::min(entry.size, Most32))
            .u16(quint64(added.name.size()))
            .u16(quint64(extraField.size()))
            .u16(0) // comment
            .u16(0) // disk
            .u16(0) // internal attributes
            .u32(RegularFileAttributes)
            .u32(std::min(offset, Most32))
            .bytes(added.name)
            .bytes(extraField);
    }
    const quint64 directorySize = quint64(package.size()) - directoryOffset;
    const quint64 count = quint64(m_added.size());

    if (count >= Most16 || directorySize >= Most32 || directoryOffset >= Most32) {
        const quint64 zip64EndOffset = quint64(package.size());
        Fields(package)
            .u32(Zip64EndSignature)
            .u64(44) // the size of the rest of this record
            .u16(MadeOnUnix | Zip64Version)
            .u16(Zip64Version)
            .u32(0) // this disk
            .u32(0) // the disk the directory starts on
            .u64(count)
            .u64(count)
            .u64(directorySize)
            .u64(directoryOffset);
        Fields(package).u32(Zip64LocatorSignature).u32(0).u64(zip64EndOffset).u32(1);
    }
    Fields(package)
        .u32(EndSignature)
        .u16(0)
        .u16(0)
        .u16(std::min(count, Most16))
        .u16(std::min(count, Most16))
        .u32(std::min(directorySize, Most32))
        .u32(std::min(directoryOffset, Most32))
        .u16(0); // comment
    return package;
}
