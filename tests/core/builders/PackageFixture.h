#pragma once

// Zip packages made and read in tests, straight through libzip.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

using PackageEntries = QList<QPair<QString, QByteArray>>;

// Writes the entries, in order, with Deflate. Names are taken as given, unsafe ones included.
inline bool WritePackage(const QString &path, const PackageEntries &entries)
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
inline PackageEntries ReadPackage(const QString &path)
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
inline QList<int> PackageMethods(const QString &path)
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

inline QByteArray EntryBytes(const PackageEntries &entries, const QString &name)
{
    for (const auto &[entryName, bytes] : entries) {
        if (entryName == name)
            return bytes;
    }
    return QByteArray("<missing>");
}
