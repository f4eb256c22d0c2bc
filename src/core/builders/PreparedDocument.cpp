/*
 * Saves a filled document while refusing to replace its own template, and maps template extensions
 * to output kinds. The bytes come from documentBytes(), which a subclass supplies, and both ways
 * of saving go through replaceWith when a file may already be there. A failure on the way leaves
 * as BuildError::cannotSave.
 */
#include "core/builders/PreparedDocument.h"

#include "core/base/FileWriting.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Whether both paths name one file, through links or not.
bool isSameFile(const QString &path, const QString &other)
{
    struct stat first;
    struct stat second;
    // Device and inode together identify a file whatever its path, so a hard link to the template
    // counts as the template. A path where nothing exists yet fails stat and is no match.
    return ::stat(QFile::encodeName(path).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

PreparedDocument::PreparedDocument(const QString &templatePath)
    : m_templatePath(templatePath)
{
}

void PreparedDocument::saveTo(const QString &path)
{
    try {
        replaceWith(path, documentBytes());
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(failure);
    }
}

void PreparedDocument::saveAtOnce(const QString &path)
{
    try {
        const QByteArray bytes = documentBytes();
        // A name nothing had cannot be the template's.
        if (!writeNewFile(path, bytes))
            replaceWith(path, bytes);
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(failure);
    }
}

void PreparedDocument::replaceWith(const QString &path, const QByteArray &bytes)
{
    // An empty template path leaves nothing to protect. The error thrown here is caught by the
    // calling save method and wrapped there.
    if (!m_templatePath.isEmpty() && isSameFile(path, m_templatePath))
        throw PelkoError(QStringLiteral("\"%1\" is the template itself.").arg(path));
    writeFileReplacing(path, bytes);
}

QString templateExtensionOf(const QString &templatePath)
{
    // suffix() is what follows the last dot: "Offer.v2.DOCX" gives ".docx".
    const QString suffix = QFileInfo(templatePath).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

std::optional<OutputKind> templateKindOf(const QString &templatePath)
{
    const QString extension = templateExtensionOf(templatePath);
    if (extension == u".txt")
        return okTXT;
    if (extension == u".htm" || extension == u".html")
        return okHTML;
    if (extension == u".docx")
        return okDOCX;
    if (extension == u".pptx")
        return okPPTX;
    return std::nullopt;
}
