/*
 * Turns a built DOCX or PPTX into PDF bytes by running LibreOffice as a child process in a
 * temporary folder, and writes the result to the path asked for. saveDocument picks the route by
 * the path's extension, and saveAsPdf writes only what convertToPdf hands back. convertToPdf
 * writes the input, starts the program, reads its output until it ends, is cancelled or runs out
 * of time, and then checks the file it made. The cancel object is shared with another thread, so
 * it is looked at again after each step that can take long.
 */
#include "core/builders/PdfConversion.h"

#include "core/base/InterruptCleanup.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

namespace {

const QString InstallHint = QStringLiteral(
    "PDF documents are made with LibreOffice, which is not installed. Install it (for example the "
    "Debian packages libreoffice-writer-nogui and libreoffice-impress-nogui), or set PELKO_SOFFICE "
    "to its soffice program.");

QString extensionOf(OutputKind kind)
{
    return kind == okPPTX ? QStringLiteral("pptx") : QStringLiteral("docx");
}

// The end of what the converter says, kept within a fixed size however much it writes: the last
// lines are the ones that tell why it failed.
class OutputTail
{
public:
    // Trimming waits until more than 8192 bytes are held and then goes back to the last 4096, so a
    // small read seldom moves the buffer. With 8000 bytes held, a read of 300 makes 8300 and the
    // first 4204 are dropped.
    void append(const QByteArray &bytes)
    {
        m_bytes += bytes;
        if (m_bytes.size() > 2 * Kept) {
            m_bytes.remove(0, m_bytes.size() - Kept);
            m_cut = true;
        }
    }

    QString lastLines() const
    {
        QByteArray kept = m_bytes.size() > Kept ? m_bytes.right(Kept) : m_bytes;
        // Just after a trim the buffer holds exactly 4096 bytes, so its size alone would not show
        // that the first line may be broken; m_cut does.
        if (m_cut || m_bytes.size() > Kept) {
            // Begin at a whole line, not in the middle of a character.
            const qsizetype lineEnd = kept.indexOf('\n');
            if (lineEnd >= 0)
                kept.remove(0, lineEnd + 1);
        }
        QList<QByteArray> lines = kept.trimmed().split('\n');
        if (lines.size() > ShownLines)
            lines = lines.mid(lines.size() - ShownLines);
        return QString::fromLocal8Bit(lines.join('\n')).trimmed();
    }

private:
    static constexpr qsizetype Kept = 4096;
    static constexpr qsizetype ShownLines = 10;
    QByteArray m_bytes;
    bool m_cut = false;
};

// Blanks that may follow a PDF's end-of-file marker.
bool isPdfTrailingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

[[noreturn]] void throwCancelled()
{
    throw PdfCancelled(QStringLiteral("The conversion to PDF was cancelled."));
}

} // namespace

namespace PdfConversion {

bool isPdfPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

QString libreOfficeProgram()
{
    const QString given = qEnvironmentVariable("PELKO_SOFFICE");
    // A PELKO_SOFFICE that is set decides alone: when nothing that can be run is found for it, the
    // result is empty and the two usual names below are not tried. A bare program name is looked
    // up on the PATH.
    if (!given.isEmpty())
        return QFileInfo(given).isExecutable() ? given : QStandardPaths::findExecutable(given);
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void requirePdfFor(OutputKind kind)
{
    // The kind is tested first, so a text template is refused for its kind and not with the advice
    // to install LibreOffice.
    if (kind != okDOCX && kind != okPPTX)
        throw PdfUnavailable(
            QStringLiteral("A PDF is made from a Word or PowerPoint template (.docx or .pptx) only."));
    if (libreOfficeProgram().isEmpty())
        throw PdfUnavailable(InstallHint);
}

bool looksLikePdf(QByteArrayView bytes)
{
    // Blanks are skipped from the back: with "%%EOF" and a line end of two characters, end stops
    // two bytes before the size. Empty input leaves end at 0 and fails the header test.
    qsizetype end = bytes.size();
    while (end > 0 && isPdfTrailingSpace(bytes.at(end - 1)))
        --end;
    return bytes.startsWith("%PDF-") && bytes.first(end).endsWith("%%EOF");
}

QByteArray convertToPdf(const QByteArray &document, OutputKind kind, std::chrono::milliseconds timeLimit,
                        PdfConversionCancel *cancel)
{
    requirePdfFor(kind);
    if (cancel && cancel->isCancelled())
        throwCancelled();
    const QString program = libreOfficeProgram();
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/pelko-pdf-XXXXXX"));
    if (!work.isValid())
        throw PelkoError(QStringLiteral("Cannot make a temporary folder for the conversion to PDF. ") +
                         work.errorString());
    // The folder holds the client's document: it goes, with the converter, however this ends.
    ProcessWorkspace workspace(QFile::encodeName(work.path()));
    // Locals go in reverse order of declaration: the cancel object is detached first, then soffice
    // goes, then this guard runs, and work removes its folder last.
    const auto ended = qScopeGuard([&workspace] { workspace.end(); });
    const QString input = work.filePath(QStringLiteral("document.") + extensionOf(kind));
    writeFileReplacing(input, document);

    QProcess soffice;
    soffice.setProgram(program);
    soffice.setArguments({QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--invisible"),
                          QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                          work.path(), input});
    // Errors written to the standard error stream reach readAll() too, and so the tail shown in
    // the message.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that it can be stopped whole: its start script runs the real program
    // as a child.
    soffice.setChildProcessModifier([] { ::setpgid(0, 0); });
    soffice.start();
    if (!soffice.waitForStarted(30000))
        throw PelkoError(
            QStringLiteral("LibreOffice (%1) could not be started: %2").arg(program, soffice.errorString()));
    // setpgid(0, 0) made the child the leader of a group whose id is its own process id, so the
    // process id serves as the group id here and below.
    workspace.setProcessGroup(soffice.processId());
    // A cancel since the check at the top makes attach() kill the group and return false. The wait
    // gives the process up to 5 seconds to be gone before its folder is removed.
    if (cancel && !cancel->attach(soffice.processId())) {
        soffice.waitForFinished(5000);
        throwCancelled();
    }
    const auto detached = qScopeGuard([cancel] {
        if (cancel)
            cancel->detach();
    });

    // Read as it comes, so that a converter that writes without end costs no more than the tail.
    OutputTail said;
    // The limit counts from here; the wait for the start, up to 30 seconds, is not part of it.
    const QDeadlineTimer deadline(timeLimit);
    while (soffice.state() != QProcess::NotRunning) {
        if (cancel && cancel->isCancelled())
            break;
        if (deadline.hasExpired()) {
            killProcessGroup(soffice.processId());
            soffice.waitForFinished(5000);
            throw PelkoError(
                QStringLiteral("LibreOffice did not finish converting the document to PDF within "
                               "%1 seconds, and was stopped.")
                    .arg(double(timeLimit.count()) / 1000.0));
        }
        // Short waits let a cancel or the end of the time be noticed while the converter is
        // silent: with 3000 ms left it waits 200, with 50 left it waits 50. The lower bound of 1
        // also keeps out -1, which Qt takes as a wait without limit.
        soffice.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 200)));
        said.append(soffice.readAll());
    }
    // cancel() kills the group itself, so the loop may have ended because the process did. Without
    // this second look the cancel would be reported as a failure of LibreOffice.
    if (cancel && cancel->isCancelled()) {
        killProcessGroup(soffice.processId());
        soffice.waitForFinished(5000);
        throwCancelled();
    }
    // Output that arrived after the loop's last read still belongs in the message.
    said.append(soffice.readAll());
    const QString pdfPath = work.filePath(QStringLiteral("document.pdf"));
    // LibreOffice names its output after the input, so document.docx gives document.pdf. An exit
    // code of 0 is not enough: the file must be there, and its content is checked below.
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFile::exists(pdfPath)) {
        const QString lines = said.lastLines();
        throw PelkoError(QStringLiteral("LibreOffice could not convert the document to PDF.") +
                         (lines.isEmpty() ? QString() : u' ' + lines));
    }
    QByteArray pdf = readRegularFile(pdfPath);
    if (!looksLikePdf(pdf))
        throw PelkoError(
            QStringLiteral("LibreOffice did not make a PDF of the document: what it wrote is not "
                           "a whole PDF file."));
    return pdf;
}

void saveAsPdf(const PreparedDocument &document, OutputKind kind, const QString &pdfPath,
               std::chrono::milliseconds timeLimit, PdfConversionCancel *cancel)
{
    // Refuses before the document is asked for its bytes.
    requirePdfFor(kind);
    try {
        const QByteArray pdf = convertToPdf(document.documentBytes(), kind, timeLimit, cancel);
        // The last point at which a cancel counts: one that comes later no longer stops the write.
        if (cancel && cancel->isCancelled())
            throwCancelled();
        writeFileReplacing(pdfPath, pdf);
    } catch (const PdfUnavailable &) {
        // Passed on as it is, like PdfCancelled below. Both handlers must stand before the one for
        // std::exception, which would turn them into a BuildError.
        throw;
    } catch (const PdfCancelled &) {
        throw;
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(failure);
    }
}

void saveDocument(PreparedDocument &document, OutputKind kind, const QString &path,
                  std::chrono::milliseconds timeLimit, PdfConversionCancel *cancel)
{
    if (isPdfPath(path))
        saveAsPdf(document, kind, path, timeLimit, cancel);
    else
        document.saveTo(path);
}

} // namespace PdfConversion
