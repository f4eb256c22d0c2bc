/*
 * Chooses by kind and edition format which builder to construct, and hands it the filler and any
 * template bytes already read.
 */
#include "core/builders/PrepareDocument.h"

#include "core/builders/OfficeBuild.h"
#include "core/builders/TextBuild.h"

std::unique_ptr<PreparedDocument> prepareDocument(const QString &templatePath, OutputKind kind,
                                                  const TemplateFiller &filler, EditionFormat format,
                                                  const std::optional<QByteArray> &templateBytes)
{
    // An edition without blocks builds exactly as it always did.
    if (format == EditionFormat::logic && (kind == okDOCX || kind == okPPTX))
        return std::make_unique<OfficeBuild>(templatePath, kind, format, filler, templateBytes);
    // An office kind gets here only with a format other than logic, and is built from a fixed
    // choice of parts instead of from the format.
    switch (kind) {
    case okDOCX:
        return std::make_unique<OfficeBuild>(templatePath, OfficeBuild::DocxParts, kind, filler,
                                             templateBytes);
    case okPPTX:
        return std::make_unique<OfficeBuild>(templatePath, OfficeBuild::PptxParts, kind, filler,
                                             templateBytes);
    // Text kinds go to TextBuild whatever the format, which it is not given.
    case okTXT:
    case okHTML:
        break;
    }
    return std::make_unique<TextBuild>(templatePath, kind, filler, templateBytes);
}
