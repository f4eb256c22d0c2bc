#pragma once

// Zip packages made and read in tests, straight through libzip.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>
#include <zlib.h>

using PackageEntries = QList<QPair<QString, QByteArray>>;

// Writes the entries, in order, with Deflate. Names are taken as given, unsafe ones included.
inline bool writePackage(const QString &path, const PackageEntries &entries)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 0);
    }
    return zip_close(archive) == 0;
}

// Every entry of the package, in archive order; empty when it cannot be read.
inline PackageEntries readPackage(const QString &path)
{
    PackageEntries entries;
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_file_t *file = zip_fopen_index(archive, index, 0);
        if (!file || zip_stat_index(archive, index, 0, &stat) != 0)
            break;
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (got != zip_int64_t(stat.size))
            break;
        entries.append({QString::fromUtf8(zip_get_name(archive, index, 0)), bytes});
    }
    zip_discard(archive);
    return entries;
}

// The compression method of every entry, in archive order.
inline QList<int> packageMethods(const QString &path)
{
    QList<int> methods;
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return methods;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, index, 0, &stat);
        methods.append(stat.comp_method);
    }
    zip_discard(archive);
    return methods;
}

inline QByteArray entryBytes(const PackageEntries &entries, const QString &name)
{
    for (const auto &[entryName, bytes] : entries) {
        if (entryName == name)
            return bytes;
    }
    return QByteArray("<missing>");
}

// Raw Deflate data of `bytes`, as a zip entry stores it.
inline QByteArray rawDeflate(const QByteArray &bytes)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

inline quint32 crc32(const QByteArray &bytes)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size())));
}

// A zip entry written field by field, so that a test can make it say what it likes.
struct RawEntry {
    QByteArray name;
    QByteArray stored; // the bytes as they stand in the package
    quint16 method = 8;
    quint32 crc = 0;
    quint32 size = 0;           // declared uncompressed size
    int sharesDataOf = -1;      // this entry's directory record points at that entry's header instead
    quint32 dosTimeAndDate = 0; // last modification: the zip format's local time, then its date

    // An honest deflated entry.
    static RawEntry deflated(const QByteArray &name, const QByteArray &content)
    {
        return {name, rawDeflate(content), 8, crc32(content), quint32(content.size()), -1, 0};
    }
};

// Local headers, then the directory, then its end record; entries that share another's data
// get no local header of their own.
inline QByteArray rawPackage(const QList<RawEntry> &entries)
{
    const auto u16 = [](QByteArray &out, quint32 value) {
        out += char(value & 0xFF);
        out += char((value >> 8) & 0xFF);
    };
    const auto u32 = [&u16](QByteArray &out, quint32 value) {
        u16(out, value & 0xFFFF);
        u16(out, value >> 16);
    };
    QByteArray package;
    QList<quint32> offsets;
    for (const RawEntry &entry : entries) {
        if (entry.sharesDataOf >= 0) {
            offsets.append(offsets.at(entry.sharesDataOf));
            continue;
        }
        offsets.append(quint32(package.size()));
        u32(package, 0x04034b50);
        u16(package, 20);
        u16(package, 0);
        u16(package, entry.method);
        u32(package, entry.dosTimeAndDate);
        u32(package, entry.crc);
        u32(package, quint32(entry.stored.size()));
        u32(package, entry.size);
        u16(package, quint32(entry.name.size()));
        u16(package, 0);
        package += entry.name + entry.stored;
    }
    const quint32 directoryAt = quint32(package.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RawEntry &entry = entries.at(i);
        const RawEntry &data = entry.sharesDataOf >= 0 ? entries.at(entry.sharesDataOf) : entry;
        u32(package, 0x02014b50);
        u16(package, 20);
        u16(package, 20);
        u16(package, 0);
        u16(package, data.method);
        u32(package, entry.dosTimeAndDate);
        u32(package, entry.crc);
        u32(package, quint32(data.stored.size()));
        u32(package, entry.size);
        u16(package, quint32(entry.name.size()));
        u32(package, 0); // extra and comment lengths
        u32(package, 0); // disk, internal attributes
        u32(package, 0); // external attributes
        u32(package, offsets.at(i));
        package += entry.name;
    }
    const quint32 directorySize = quint32(package.size()) - directoryAt;
    u32(package, 0x06054b50);
    u32(package, 0);
    u16(package, quint32(entries.size()));
    u16(package, quint32(entries.size()));
    u32(package, directorySize);
    u32(package, directoryAt);
    u16(package, 0);
    return package;
}
