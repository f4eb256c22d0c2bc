/*
 * Fills a text template when constructed and writes it as UTF-8 in saveTo, turning a failure in
 * either into a BuildError.
 */
#include "core/builders/TextBuilder.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/engine/SubstitutionBudget.h"

TextBuild::TextBuild(const QString &templatePath, TOutputKind kind, const TemplateFiller &filler)
{
    try {
        m_text = GetFileToString(templatePath);
        // Tested before filling, so only the template itself must not be empty; a filled text that
        // comes out empty is accepted.
        if (m_text.isEmpty())
            throw PelkoError(BuildMessage::EmptyTemplate);
        const SubstitutionBudget::Scope budget;
        filler(m_text, kind);
    } catch (const std::exception &failure) {
        throw BuildError::templateUnusable(DescribeFailure(failure));
    }
}

void TextBuild::saveTo(const QString &path)
{
    try {
        SetFileFromString(path, m_text, TextEncoding::Utf8);
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(DescribeFailure(failure));
    }
}
