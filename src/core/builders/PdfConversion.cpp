#include "core/builders/PdfConversion.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

const QString InstallHint = QStringLiteral(
    "PDF documents are made with LibreOffice, which is not installed. Install it (for example the "
    "Debian packages libreoffice-writer-nogui and libreoffice-impress-nogui), or set PELKO_SOFFICE "
    "to its soffice program.");

QString ExtensionOf(TOutputKind kind)
{
    return kind == okPPTX ? QStringLiteral("pptx") : QStringLiteral("docx");
}

// Stops LibreOffice and whatever it started: its start script runs the real program as a child.
void StopProcessGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

namespace PdfConversion {

bool IsPdfPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

QString LibreOfficeProgram()
{
    const QString given = qEnvironmentVariable("PELKO_SOFFICE");
    if (!given.isEmpty())
        return QFileInfo(given).isExecutable() ? given : QStandardPaths::findExecutable(given);
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void RequirePdfFor(TOutputKind kind)
{
    if (kind != okDOCX && kind != okPPTX)
        throw PdfUnavailable(
            QStringLiteral("A PDF is made from a Word or PowerPoint template (.docx or .pptx) only."));
    if (LibreOfficeProgram().isEmpty())
        throw PdfUnavailable(InstallHint);
}

QByteArray ConvertToPdf(const QByteArray &document, TOutputKind kind, std::chrono::milliseconds timeLimit)
{
    RequirePdfFor(kind);
    const QString program = LibreOfficeProgram();
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/pelko-pdf-XXXXXX"));
    if (!work.isValid())
        throw PelkoError(QStringLiteral("Cannot make a temporary folder for the conversion to PDF. ") +
                         work.errorString());
    const QString input = work.filePath(QStringLiteral("document.") + ExtensionOf(kind));
    WriteFileReplacing(input, document);

    QProcess soffice;
    soffice.setProgram(program);
    soffice.setArguments({QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--invisible"),
                          QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                          work.path(), input});
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that a conversion past its time can be stopped whole.
    soffice.setChildProcessModifier([] { ::setpgid(0, 0); });
    soffice.start();
    if (!soffice.waitForStarted(30000))
        throw PelkoError(
            QStringLiteral("LibreOffice (%1) could not be started: %2").arg(program, soffice.errorString()));
    if (!soffice.waitForFinished(int(timeLimit.count()))) {
        StopProcessGroup(soffice);
        throw PelkoError(QStringLiteral("LibreOffice did not finish converting the document to PDF within "
                                        "%1 seconds, and was stopped.")
                             .arg(double(timeLimit.count()) / 1000.0));
    }
    const QString pdfPath = work.filePath(QStringLiteral("document.pdf"));
    const QString said = QString::fromLocal8Bit(soffice.readAll()).trimmed();
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFile::exists(pdfPath))
        throw PelkoError(QStringLiteral("LibreOffice could not convert the document to PDF.") +
                         (said.isEmpty() ? QString() : u' ' + said));
    return ReadRegularFile(pdfPath);
}

void SaveAsPdf(const PreparedDocument &document, TOutputKind kind, const QString &pdfPath,
               std::chrono::milliseconds timeLimit)
{
    RequirePdfFor(kind);
    try {
        WriteFileReplacing(pdfPath, ConvertToPdf(document.documentBytes(), kind, timeLimit));
    } catch (const PdfUnavailable &) {
        throw;
    } catch (const std::exception &failure) {
        throw BuildError::cannotSave(failure);
    }
}

void SaveDocument(PreparedDocument &document, TOutputKind kind, const QString &path,
                  std::chrono::milliseconds timeLimit)
{
    if (IsPdfPath(path))
        SaveAsPdf(document, kind, path, timeLimit);
    else
        document.saveTo(path);
}

} // namespace PdfConversion
