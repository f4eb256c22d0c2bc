#pragma once

#include "core/base/PelkoError.h"
#include "core/engine/OutputKind.h"

#include <QByteArray>
#include <QString>

#include <chrono>

class PreparedDocument;

// A PDF was asked for and cannot be made here at all: LibreOffice is not installed, or the
// template is not a Word or PowerPoint one. Nothing was written.
class PdfUnavailable : public PelkoError
{
public:
    using PelkoError::PelkoError;
};

// PDF documents are built as DOCX or PPTX and converted by LibreOffice, run headless with a
// profile folder of its own for every conversion: it then works while the user has LibreOffice
// open, and conversions running side by side do not wait for each other's profile lock.
namespace PdfConversion {

inline constexpr std::chrono::seconds DefaultTimeLimit{120};

// Whether the path asks for a PDF (".pdf", any letter case).
bool IsPdfPath(const QString &path);

// The LibreOffice program: the one PELKO_SOFFICE names, else soffice or libreoffice on the PATH;
// empty when there is none.
QString LibreOfficeProgram();

// Throws PdfUnavailable when a template of this kind cannot give a PDF here.
void RequirePdfFor(TOutputKind kind);

// The PDF of a built document of the given kind (okDOCX or okPPTX). The document and the
// profile go to a temporary folder of their own, removed afterwards. Throws PdfUnavailable
// without LibreOffice, PelkoError when LibreOffice fails or takes longer than `timeLimit` (it is
// then stopped).
QByteArray ConvertToPdf(const QByteArray &document, TOutputKind kind,
                        std::chrono::milliseconds timeLimit = DefaultTimeLimit);

// Converts the document and writes the PDF at `pdfPath` as every document is written (beside
// it, then renamed over it). Throws PdfUnavailable, or BuildError (Stage::Save) with the reason.
void SaveAsPdf(const PreparedDocument &document, TOutputKind kind, const QString &pdfPath,
               std::chrono::milliseconds timeLimit = DefaultTimeLimit);

// Saves the document at `path`: as a PDF when the path ends in ".pdf", as it was built otherwise.
// Throws PdfUnavailable, or BuildError (Stage::Save).
void SaveDocument(PreparedDocument &document, TOutputKind kind, const QString &path,
                  std::chrono::milliseconds timeLimit = DefaultTimeLimit);

} // namespace PdfConversion
