/*
 * Fills an Office template by unpacking it into a working folder, running the caller's filler over
 * the parts that match a pattern, and packing the folder again. The constructor does the unpacking
 * and filling; saveTo packs the result and finish removes the folder, so finish belongs after the
 * last saveTo. Each stage turns its failures into a BuildError of its own kind.
 */
#include "builders/OfficeBuilder.h"

#include "builders/BuildError.h"
#include "builders/StringFns.h"
#include "builders/ZipPackage.h"

#include <QDir>

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
{
    try {
        m_folder.emplace();
        ExtractPackage(templatePath, m_folder->path());
        fillParts(partPattern, kind, filler);
    } catch (const std::exception &failure) {
        // The working folder goes with m_folder as the exception leaves.
        throw BuildError::templateProcessing(DescribeFailure(failure));
    }
}

void OfficeBuild::fillParts(const QString &partPattern, TOutputKind kind, const TemplateFiller &filler)
{
    const qsizetype slash = partPattern.lastIndexOf(u'/');
    const QString partFolder = partPattern.left(slash);
    const QString namePattern = partPattern.mid(slash + 1);
    const QDir folder(m_folder->path() + u'/' + partFolder);
    const QStringList names =
        folder.entryList({namePattern}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Unsorted);
    for (const QString &name : names) {
        const QString relative = partFolder + u'/' + name;
        const QString path = folder.filePath(name);
        QString text = GetFileToString(path, TextEncoding::Utf8);
        if (text.isEmpty())
            throw PelkoError(QStringLiteral("The part \"%1\" is empty.").arg(relative));
        filler(text, kind);
        SetFileFromString(path, text, TextEncoding::Utf8);
        // Recorded once the filled text is written back, under the path inside the package and not
        // the one on disk.
        m_filledParts.append(relative);
    }
}

void OfficeBuild::saveTo(const QString &path)
{
    try {
        PackFolderInto(m_folder->path(), path);
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(DescribeFailure(failure));
    }
}

void OfficeBuild::finish()
{
    try {
        m_folder->remove();
    } catch (const std::exception &failure) {
        throw BuildError::cleanUp(DescribeFailure(failure));
    }
}
