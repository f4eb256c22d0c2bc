#include "core/builders/PreparedDocument.h"

#include "core/builders/OfficeBuilder.h"
#include "core/builders/TextBuilder.h"

#include <QFileInfo>

QString TemplateExtensionOf(const QString &templatePath)
{
    const QString suffix = QFileInfo(templatePath).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

std::optional<TOutputKind> TemplateKindOf(const QString &templatePath)
{
    const QString extension = TemplateExtensionOf(templatePath);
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

std::unique_ptr<PreparedDocument> PrepareDocument(const QString &templatePath, TOutputKind kind,
                                                  const TemplateFiller &filler)
{
    switch (kind) {
    case okDOCX:
        return std::make_unique<OfficeBuild>(templatePath, OfficeBuild::DocxParts, kind, filler);
    case okPPTX:
        return std::make_unique<OfficeBuild>(templatePath, OfficeBuild::PptxParts, kind, filler);
    case okTXT:
    case okHTML:
        break;
    }
    return std::make_unique<TextBuild>(templatePath, kind, filler);
}
