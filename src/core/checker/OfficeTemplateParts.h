#pragma once

#include "core/base/EditionFormat.h"
#include "core/builders/PackageReader.h"
#include "core/engine/OutputKind.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The parts of an office template, read in memory with the builds' own package reader (which
// refuses packages that overlap, lead outside themselves or inflate past what they declare),
// for reading its parts and, for a repair, changing some and writing the whole package again.
class OfficeTemplateParts
{
public:
    // Throws PelkoError when the template cannot be read or is no package that can be read
    // safely.
    // The parts a build fills are those of an edition of `format`.
    OfficeTemplateParts(const QString &templatePath, OutputKind kind,
                        EditionFormat format = EditionFormat::Plain);

    // The parts a build fills, in the order it fills them.
    const QStringList &filledParts() const { return m_filledParts; }
    // Every other XML part, sorted: headers, footers, notes, layouts, masters and the like.
    QStringList otherXmlParts() const;

    // Throws PelkoError when the part is missing, declares more than a build would fill, or
    // cannot be inflated.
    QByteArray read(const QString &part) const;
    void write(const QString &part, const QByteArray &bytes);

    // Writes the package to `archivePath` (replacing a file there only once it is complete):
    // the parts written here as they are now, every other entry copied as it is stored.
    void packInto(const QString &archivePath) const;

private:
    std::optional<PackageReader> m_package;
    QHash<QString, qsizetype> m_entryOfName; // the entry a name stands for: where it last stands
    QStringList m_filledParts;
    QHash<QString, QByteArray> m_written;
};
