// The build command: the tool bar's Build, the panel's Build, View and Finish, and a build from
// the chosen template to the saved document, whose slow steps run off the user-interface thread.
#include "core/builders/EngineFiller.h"
#include "core/builders/PdfConversion.h"
#include "core/builders/PreparedDocument.h"
#include "core/engine/TemplateEngine.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/AniCallout.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/controls/TaskTimeoutHelper.h"
#include "gui/window/BackgroundBuild.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QPointer>

void TPelkoMainForm::bbBuildClick()
{
    if (IsBuildPanelShown()) {
        // A build keeps its panel open to the end: the answers cannot change behind it.
        if (!IsBuilding())
            crBuild->PopOut(true);
        return;
    }
    if (RecordAnswer(true))
        crBuild->PopIn(true);
}

void TPelkoMainForm::bbBuildMouseEnter()
{
    UXAni(imgBuildButton)->StopAllAnimation();
}

void TPelkoMainForm::bbSaveClick()
{
    if (IsBuilding())
        return;
    RecordAnswer(true);
    if (!CheckAnswersComplete())
        return;
    GeneratePresentation();
}

void TPelkoMainForm::bbCancelBuildClick()
{
    if (!IsBuilding())
        crBuild->PopOut(true);
}

void TPelkoMainForm::bbViewPresentationClick()
{
    OpenPresentation(m_session->lastSavedDocument());
}

void TPelkoMainForm::ProcessTemplate(const QString &templatePath, TOutputKind kind, const QString &extension)
{
    // The worker fills from its own copy of the answers, with the engine no other build uses
    // meanwhile.
    TemplateEngine &engine = TemplateEngineForBuilds();
    const NameValueList answers = m_session->answers();
    TemplateFiller filler = EngineFiller(engine, answers);
    m_build = new BackgroundBuild(this);
    crBuild->SetEnableBgClickUnlock(false);
    m_build->prepare(
        templatePath, kind, std::move(filler),
        [this, extension](const BuildStepOutcome &prepared) { PresentationPrepared(prepared, extension); });
}

void TPelkoMainForm::PresentationPrepared(const BuildStepOutcome &prepared, const QString &extension)
{
    if (prepared.failure) {
        dialogs().showError(this, prepared.failure->message());
        EndBuild(prepared);
        return;
    }
    // A window on its way to closing asks nowhere to save.
    bool pathChosen = false;
    if (!m_closeAfterBuild) {
        PresentationSaveDialog.FileName.clear();
        PresentationSaveDialog.Filter = QStringLiteral("Presentation Files (*%1)|*%1").arg(extension);
        // A Word or PowerPoint document can be saved as PDF too, where LibreOffice can make it.
        const std::optional<TOutputKind> kind = TemplateKindOf(extension);
        if ((kind == okDOCX || kind == okPPTX) && !PdfConversion::LibreOfficeProgram().isEmpty())
            PresentationSaveDialog.Filter += QStringLiteral("|PDF Files (*.pdf)|*.pdf");
        PresentationSaveDialog.DefaultExt = extension.mid(1);
        pathChosen = SaveProjectByDialog(PresentationSaveDialog);
    }
    if (!pathChosen) {
        m_build->discard([this](const BuildStepOutcome &discarded) { EndBuild(discarded); });
        return;
    }
    const QString path = PresentationSaveDialog.FileName;
    m_build->saveTo(path,
                    [this, path](const BuildStepOutcome &written) { PresentationWritten(written, path); });
}

void TPelkoMainForm::PresentationWritten(const BuildStepOutcome &written, const QString &path)
{
    if (written.failure) {
        dialogs().showError(this, written.failure->message());
    } else {
        // A document built from the answers keeps them as a saved project would.
        m_session->noteDocumentSaved(path);
        NotifyPresentationSaved();
    }
    EndBuild(written);
}

void TPelkoMainForm::EndBuild(const BuildStepOutcome &last)
{
    if (last.cleanUpFailure)
        dialogs().showError(this, last.cleanUpFailure->message());
    // Ended from inside one of the build's own notifications.
    m_build->deleteLater();
    m_build = nullptr;
    crBuild->SetEnableBgClickUnlock(true);
    if (std::exchange(m_closeAfterBuild, false))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TPelkoMainForm::AbandonBuild()
{
    delete m_build;
    m_build = nullptr;
}

void TPelkoMainForm::NotifyPresentationSaved()
{
    bbViewPresentation->setEnabled(true);
    // The shake waits for the screen to settle after the save panel; it never outlives the window.
    const QPointer<TImage> image = imgViewSavedPresentation;
    TTaskTimeoutHelper::SetTimeout(500, [image] {
        if (image)
            UXAni(image)->ShakeBriefly(0);
    });
}

void TPelkoMainForm::OpenPresentation(const QString &path)
{
    dialogs().openWithSystem(path);
}
