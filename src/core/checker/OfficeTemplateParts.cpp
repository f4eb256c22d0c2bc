/*
 * Holds a template's package in memory and lays changed parts over it. The constructor indexes the
 * entries by name and picks out those a build fills; reads look among the changed parts first and
 * then in the package. Nothing reaches disk until packing, which walks the template's entries
 * again and takes the changed bytes where there are some.
 */
#include "core/checker/OfficeTemplateParts.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/builders/Deflate.h"
#include "core/builders/OfficeBuild.h"
#include "core/builders/PackageCopy.h"
#include "core/builders/PackageWriter.h"

#include <QDateTime>

OfficeTemplateParts::OfficeTemplateParts(const QString &templatePath, OutputKind kind, EditionFormat format)
{
    m_package.emplace(readRegularFile(templatePath));
    const QList<PackageEntry> &entries = m_package->entries();
    for (const qsizetype index : entriesToWriteAgain(*m_package)) {
        const QString &name = entries.at(index).name;
        m_entryOfName.insert(name, index);
        // Every kind but okPPTX is matched against the parts of a Word document.
        if (isOfficePartToFill(name, kind == okPPTX ? okPPTX : okDOCX, format))
            m_filledParts.append(name);
    }
}

QStringList OfficeTemplateParts::otherXmlParts() const
{
    QStringList parts;
    for (auto entry = m_entryOfName.cbegin(); entry != m_entryOfName.cend(); ++entry) {
        if (entry.key().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) &&
            !m_filledParts.contains(entry.key()))
            parts.append(entry.key());
    }
    // A QHash has no fixed order of its own, so without sorting the list could differ from run to
    // run.
    parts.sort();
    return parts;
}

QByteArray OfficeTemplateParts::read(const QString &part) const
{
    // Changes build on each other: the repair joins references in a part, writes it, then reads it
    // again to join block tags.
    if (const auto written = m_written.constFind(part); written != m_written.cend())
        return *written;
    const auto entry = m_entryOfName.constFind(part);
    if (entry == m_entryOfName.cend())
        throw PelkoError(QStringLiteral("The template has no part \"%1\".").arg(part));
    return m_package->read(m_package->entries().at(*entry), OfficeBuild::MostPartBytes);
}

void OfficeTemplateParts::write(const QString &part, const QByteArray &bytes)
{
    // Packing goes through the template's entries alone, so bytes under a new name would be
    // silently left out.
    if (!m_entryOfName.contains(part))
        throw PelkoError(QStringLiteral("The template has no part \"%1\".").arg(part));
    m_written.insert(part, bytes);
}

void OfficeTemplateParts::packInto(const QString &archivePath) const
{
    const QList<PackageEntry> &entries = m_package->entries();
    const ZipTime now = ZipTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QList<DeflatedEntry> data; // alive until the writer is done
    QList<const PackageEntry *> written;
    for (const qsizetype index : entriesToWriteAgain(*m_package)) {
        const PackageEntry &entry = entries.at(index);
        const auto changed = m_written.constFind(entry.name);
        data.append(changed == m_written.cend() ? unchangedEntry(*m_package, entry) : deflate(*changed));
        written.append(&entry);
    }
    PackageWriter writer;
    // Both lists were filled in the same loop, so index i means the same entry in each.
    for (qsizetype i = 0; i < written.size(); ++i) {
        const PackageEntry &entry = *written.at(i);
        writer.add(entry.name, data.at(i), m_written.contains(entry.name) ? now : modifiedTimeOf(entry, now));
    }
    writeFileReplacing(archivePath, writer.finish());
}
