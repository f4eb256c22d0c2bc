#pragma once

#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateFiller.h"

#include <optional>

// A text or HTML document: the template read with byte-order-mark detection and filled
// whole, written as UTF-8 with a mark and LF line ends.
class TextBuild : public PreparedDocument
{
public:
    // Throws BuildError (Stage::Template, "Cannot use the specified template file...") when
    // the template cannot be read or is not a regular file, is empty ("Operation aborted") or
    // cannot be filled.
    // `templateBytes`, when given, are the template's, read already (a batch reads them once for
    // all its rows).
    TextBuild(const QString &templatePath, OutputKind kind, const TemplateFiller &filler,
              const std::optional<QByteArray> &templateBytes = std::nullopt);

    QByteArray documentBytes() const override;

    const QString &text() const { return m_text; }

private:
    QString m_text;
};
