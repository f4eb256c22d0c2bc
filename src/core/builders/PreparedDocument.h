#pragma once

#include "core/engine/OutputKind.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A document filled from its template and waiting for the path to save it to: the caller asks
// for the path (or gives up) between preparing and saving. prepareDocument makes one; BuildFlow
// takes it through saving and finishing as every build does.
//
// Whatever happens, nothing the build made for itself outlives the object.
class PreparedDocument
{
public:
    explicit PreparedDocument(const QString &templatePath);
    virtual ~PreparedDocument() = default;

    // The document as it is saved.
    virtual QByteArray documentBytes() const = 0;

    // Writes the document beside `path` and renames it over `path` once it is complete (see
    // writeFileReplacing: a link's target is replaced, a folder or device refused). Refuses to
    // replace the template itself. Throws BuildError (Stage::Save).
    void saveTo(const QString &path);
    // The same for one of many documents written into one folder at once (a batch's rows): a new
    // file is written without a name and named once complete (writeNewFile), one change of the
    // folder instead of two and no look-up of the name before; a name that is taken is replaced
    // as saveTo replaces it.
    void saveAtOnce(const QString &path);

    // Releases what the build made for itself, reporting what could not be removed.
    virtual void finish() {}

private:
    void replaceWith(const QString &path, const QByteArray &bytes);

    QString m_templatePath;
};

// The kind a template's extension (".txt", ".htm", ".html", ".docx", ".pptx", any letter case)
// calls for; none for any other extension.
std::optional<OutputKind> templateKindOf(const QString &templatePath);

// The path's extension with its dot, in lower case: what the save panel offers.
QString templateExtensionOf(const QString &templatePath);
