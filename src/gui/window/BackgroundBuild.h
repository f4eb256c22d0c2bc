#pragma once

#include "core/builders/BuildFlow.h"

#include <QFuture>
#include <QObject>

#include <functional>

// One document build (BuildFlow) whose slow steps run on a worker thread, so that the window stays
// responsive while a large template is filled or a large document is written. The window
// starts the steps one at a time on the user-interface thread: prepare, then saveTo or
// discard. Each step's outcome reaches its continuation back on the user-interface thread;
// a continuation that ends the build uses deleteLater(), never delete. While a step runs the
// application shows the busy cursor.
//
// Destroying the build stops a conversion to PDF under way and waits for a step still running
// (its continuation is dropped); whatever the build made for itself goes with it.
class BackgroundBuild : public QObject
{
public:
    using Outcome = BuildStepOutcome;
    using Continuation = std::function<void(const Outcome &)>;

    explicit BackgroundBuild(QObject *parent = nullptr);
    ~BackgroundBuild() override;

    bool isStepRunning() const { return m_stepRunning; }

    // Reads and fills the template. `filler` runs on the worker thread.
    void prepare(const QString &templatePath, OutputKind kind, TemplateFiller filler, Continuation then,
                 EditionFormat format = EditionFormat::Plain);
    // Writes the prepared document to `path` (converted to PDF when it ends in ".pdf"), then
    // cleans up.
    void saveTo(const QString &path, Continuation then);
    // Cleans up without writing anything.
    void discard(Continuation then);
    // Stops a conversion to PDF under way, or keeps one from starting: saveTo's step then ends
    // cancelled, having written nothing. Final; other steps go on as before.
    void cancelPdfConversion() { m_pdfCancel.cancel(); }

private:
    void start(std::function<Outcome()> step, Continuation then);

    BuildFlow m_flow; // used by one step at a time
    PdfConversionCancel m_pdfCancel;
    QFuture<Outcome> m_step;
    bool m_stepRunning = false;
};
