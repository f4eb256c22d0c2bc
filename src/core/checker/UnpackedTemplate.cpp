/*
 * Unpacks an office package into a folder and works on the loose files from then on. The
 * constructor settles which parts a build fills. write() changes a file in the folder and also
 * notes the part's name, which packInto() hands on so that changed parts can be told from those
 * copied from the template.
 */
#include "core/checker/UnpackedTemplate.h"

#include "core/base/PelkoError.h"
#include "core/builders/OfficeBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

UnpackedTemplate::UnpackedTemplate(const QString &templatePath, TOutputKind kind)
    : m_package(templatePath)
{
    // Unpacking comes first, because the parts to fill are looked up in the folder.
    m_package.extractTo(m_folder.path());
    m_filledParts =
        OfficePartsToFill(m_folder.path(), kind == okPPTX ? OfficeBuild::PptxParts : OfficeBuild::DocxParts);
}

QStringList UnpackedTemplate::otherXmlParts() const
{
    const QDir root(m_folder.path());
    QStringList parts;
    QDirIterator files(root.path(), {QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString part = root.relativeFilePath(files.next());
        if (!m_filledParts.contains(part))
            parts.append(part);
    }
    parts.sort();
    return parts;
}

QByteArray UnpackedTemplate::read(const QString &part) const
{
    QFile file(m_folder.path() + u'/' + part);
    if (!file.open(QIODevice::ReadOnly))
        throw PelkoError(QStringLiteral("Cannot read the part \"%1\". %2").arg(part, file.errorString()));
    return file.readAll();
}

void UnpackedTemplate::write(const QString &part, const QByteArray &bytes)
{
    QFile file(m_folder.path() + u'/' + part);
    // QFile buffers what it is given; without the flush, a full disk could show only when the file
    // closes, where no error is raised.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw PelkoError(QStringLiteral("Cannot write the part \"%1\". %2").arg(part, file.errorString()));
    // A part written twice is listed once, and only after its bytes went out.
    if (!m_writtenParts.contains(part))
        m_writtenParts.append(part);
}

void UnpackedTemplate::packInto(const QString &archivePath)
{
    m_package.packFolderInto(m_folder.path(), m_writtenParts, archivePath);
}
