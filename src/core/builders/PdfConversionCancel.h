#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>

// Cancels a conversion to PDF from another thread: the window's Cancel, run on the user-interface
// thread while the conversion runs on a worker.
//
// Pass the same object to PdfConversion::convertToPdf, saveAsPdf or saveDocument on the worker
// and call cancel() from anywhere, at any moment. cancel() returns at once: it kills the
// converter's process group (LibreOffice and every process it started) if one runs, and makes
// the conversion on the worker throw PdfCancelled promptly; before it throws, the conversion
// removes its private folder (the document, the converter's profile, the PDF) with the same code
// that cleans up on SIGINT, SIGTERM and SIGHUP, and no PDF is written. A conversion that had not
// yet started the converter does not start it. So once the worker's call has returned, nothing
// of the conversion is left: a window that closes waits for the worker first.
//
// One object serves one build; cancel() is final. The object must outlive the conversion.
class PdfConversionCancel
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // For the conversion: the converter's group from its start to its end. attach() returns
    // false, having killed the group, when cancel() came first.
    bool attach(qint64 group);
    void detach();

private:
    std::mutex m_mutex; // between cancel() and attach()/detach(): never a group that has ended
    std::atomic<bool> m_cancelled{false};
    qint64 m_group = 0;
};
