#pragma once

#include "core/base/NameValueList.h"
#include "core/engine/OutputKind.h"
#include "gui/controls/AniCallout.h"
#include "gui/window/AnswerRecorder.h"
#include "gui/window/FileDialog.h"

#include <memory>

class BackgroundBuild;
class BackgroundTemplateCheck;
class Dialogs;
class ProjectSession;
class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;
class QTimer;
class TImage;
class TemplateEngine;
struct BuildStepOutcome;
struct TemplateCheckResults;

// The pop-up that builds documents: the kinds of document the edition has templates for, the
// templates of the chosen kind (marked where the template check found something), Build, View
// for the document saved last and Finish. A build fills the chosen template with the session's
// answers off the user-interface thread, asks where to save the document and saves it; the
// panel stays open until the build has ended.
class BuildPanel : public TAniCallout
{
    Q_OBJECT

public:
    // `window` is the panel's parent and `locked` what it dims while open.
    BuildPanel(ProjectSession &session, Dialogs &dialogs, QWidget *window, QWidget *locked);
    ~BuildPanel() override;

    void setAnswerRecorder(AnswerRecorder recorder) { m_recordAnswer = std::move(recorder); }
    // Reads the template catalogue of the edition's data folder (its Templates folder).
    void setDataFolder(const QString &dataFolder);

    // The tool bar's Build: opens the panel pointing at `anchor` once the answer in the box is
    // recorded, or closes it when no build is under way.
    void toggle(const QWidget *anchor);
    // Keeps pointing at `anchor` after the window changed its size.
    void follow(const QWidget *anchor);

    // A build runs from the panel's Build until its last outcome has been shown.
    bool isBuilding() const { return m_build != nullptr; }
    // The template check is under way; its marks follow when it ends.
    bool isCheckingTemplates() const;
    // Ends a build under way without asking where to save, and stops its conversion to PDF;
    // buildEnded follows. Nothing happens between builds.
    void endBuildWithoutSaving();

    // The save panel of the documents; its filter follows the kind built.
    TFileDialog &documentSavePanel() { return m_documentSavePanel; }

    // Fills `text` from `answers` with the engine of the panel's builds (its answer lists come
    // from the data folder's "Lists"). Throws PelkoError.
    void fillText(const NameValueList &answers, TOutputKind kind, QString &text);
    // Makes the following builds draw the answer-list picks pelko-build --seed draws.
    void seedTemplateEngine(quint32 seed);

signals:
    void opened();
    void closed();
    void buildEnded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void loadTemplates();
    void clearDocumentKinds();
    QListWidgetItem *selectedKind() const;
    QString templatePath(const QString &fileName) const;
    void showTemplatesOfKind();
    void whenOpened();
    void buildChosenTemplate();
    void finish();
    void startBuild(const QString &templatePath, TOutputKind kind, const QString &extension);
    void documentPrepared(const BuildStepOutcome &prepared, const QString &extension);
    void documentWritten(const BuildStepOutcome &written, const QString &path);
    void showPdfProgress();
    void endBuild(const BuildStepOutcome &last);
    void pointAtViewSoon();
    TemplateEngine &templateEngine();

    void checkTemplatesInBackground();
    void templatesChecked(const TemplateCheckResults &results);
    // Marks the lines of the template list whose template has findings, with the findings in
    // the line's tooltip.
    void markTemplateFindings();

    ProjectSession &m_session;
    Dialogs &m_dialogs;
    AnswerRecorder m_recordAnswer;
    QString m_dataFolder;
    QListWidget *m_documentKindList = nullptr;
    QListWidget *m_templateList = nullptr;
    QAbstractButton *m_buildDocumentButton = nullptr;
    QAbstractButton *m_viewDocumentButton = nullptr;
    QAbstractButton *m_finishButton = nullptr;
    TImage *m_viewDocumentIcon = nullptr;
    QTimer *m_pointAtViewTimer = nullptr;
    TFileDialog m_documentSavePanel;

    // The build under way, from filling the template to cleaning up after it; none between builds.
    BackgroundBuild *m_build = nullptr;
    // The build ends without a save panel (the window is closing).
    bool m_saveRefused = false;
    // Finish was pressed during the build: the panel closes when it has ended.
    bool m_closeAfterBuild = false;
    // Shown while LibreOffice converts the document; its Cancel stops the conversion.
    QProgressDialog *m_pdfProgress = nullptr;
    BackgroundTemplateCheck *m_templateCheck = nullptr;
    // What the last check found; empty before the first.
    std::unique_ptr<TemplateCheckResults> m_templateFindings;
    // Made at the first build with a seed from the clock; it keeps its own random generator.
    std::unique_ptr<TemplateEngine> m_engine;
};
