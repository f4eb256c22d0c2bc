#pragma once

#include "core/base/NameValueList.h"
#include "core/engine/OutputKind.h"
#include "gui/window/FileDialog.h"

#include <QFuture>
#include <QObject>

#include <memory>

class BackgroundBuild;
class BuiltAnswersStore;
class Dialogs;
class ProjectSession;
class QProgressDialog;
class QWidget;
class TemplateEngine;
struct BuildStepOutcome;

// Builds the window's documents from the session's answers, apart from the panel that shows the
// choice: the template engine, the one build under way through its steps (filling the template
// off the user-interface thread, asking where to save it, writing it), the progress box while
// LibreOffice converts to PDF, and the answers each build was made from, kept in the store handed
// in. A document saved counts as saving its answers.
class DocumentBuilder : public QObject
{
    Q_OBJECT

public:
    // Panels and boxes show over `window`. `keptAnswers` may be null: nothing is kept then.
    DocumentBuilder(ProjectSession &session, Dialogs &dialogs, BuiltAnswersStore *keptAnswers,
                    QWidget *window);
    // Waits for a build under way: it fills with what the builder owns.
    ~DocumentBuilder() override;

    // The edition's data folder: its "Lists" feed the template engine.
    void setDataFolder(const QString &dataFolder);

    // Starts building the template at `templatePath` of `kind`, whose extension as listed is
    // `extension` (".docx"), from the answers as they are now; buildEnded follows once its last
    // outcome has been shown. False, starting nothing, while another build is under way.
    bool build(const QString &templatePath, OutputKind kind, const QString &extension);
    // A build runs from build() until buildEnded.
    bool isBuilding() const { return m_build != nullptr; }
    // LibreOffice is converting the build's document to PDF: the progress box shows.
    bool isConvertingToPdf() const { return m_pdfProgress != nullptr; }
    // Stops a conversion to PDF under way; the build then ends without a document.
    void cancelPdfConversion();
    // Ends a build under way without asking where to save, and stops its conversion to PDF;
    // buildEnded follows. Nothing happens between builds.
    void endWithoutSaving();

    // The save panel of the documents; its filter follows the kind built.
    FileDialog &documentSavePanel() { return m_documentSavePanel; }

    // Fills `text` from `answers` with the engine of the window's builds (its answer lists come
    // from the data folder's "Lists"). Throws PelkoError.
    void fillText(const NameValueList &answers, OutputKind kind, QString &text);
    // Makes the following builds draw the answer-list picks pelko-build --seed draws.
    void seedTemplateEngine(quint32 seed);

signals:
    void buildStarted();
    // A document was written at `path`; its answers count as saved.
    void documentSaved(const QString &path);
    void buildEnded();

private:
    void documentPrepared(const BuildStepOutcome &prepared, const QString &extension);
    void documentWritten(const BuildStepOutcome &written, const QString &path);
    // Keeps the build's answers in the store, off the user-interface thread, then ends the build.
    void keepAnswers(const BuildStepOutcome &written, const QString &path);
    void showPdfProgress();
    void endBuild(const BuildStepOutcome &last);
    TemplateEngine &templateEngine();

    ProjectSession &m_session;
    Dialogs &m_dialogs;
    BuiltAnswersStore *m_keptAnswers;
    QWidget *m_window;
    QString m_dataFolder;
    FileDialog m_documentSavePanel;

    // The build under way, from filling the template to keeping its answers; none between builds.
    BackgroundBuild *m_build = nullptr;
    // The answers the build under way fills from.
    NameValueList m_buildAnswers;
    // The build ends without a save panel (the window is closing).
    bool m_saveRefused = false;
    // Shown while LibreOffice converts the document; its Cancel stops the conversion.
    QProgressDialog *m_pdfProgress = nullptr;
    // The answers of the last build being written to the store.
    QFuture<QString> m_keeping;
    // Made at the first build with a seed from the clock; it keeps its own random generator.
    std::unique_ptr<TemplateEngine> m_engine;
};
