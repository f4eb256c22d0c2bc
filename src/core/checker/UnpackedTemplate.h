#pragma once

#include "core/builders/WorkingFolder.h"
#include "core/builders/ZipPackage.h"
#include "core/engine/OutputKind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An office template unpacked into a working folder of its own, for reading its parts and, for
// a repair, writing some back and packing the whole again. Unpacking and packing are the
// builds' own, with their guards against entries that lead out of the folder.
class UnpackedTemplate
{
public:
    // Throws PelkoError when the working folder cannot be made or the package cannot be opened
    // or unpacked.
    UnpackedTemplate(const QString &templatePath, TOutputKind kind);

    // The parts a build fills, relative to the package root, in the order it fills them.
    const QStringList &filledParts() const { return m_filledParts; }
    // Every other XML part, sorted: headers, footers, notes, layouts, masters and the like.
    QStringList otherXmlParts() const;

    // Throws PelkoError when the part cannot be read or written.
    QByteArray read(const QString &part) const;
    void write(const QString &part, const QByteArray &bytes);

    // Writes the package to `archivePath` (replacing a file there only once it is complete):
    // the parts written here as they are now, every other entry copied from the template.
    void packInto(const QString &archivePath);

private:
    WorkingFolder m_folder;
    TemplatePackage m_package;
    QStringList m_filledParts;
    QStringList m_writtenParts;
};
