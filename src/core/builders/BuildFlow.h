#pragma once

#include "core/base/EditionFormat.h"
#include "core/builders/BuildError.h"
#include "core/builders/PdfConversion.h"
#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateFiller.h"
#include "core/engine/OutputKind.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What a step of a build met: its own failure, and a failure to clean up after the build.
struct BuildStepOutcome {
    std::optional<BuildError> failure;
    std::optional<BuildError> cleanUpFailure;
    // The user stopped a conversion to PDF: nothing was written, and that is no failure.
    bool cancelled = false;
};

// One document built from its template in the steps every build takes, in the window, in
// pelko-build and in each row of a batch: prepare, then save or discard, and finish whatever the
// save met. The caller acts between the steps: it asks where to save, or looks at the document
// before anything is written.
//
//   BuildFlow build;
//   if (build.prepare(templatePath, kind, filler).failure)  // Stage::Template: nothing to save
//       ...
//   const BuildStepOutcome saved = build.saveTo(path);      // or discard(), or save(writer)
//
// The steps report failures rather than throw them, so that no caller can skip the finish. One
// step runs at a time; the flow may move to another thread between steps. A flow dropped between
// prepare and save leaves nothing behind either: the document releases what it made.
class BuildFlow
{
public:
    // Puts the document where the caller wants it. Whatever it throws is a failure to save.
    using Writer = std::function<void(PreparedDocument &document)>;

    // Reads the template and fills it (prepareDocument), as an edition of `format` does.
    // `templateBytes`, when given, are the template's, read already.
    BuildStepOutcome prepare(const QString &templatePath, OutputKind kind, const TemplateFiller &filler,
                             EditionFormat format = EditionFormat::Plain,
                             const std::optional<QByteArray> &templateBytes = std::nullopt);

    // Whether a prepared document waits to be saved or discarded.
    bool hasDocument() const { return m_document != nullptr; }
    // The prepared document, while hasDocument().
    const PreparedDocument &document() const { return *m_document; }

    // The next step once prepared, one of the three: each ends by finishing the document.
    // Saves at `path`: converted to PDF when the path ends in ".pdf" (a failure to save when
    // LibreOffice cannot make it), as it was built otherwise. `pdfCancel`, when given, can stop
    // the conversion from another thread; the outcome is then cancelled.
    BuildStepOutcome saveTo(const QString &path,
                            std::chrono::milliseconds pdfTimeLimit = PdfConversion::DefaultTimeLimit,
                            PdfConversionCancel *pdfCancel = nullptr);
    // Saves with the caller's writer (standard output, a folder made first).
    BuildStepOutcome save(const Writer &write);
    // Writes nothing.
    BuildStepOutcome discard();

private:
    void finish(BuildStepOutcome &outcome);

    std::unique_ptr<PreparedDocument> m_document;
    OutputKind m_kind = okTXT;
};
