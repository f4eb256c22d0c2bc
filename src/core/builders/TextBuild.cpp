/*
 * Fills a text template in the constructor and keeps the result, so documentBytes() only has to
 * encode it.
 */
#include "core/builders/TextBuild.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/engine/SubstitutionBudget.h"

TextBuild::TextBuild(const QString &templatePath, OutputKind kind, const TemplateFiller &filler,
                     const std::optional<QByteArray> &templateBytes)
    : PreparedDocument(templatePath)
{
    try {
        m_text = decodeText(templateBytes ? *templateBytes : readRegularFile(templatePath));
        if (m_text.isEmpty())
            throw PelkoError(BuildMessage::EmptyTemplate);
        // Lives to the end of the try block, so it spans the whole filler call and is released
        // even when the filler throws.
        const SubstitutionBudget::Scope budget;
        filler(m_text, kind);
    } catch (const std::exception &failure) {
        throw BuildError::templateUnusable(failure);
    }
}

QByteArray TextBuild::documentBytes() const
{
    return encodeText(m_text, TextEncoding::Utf8);
}
