#include "core/builders/OfficeBuilder.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/engine/SubstitutionBudget.h"

#include <QDateTime>
#include <QHash>

namespace {

// Whether the entry is one of the parts `partPattern` names: the same folder, and a name that
// is the pattern's last component or, for "*.xml", any name ending so.
bool IsPartToFill(const QString &entryName, const QString &partPattern)
{
    const qsizetype slash = partPattern.lastIndexOf(u'/');
    const QStringView folder = QStringView(partPattern).left(slash + 1);
    const QStringView namePattern = QStringView(partPattern).mid(slash + 1);
    if (!entryName.startsWith(folder))
        return false;
    const QStringView name = QStringView(entryName).mid(folder.size());
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    if (namePattern.startsWith(u'*'))
        return name.endsWith(namePattern.mid(1));
    return name == namePattern;
}

// The zip format keeps local time to two seconds.
qint64 SecondsSinceEpoch(quint16 dosDate, quint16 dosTime)
{
    const QDateTime time(QDate(1980 + (dosDate >> 9), (dosDate >> 5) & 0xF, dosDate & 0x1F),
                         QTime(dosTime >> 11, (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2), Qt::LocalTime);
    return time.isValid() ? time.toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

} // namespace

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
    : PreparedDocument(templatePath)
{
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(templatePath);
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
    build(std::move(bytes), partPattern, kind, filler);
}

OfficeBuild::OfficeBuild(QByteArray templateBytes, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
    : PreparedDocument(QString())
{
    build(std::move(templateBytes), partPattern, kind, filler);
}

void OfficeBuild::build(QByteArray templateBytes, const QString &partPattern, TOutputKind kind,
                        const TemplateFiller &filler)
{
    try {
        m_template.emplace(std::move(templateBytes));
        // A name given twice is written once, where it last stands, as unpacking it would leave it;
        // folders get no entries of their own.
        QHash<QString, qsizetype> lastOfName;
        const QList<PackageEntry> &entries = m_template->entries();
        for (qsizetype index = 0; index < entries.size(); ++index)
            lastOfName.insert(entries.at(index).name, index);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // All the parts of the document draw on one budget.
        const SubstitutionBudget::Scope budget;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const PackageEntry &entry = entries.at(index);
            if (entry.isFolder() || lastOfName.value(entry.name) != index)
                continue;
            if (IsPartToFill(entry.name, partPattern)) {
                QString text = DecodeText(m_template->read(entry, MostPartBytes), TextEncoding::Utf8);
                if (text.isEmpty())
                    throw PelkoError(QStringLiteral("The part \"%1\" is empty.").arg(entry.name));
                filler(text, kind);
                m_entries.append({entry.name, Deflate([&text](const auto &write) {
                                      EncodeTextInPieces(text, TextEncoding::Utf8, write);
                                  }),
                                  now});
                m_filledParts.append(entry.name);
                continue;
            }
            DeflatedEntry copy;
            if (entry.method == PackageReader::DeflatedMethod) {
                copy.borrowed = m_template->storedBytes(entry);
                copy.crc = entry.crc;
                copy.size = entry.size;
            } else {
                copy = Deflate(m_template->storedBytes(entry));
            }
            m_entries.append({entry.name, std::move(copy), SecondsSinceEpoch(entry.dosDate, entry.dosTime)});
        }
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
}

QByteArray OfficeBuild::documentBytes() const
{
    PackageWriter writer;
    for (const OutputEntry &entry : m_entries)
        writer.add(entry.name, entry.data, entry.modified);
    return writer.finish();
}
