/*
 * Takes one document through prepare, then save or discard, and turns the failures it catches into
 * fields of a BuildStepOutcome. The document waits in m_document between the steps, with its kind
 * in m_kind for saveTo. Save and discard both end in finish, which empties m_document, so another
 * save needs another prepare.
 */
#include "core/builders/BuildFlow.h"

#include "core/builders/PrepareDocument.h"

BuildStepOutcome BuildFlow::prepare(const QString &templatePath, OutputKind kind,
                                    const TemplateFiller &filler, EditionFormat format,
                                    const std::optional<QByteArray> &templateBytes)
{
    BuildStepOutcome outcome;
    // Dropped before the new build starts, so a failed prepare leaves hasDocument() false, not an
    // earlier document ready to save.
    m_document.reset();
    m_kind = kind;
    try {
        m_document = prepareDocument(templatePath, kind, filler, format, templateBytes);
    } catch (const BuildError &failure) {
        outcome.failure = failure;
    }
    return outcome;
}

BuildStepOutcome BuildFlow::saveTo(const QString &path, std::chrono::milliseconds pdfTimeLimit,
                                   PdfConversionCancel *pdfCancel)
{
    // The reference to path stays valid because save calls the writer before it returns.
    return save([this, &path, pdfTimeLimit, pdfCancel](PreparedDocument &document) {
        PdfConversion::saveDocument(document, m_kind, path, pdfTimeLimit, pdfCancel);
    });
}

BuildStepOutcome BuildFlow::save(const Writer &write)
{
    Q_ASSERT(m_document);
    BuildStepOutcome outcome;
    try {
        write(*m_document);
    } catch (const BuildError &failure) {
        outcome.failure = failure;
    } catch (const PdfCancelled &) {
        outcome.cancelled = true;
    } catch (const std::exception &failure) {
        // PdfUnavailable (LibreOffice went away since PDF was offered), a folder the writer could
        // not make, memory that ran out.
        outcome.failure = BuildError::cannotSave(failure);
    }
    // Reached after a caught failure or a cancel too, so one outcome can carry both failure and
    // cleanUpFailure.
    finish(outcome);
    return outcome;
}

BuildStepOutcome BuildFlow::discard()
{
    BuildStepOutcome outcome;
    finish(outcome);
    return outcome;
}

void BuildFlow::finish(BuildStepOutcome &outcome)
{
    // Whatever finishing meets, the document is done with: its memory goes now.
    const std::unique_ptr<PreparedDocument> document = std::move(m_document);
    // A discard after a failed prepare, or a second discard, stops here with an empty outcome.
    if (!document)
        return;
    try {
        document->finish();
    } catch (const BuildError &failure) {
        outcome.cleanUpFailure = failure;
    }
}
