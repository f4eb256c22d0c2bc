#include "core/builders/PackageReader.h"

#include "core/base/FreshMemory.h"
#include "core/base/PelkoError.h"
#include "core/builders/Deflate.h"
#include "core/builders/ZipFormat.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <new>

namespace {

using namespace ZipFormat;

constexpr quint16 EncryptedFlags = 0x0001 | 0x0040;

[[noreturn]] void refuse(const QString &why)
{
    throw PelkoError(QStringLiteral("The package cannot be read: %1.").arg(why));
}

[[noreturn]] void refuseEntry(const QString &name, const QString &why)
{
    throw PelkoError(QStringLiteral("The package entry \"%1\" %2.").arg(name, why));
}

// Whether `size` bytes from `offset` lie within `total`, without overflowing.
bool fits(quint64 offset, quint64 size, quint64 total)
{
    // Subtracting after the first test cannot wrap, while offset + size could: an offset of 2^64 -
    // 1 with a size of 2 would sum to 1 and seem to fit.
    return offset <= total && size <= total - offset;
}

// Little-endian fields of one record, every read checked against the record's bounds.
class Record
{
public:
    Record(QByteArrayView bytes, quint64 offset, quint64 size)
        : m_bytes(bytes)
        , m_offset(offset)
        , m_size(size)
    {
        // Once the record as a whole is known to lie in the package, later reads need checking
        // against m_size alone.
        if (!fits(offset, size, quint64(bytes.size())))
            refuse(QStringLiteral("it is cut short"));
    }

    quint64 field(quint64 at, int width) const
    {
        if (!fits(at, quint64(width), m_size))
            refuse(QStringLiteral("a record is cut short"));
        // Built from the highest byte down: for the bytes 34 12, 0x12 is taken first and shifted
        // up to make room for 0x34, giving 0x1234. The cast to quint8 keeps bytes from 0x80 up
        // from being sign-extended.
        quint64 value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | quint8(m_bytes[qsizetype(m_offset + at + quint64(i))]);
        return value;
    }
    quint16 u16(quint64 at) const { return quint16(field(at, 2)); }
    quint32 u32(quint64 at) const { return quint32(field(at, 4)); }
    quint64 u64(quint64 at) const { return field(at, 8); }
    // Returns a view and no copy, so it lasts only as long as the package's bytes.
    QByteArrayView bytes(quint64 at, quint64 size) const
    {
        if (!fits(at, size, m_size))
            refuse(QStringLiteral("a record is cut short"));
        return m_bytes.sliced(qsizetype(m_offset + at), qsizetype(size));
    }

private:
    QByteArrayView m_bytes;
    quint64 m_offset;
    quint64 m_size;
};

// Names without the Unicode flag are UTF-8 when they decode as such, else the zip format's old
// code page 437.
QString decodeName(QByteArrayView raw, quint16 flags)
{
    // Stateless makes an incomplete sequence at the end count as an error instead of being held
    // for a next call. The decoding happens when the result becomes a QString, so hasError() has
    // to be asked after that.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString name = utf8.decode(raw);
    // A name flagged as UTF-8 is kept even if it has errors, with replacement characters for the
    // bad bytes.
    if (!utf8.hasError() || (flags & Utf8NameFlag))
        return name;
    static const char16_t high[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                   u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
    name.clear();
    for (const char byte : raw) {
        const auto b = quint8(byte);
        // The table starts at 0x80, so byte 0x81 takes high[1], which is ü.
        name += b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
    }
    return name;
}

void checkName(const QString &name)
{
    if (name.isEmpty())
        refuseEntry(name, QStringLiteral("has no name"));
    // Office programs write none; the writer could not write them again.
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        refuseEntry(name.toHtmlEscaped(), QStringLiteral("has a control character in its name"));
    if (name.startsWith(u'/'))
        refuseEntry(name, QStringLiteral("has an absolute path"));
    // Whole components are compared: "a/../b" is refused, while "a..b/c" passes.
    for (const QStringView component : QStringView(name).split(u'/')) {
        if (component == u"..")
            refuseEntry(name, QStringLiteral("leads out of its folder"));
    }
}

// Filled by position, so the order of the fields matters: the content's size comes first, although
// a directory header has the compressed size before it.
struct Zip64Sizes {
    quint64 size;
    quint64 compressedSize;
    quint64 localOffset;
};

// Sizes and offsets too large for their 32-bit fields stand in the Zip64 extra field, in this
// order, each only where its field holds all ones.
Zip64Sizes zip64Sizes(const Record &record, quint64 extraAt, quint64 extraSize, const QString &name,
                      Zip64Sizes sizes, bool diskInExtra)
{
    const bool sizeIn = sizes.size == 0xFFFFFFFF;
    const bool compressedIn = sizes.compressedSize == 0xFFFFFFFF;
    const bool offsetIn = sizes.localOffset == 0xFFFFFFFF;
    // diskInExtra alone still demands a Zip64 field, but no value is then taken from it. The disk
    // number would stand after the other values, so not reading it shifts nothing.
    if (!sizeIn && !compressedIn && !offsetIn && !diskInExtra)
        return sizes;
    // Extra data is a chain of blocks, each a 2-byte id and a 2-byte length followed by that many
    // bytes. A block that runs past the end stops the search, and the entry is then refused as
    // lacking the field.
    for (quint64 at = 0; at + 4 <= extraSize;) {
        const quint16 id = record.u16(extraAt + at);
        const quint16 length = record.u16(extraAt + at + 2);
        if (at + 4 + length > extraSize)
            break;
        if (id == Zip64ExtraId) {
            quint64 field = extraAt + at + 4;
            const quint64 fieldEnd = field + length;
            // Each call takes the next 8 bytes. If only the size and the offset are all ones, the
            // size comes from bytes 0 to 7 and the offset from 8 to 15, so the block must hold at
            // least 16.
            const auto next = [&](quint64 &value) {
                if (field + 8 > fieldEnd)
                    refuseEntry(name, QStringLiteral("has a damaged Zip64 field"));
                value = record.u64(field);
                field += 8;
            };
            if (sizeIn)
                next(sizes.size);
            if (compressedIn)
                next(sizes.compressedSize);
            if (offsetIn)
                next(sizes.localOffset);
            return sizes;
        }
        at += 4 + length;
    }
    refuseEntry(name, QStringLiteral("lacks its Zip64 field"));
}

// A range of package bytes whose end is the first byte after it, so two regions that merely touch
// do not overlap.
struct Region {
    quint64 start;
    quint64 end;
};

} // namespace

PackageReader::PackageReader(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    // The parameter has been moved from by now, so the view must be made of the member.
    const QByteArrayView all(m_bytes);
    const quint64 total = quint64(all.size());
    if (total < EndSize)
        refuse(QStringLiteral("it is not a zip package"));

    // The end record, searched from the end: a comment of up to 65,535 bytes may follow it.
    quint64 endAt = total;
    // The test keeps the subtraction from wrapping in a small package. With a 22-byte end record,
    // 100,000 bytes are searched down to 34,443, and 1,000 bytes down to 0.
    const quint64 lowest = total - EndSize > 0xFFFF ? total - EndSize - 0xFFFF : 0;
    // The condition compares first and then steps down, so the first position tried is total -
    // EndSize and the last is lowest itself, even when that is 0.
    for (quint64 at = total - EndSize + 1; at-- > lowest;) {
        const Record candidate(all, at, EndSize);
        // The signature alone may turn up by chance inside a comment, so the comment length read
        // there must also fit in the package.
        if (candidate.u32(0) == EndSignature && at + EndSize + candidate.u16(20) <= total) {
            endAt = at;
            break;
        }
    }
    if (endAt == total)
        refuse(QStringLiteral("it is not a zip package"));
    const Record end(all, endAt, EndSize);
    quint64 disk = end.u16(4);
    quint64 directoryDisk = end.u16(6);
    quint64 entriesOnDisk = end.u16(8);
    quint64 entryCount = end.u16(10);
    quint64 directorySize = end.u32(12);
    quint64 directoryAt = end.u32(16);
    QList<Region> regions{{endAt, endAt + EndSize + end.u16(20)}};

    // The directory has to end before the end records begin: before the classic one, or before the
    // Zip64 one if a locator leads to it.
    quint64 directoryLimit = endAt;
    // A locator stands directly before the end record. The size comparison comes first because the
    // subtraction would wrap without it.
    if (endAt >= Zip64LocatorSize &&
        Record(all, endAt - Zip64LocatorSize, Zip64LocatorSize).u32(0) == Zip64LocatorSignature) {
        const Record locator(all, endAt - Zip64LocatorSize, Zip64LocatorSize);
        const quint64 zip64At = locator.u64(8);
        if (!fits(zip64At, Zip64EndSize, endAt - Zip64LocatorSize))
            refuse(QStringLiteral("its Zip64 end record lies outside it"));
        const Record zip64(all, zip64At, Zip64EndSize);
        if (zip64.u32(0) != Zip64EndSignature)
            refuse(QStringLiteral("its Zip64 end record is missing"));
        // All values come from the Zip64 record once there is one, not just those that are at
        // their maximum in the classic record.
        disk = zip64.u32(16);
        directoryDisk = zip64.u32(20);
        entriesOnDisk = zip64.u64(24);
        entryCount = zip64.u64(32);
        directorySize = zip64.u64(40);
        directoryAt = zip64.u64(48);
        // Reaches up to the classic end record, so that the locator and anything between the two
        // belong to it.
        regions.append({zip64At, endAt});
        directoryLimit = zip64At;
    }
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != entryCount)
        refuse(QStringLiteral("it spans several disks"));
    if (!fits(directoryAt, directorySize, directoryLimit))
        refuse(QStringLiteral("its directory lies outside it"));
    // Dividing cannot overflow as a multiplication could, and it bounds the reserve() below by
    // bytes really present: with 46-byte headers, a directory of 460 bytes can claim at most 10
    // entries.
    if (entryCount > directorySize / DirectoryHeaderSize)
        refuse(QStringLiteral("its directory is cut short"));
    // An empty directory takes up no bytes and so has nothing to overlap.
    if (directorySize > 0)
        regions.append({directoryAt, directoryAt + directorySize});

    // Reads through this record stop at the directory's end, so no name or extra field can reach
    // into what follows.
    const Record directory(all, directoryAt, directorySize);
    m_entries.reserve(qsizetype(entryCount));
    quint64 at = 0;
    for (quint64 index = 0; index < entryCount; ++index) {
        if (directory.u32(at) != DirectoryHeaderSignature)
            refuse(QStringLiteral("its directory is damaged"));
        const quint16 flags = directory.u16(at + 8);
        const quint16 nameLength = directory.u16(at + 28);
        const quint16 extraLength = directory.u16(at + 30);
        const quint16 commentLength = directory.u16(at + 32);
        PackageEntry entry;
        entry.name = decodeName(directory.bytes(at + DirectoryHeaderSize, nameLength), flags);
        checkName(entry.name);
        entry.method = directory.u16(at + 10);
        entry.dosTime = directory.u16(at + 12);
        entry.dosDate = directory.u16(at + 14);
        entry.crc = directory.u32(at + 16);
        const Zip64Sizes sizes =
            zip64Sizes(directory, at + DirectoryHeaderSize + nameLength, extraLength, entry.name,
                       {directory.u32(at + 24), directory.u32(at + 20), directory.u32(at + 42)},
                       directory.u16(at + 34) == 0xFFFF);
        entry.size = sizes.size;
        entry.compressedSize = sizes.compressedSize;
        if (flags & EncryptedFlags)
            refuseEntry(entry.name, QStringLiteral("is encrypted"));
        if (entry.method != ZipFormat::StoredMethod && entry.method != ZipFormat::DeflatedMethod)
            refuseEntry(entry.name,
                        QStringLiteral("is compressed with method %1, not Deflate").arg(entry.method));
        if (entry.method == ZipFormat::StoredMethod && entry.size != entry.compressedSize)
            refuseEntry(entry.name, QStringLiteral("is stored with two different sizes"));

        const Record local(all, sizes.localOffset, LocalHeaderSize);
        if (local.u32(0) != LocalHeaderSignature)
            refuseEntry(entry.name, QStringLiteral("has no header where the directory says"));
        // The local header has name and extra lengths of its own, which may differ from the
        // directory's, so the data's start comes from these. A header at 100 with an 8-byte name
        // and no extra field puts the data at 100 + 30 + 8 = 138.
        entry.dataOffset = sizes.localOffset + LocalHeaderSize + local.u16(26) + local.u16(28);
        if (!fits(entry.dataOffset, entry.compressedSize, total))
            refuseEntry(entry.name, QStringLiteral("is cut short"));
        regions.append({sizes.localOffset, entry.dataOffset + entry.compressedSize});
        m_entries.append(entry);
        at += DirectoryHeaderSize + nameLength + extraLength + commentLength;
    }
    // This catches leftover bytes as well as a last comment that runs past the end: comments are
    // skipped without being read, and after the last one no further header read would notice.
    if (at != directorySize)
        refuse(QStringLiteral("its directory does not hold the entries it counts"));

    // Every byte belongs to one entry at most: entries that share their data unpack to far more
    // than the package holds.
    std::sort(regions.begin(), regions.end(),
              [](const Region &left, const Region &right) { return left.start < right.start; });
    // In order of their starts, neighbours are enough: a region that reaches into a later one also
    // reaches into the one right after it.
    for (qsizetype i = 1; i < regions.size(); ++i) {
        if (regions.at(i).start < regions.at(i - 1).end)
            refuse(QStringLiteral("its entries overlap"));
    }
}

QByteArrayView PackageReader::storedBytes(const PackageEntry &entry) const
{
    // Expects an entry of this reader, whose range the constructor has checked. The view points
    // into m_bytes and must not outlive it.
    return QByteArrayView(m_bytes).sliced(qsizetype(entry.dataOffset), qsizetype(entry.compressedSize));
}

QByteArray PackageReader::read(const PackageEntry &entry, qint64 mostBytes) const
{
    if (entry.size > quint64(mostBytes)) {
        refuseEntry(entry.name, QStringLiteral("declares %1 bytes, more than the %2 a part to fill may hold")
                                    .arg(QLocale(QLocale::English).toString(entry.size),
                                         QLocale(QLocale::English).toString(mostBytes)));
    }
    const QByteArrayView stored = storedBytes(entry);
    QByteArray content;
    if (entry.method == ZipFormat::StoredMethod) {
        content = stored.toByteArray();
    } else {
        content = QByteArray(qsizetype(entry.size), Qt::Uninitialized);
        prepareBlockForWriting(content.data(), content.size());
        switch (inflateInto(stored, content)) {
        case InflateOutcome::Complete:
            break;
        case InflateOutcome::Short:
            refuseEntry(entry.name, QStringLiteral("is shorter than it declares"));
        case InflateOutcome::TooLong:
            refuseEntry(entry.name, QStringLiteral("inflates past the size it declares"));
        case InflateOutcome::Damaged:
            refuseEntry(entry.name, QStringLiteral("is damaged"));
        }
    }
    if (crc32Of(content) != entry.crc)
        refuseEntry(entry.name, QStringLiteral("does not match its checksum"));
    return content;
}
