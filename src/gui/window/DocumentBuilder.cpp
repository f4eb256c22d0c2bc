#include "gui/window/DocumentBuilder.h"

#include "core/base/PelkoError.h"
#include "core/builders/BuildFlow.h"
#include "core/builders/EngineFiller.h"
#include "core/builders/PdfConversion.h"
#include "core/builders/PreparedDocument.h"
#include "core/edition/Configuration.h"
#include "core/engine/TemplateEngine.h"
#include "core/session/BuiltAnswersStore.h"
#include "core/session/ProjectSession.h"
#include "gui/window/BackgroundBuild.h"
#include "gui/window/Dialogs.h"
#include "gui/window/FilePanels.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// The save panel's filter for a document of `kind` with `extension` (".txt").
QString savePanelFilter(std::optional<OutputKind> kind, const QString &extension)
{
    QString name;
    switch (kind.value_or(okTXT)) {
    case okTXT:
        name = DocumentBuilder::tr("Text document");
        break;
    case okHTML:
        name = DocumentBuilder::tr("Web page");
        break;
    case okDOCX:
        name = DocumentBuilder::tr("Word document");
        break;
    case okPPTX:
        name = DocumentBuilder::tr("PowerPoint presentation");
        break;
    }
    if (!kind)
        name = DocumentBuilder::tr("Document");
    return QStringLiteral("%1 (*%2)|*%2").arg(name, extension);
}

} // namespace

DocumentBuilder::DocumentBuilder(ProjectSession &session, Dialogs &dialogs, BuiltAnswersStore *keptAnswers,
                                 QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_keptAnswers(keptAnswers)
    , m_window(window)
{
    setObjectName(QStringLiteral("documentBuilder"));
    m_documentSavePanel.title = tr("Save the document");
}

DocumentBuilder::~DocumentBuilder()
{
    // A build still under way is waited for: it fills with what the builder owns.
    delete m_build;
    m_build = nullptr;
    m_keeping.waitForFinished();
    delete m_pdfProgress;
}

void DocumentBuilder::setDataFolder(const QString &dataFolder)
{
    m_dataFolder = dataFolder;
    // A new folder has lists of its own.
    m_engine.reset();
}

bool DocumentBuilder::build(const QString &templatePath, OutputKind kind, const QString &extension)
{
    if (isBuilding())
        return false;
    // The worker fills from its own copy of the answers, with the engine no other build uses
    // meanwhile; the same answers are kept once the document is written.
    // The edition's format decides which parts are filled and whether blocks are resolved.
    EditionFormat format = EditionFormat::Plain;
    try {
        format = readEditionFormat(m_dataFolder);
    } catch (const PelkoError &error) {
        m_dialogs.showError(m_window, error.message());
        return true;
    }
    m_buildAnswers = m_session.answers();
    TemplateFiller filler = engineFiller(templateEngine(), m_buildAnswers, format);
    m_build = new BackgroundBuild(this);
    m_saveRefused = false;
    emit buildStarted();
    m_build->prepare(
        templatePath, kind, std::move(filler),
        [this, extension](const BuildStepOutcome &prepared) { documentPrepared(prepared, extension); },
        format);
    return true;
}

void DocumentBuilder::cancelPdfConversion()
{
    if (m_build)
        m_build->cancelPdfConversion();
}

void DocumentBuilder::endWithoutSaving()
{
    if (!isBuilding())
        return;
    m_saveRefused = true;
    m_build->cancelPdfConversion();
}

void DocumentBuilder::documentPrepared(const BuildStepOutcome &prepared, const QString &extension)
{
    if (prepared.failure) {
        m_dialogs.showError(m_window, prepared.failure->message());
        endBuild(prepared);
        return;
    }
    bool pathChosen = false;
    if (!m_saveRefused) {
        m_documentSavePanel.fileName.clear();
        // The panel names the kind built, so that the user sees what the file will be.
        const std::optional<OutputKind> kind = templateKindOf(extension);
        m_documentSavePanel.filter = savePanelFilter(kind, extension);
        // A Word or PowerPoint document can be saved as PDF too, where LibreOffice can make it.
        if ((kind == okDOCX || kind == okPPTX) && !PdfConversion::libreOfficeProgram().isEmpty())
            m_documentSavePanel.filter += tr("|PDF document (*.pdf)|*.pdf");
        m_documentSavePanel.defaultExt = extension.mid(1);
        pathChosen = chooseFileToSave(m_dialogs, m_window, m_documentSavePanel);
    }
    if (!pathChosen) {
        m_build->discard([this](const BuildStepOutcome &discarded) { endBuild(discarded); });
        return;
    }
    const QString path = m_documentSavePanel.fileName;
    if (PdfConversion::isPdfPath(path))
        showPdfProgress();
    m_build->saveTo(path, [this, path](const BuildStepOutcome &written) { documentWritten(written, path); });
}

void DocumentBuilder::showPdfProgress()
{
    // Not modal: Finish, and closing the window, stop the conversion too.
    m_pdfProgress = new QProgressDialog(tr("Converting the document to PDF with LibreOffice…"), tr("&Cancel"),
                                        0, 0, m_window);
    m_pdfProgress->setObjectName(QStringLiteral("pdfProgress"));
    m_pdfProgress->setWindowTitle(tr("Saving as PDF"));
    m_pdfProgress->setAutoReset(false);
    m_pdfProgress->setAutoClose(false);
    m_pdfProgress->setMinimumDuration(0);
    connect(m_pdfProgress, &QProgressDialog::canceled, this, &DocumentBuilder::cancelPdfConversion);
    m_pdfProgress->show();
}

void DocumentBuilder::documentWritten(const BuildStepOutcome &written, const QString &path)
{
    delete std::exchange(m_pdfProgress, nullptr);
    // A conversion the user stopped wrote nothing and needs no word.
    if (written.failure)
        m_dialogs.showError(m_window, written.failure->message());
    if (written.failure || written.cancelled) {
        endBuild(written);
        return;
    }
    keepAnswers(written, path);
}

void DocumentBuilder::keepAnswers(const BuildStepOutcome &written, const QString &path)
{
    const auto saved = [this, written, path](const QString &failure) {
        // Answers that could not be kept stay unsaved: closing asks about them.
        if (failure.isEmpty())
            m_session.noteDocumentSaved(path);
        else
            qWarning("%s", qPrintable(failure));
        emit documentSaved(path);
        endBuild(written);
    };
    if (!m_keptAnswers) {
        saved(QString());
        return;
    }
    // Answers of megabytes take a while to write: the window goes on meanwhile.
    m_keeping.waitForFinished();
    m_keeping = QtConcurrent::run([store = *m_keptAnswers, answers = m_buildAnswers, path] {
        try {
            store.keep(answers, path, QDateTime::currentDateTimeUtc());
            return QString();
        } catch (const PelkoError &error) {
            return error.message();
        } catch (const std::exception &) {
            return QStringLiteral("Cannot keep the answers of \"%1\".").arg(path);
        }
    });
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, saved] {
        watcher->deleteLater();
        saved(watcher->result());
    });
    watcher->setFuture(m_keeping);
}

void DocumentBuilder::endBuild(const BuildStepOutcome &last)
{
    if (last.cleanUpFailure)
        m_dialogs.showError(m_window, last.cleanUpFailure->message());
    // Ended from inside one of the build's own notifications.
    m_build->deleteLater();
    m_build = nullptr;
    delete std::exchange(m_pdfProgress, nullptr);
    m_saveRefused = false;
    m_buildAnswers = NameValueList();
    emit buildEnded();
}

TemplateEngine &DocumentBuilder::templateEngine()
{
    if (!m_engine)
        seedTemplateEngine(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    // Documents write dates and numbers as the edition's answers are given.
    m_engine->setEditionLocale(m_session.editionLocale());
    return *m_engine;
}

void DocumentBuilder::seedTemplateEngine(quint32 seed)
{
    m_engine = std::make_unique<TemplateEngine>(m_dataFolder + QStringLiteral("Lists"), seed);
}

void DocumentBuilder::fillText(const NameValueList &answers, OutputKind kind, QString &text)
{
    templateEngine().replaceVars(answers, kind, text);
}
