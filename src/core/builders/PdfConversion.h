#pragma once

#include "core/base/PelkoError.h"
#include "core/builders/PdfConversionCancel.h"
#include "core/engine/OutputKind.h"

#include <QByteArray>
#include <QByteArrayView>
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

// The conversion was cancelled (PdfConversionCancel): the converter was stopped, its folder
// removed, and no PDF written.
class PdfCancelled : public PelkoError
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
bool isPdfPath(const QString &path);

// The LibreOffice program: the one PELKO_SOFFICE names, else soffice or libreoffice on the PATH;
// empty when there is none.
QString libreOfficeProgram();

// Throws PdfUnavailable when a template of this kind cannot give a PDF here.
void requirePdfFor(OutputKind kind);

// The PDF of a built document of the given kind (okDOCX or okPPTX). The document and the
// profile go to a temporary folder of their own; however the conversion ends (success, failure,
// time limit, cancel, or SIGINT, SIGTERM or SIGHUP in a program that installed the interrupt
// clean-up), LibreOffice's whole process group is stopped and the folder removed. What
// LibreOffice says is read as it comes and only its last lines kept, for the message.
//
// Throws PdfUnavailable without LibreOffice; PdfCancelled once `cancel` (when given) is
// cancelled; PelkoError when LibreOffice fails, takes longer than `timeLimit`, or writes
// something that is not a whole PDF (one that begins with "%PDF-" and ends with "%%EOF",
// blanks after it allowed).
QByteArray convertToPdf(const QByteArray &document, OutputKind kind,
                        std::chrono::milliseconds timeLimit = DefaultTimeLimit,
                        PdfConversionCancel *cancel = nullptr);

// Whether the bytes have a PDF's header and end-of-file marker.
bool looksLikePdf(QByteArrayView bytes);

// Converts the document and writes the PDF at `pdfPath` as every document is written (beside
// it, then renamed over it). Throws PdfUnavailable, PdfCancelled (nothing written), or
// BuildError (Stage::Save) with the reason.
void saveAsPdf(const PreparedDocument &document, OutputKind kind, const QString &pdfPath,
               std::chrono::milliseconds timeLimit = DefaultTimeLimit, PdfConversionCancel *cancel = nullptr);

// Saves the document at `path`: as a PDF when the path ends in ".pdf", as it was built otherwise.
// Throws PdfUnavailable, PdfCancelled, or BuildError (Stage::Save). `cancel` matters for a PDF
// only.
void saveDocument(PreparedDocument &document, OutputKind kind, const QString &path,
                  std::chrono::milliseconds timeLimit = DefaultTimeLimit,
                  PdfConversionCancel *cancel = nullptr);

} // namespace PdfConversion
