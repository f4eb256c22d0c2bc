#include "core/builders/OfficeBuilder.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/ZipPackage.h"
#include "core/engine/SubstitutionBudget.h"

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

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
{
    try {
        m_folder.emplace();
        m_package.emplace(templatePath);
        m_package->extractTo(m_folder->path());
        // All the parts of the document draw on one budget.
        const SubstitutionBudget::Scope budget;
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
