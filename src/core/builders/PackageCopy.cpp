#include "core/builders/PackageCopy.h"

#include "core/builders/Deflate.h"
#include "core/builders/ZipFormat.h"

#include <QDate>
#include <QHash>
#include <QTime>

QList<qsizetype> entriesToWriteAgain(const PackageReader &package)
{
    const QList<PackageEntry> &entries = package.entries();
    QHash<QString, qsizetype> lastOfName;
    for (qsizetype index = 0; index < entries.size(); ++index)
        lastOfName.insert(entries.at(index).name, index);
    QList<qsizetype> written;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (!entries.at(index).isFolder() && lastOfName.value(entries.at(index).name) == index)
            written.append(index);
    }
    return written;
}

DeflatedEntry unchangedEntry(const PackageReader &package, const PackageEntry &entry)
{
    if (entry.method != ZipFormat::DeflatedMethod)
        return deflate(package.storedBytes(entry));
    DeflatedEntry copy;
    copy.borrowed = package.storedBytes(entry);
    copy.crc = entry.crc;
    copy.size = entry.size;
    return copy;
}

ZipTime modifiedTimeOf(const PackageEntry &entry, ZipTime otherwise)
{
    const bool valid =
        QDate::isValid(1980 + (entry.dosDate >> 9), (entry.dosDate >> 5) & 0xF, entry.dosDate & 0x1F) &&
        QTime::isValid(entry.dosTime >> 11, (entry.dosTime >> 5) & 0x3F, (entry.dosTime & 0x1F) * 2);
    return valid ? ZipTime{entry.dosTime, entry.dosDate} : otherwise;
}
