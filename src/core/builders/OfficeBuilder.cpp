#include "core/builders/OfficeBuilder.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/ZipPackage.h"

#include <QDir>
#include <QFile>

namespace {

// Writes a part back as SetFileFromString would, but over the unpacked file and without a
// temporary file beside it: the file system flushes a file to disk at once when it is replaced
// or cut to nothing, costing milliseconds per part, and the private working folder needs no
// protection against half written parts (a failed build throws it away). Encoded piece by
// piece: a whole encoded copy of a long part would cost fresh memory.
void overwriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    bool written = file.open(QIODevice::ReadWrite);
    if (written) {
        EncodeTextInPieces(text, TextEncoding::Utf8, [&](QByteArrayView piece) {
            written = written && file.write(piece.data(), piece.size()) == piece.size();
        });
        written = written && file.flush() && file.resize(file.pos());
    }
    if (!written)
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()));
}

} // namespace

QStringList OfficePartsToFill(const QString &packageFolder, const QString &partPattern)
{
    const qsizetype slash = partPattern.lastIndexOf(u'/');
    const QString partFolder = partPattern.left(slash);
    const QStringList names =
        QDir(packageFolder + u'/' + partFolder)
            .entryList({partPattern.mid(slash + 1)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                       QDir::Unsorted);
    QStringList parts;
    for (const QString &name : names)
        parts.append(partFolder + u'/' + name);
    return parts;
}

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
{
    try {
        m_folder.emplace();
        m_package.emplace(templatePath);
        m_package->extractTo(m_folder->path());
        fillParts(partPattern, kind, filler);
    } catch (const std::exception &failure) {
        // The working folder goes with m_folder as the exception leaves.
        throw BuildError::templateProcessing(DescribeFailure(failure));
    }
}

void OfficeBuild::fillParts(const QString &partPattern, TOutputKind kind, const TemplateFiller &filler)
{
    for (const QString &relative : OfficePartsToFill(m_folder->path(), partPattern)) {
        const QString path = m_folder->path() + u'/' + relative;
        QString text = GetFileToString(path, TextEncoding::Utf8);
        if (text.isEmpty())
            throw PelkoError(QStringLiteral("The part \"%1\" is empty.").arg(relative));
        filler(text, kind);
        overwriteFile(path, text);
        m_filledParts.append(relative);
    }
}

void OfficeBuild::saveTo(const QString &path)
{
    try {
        m_package->packFolderInto(m_folder->path(), m_filledParts, path);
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
