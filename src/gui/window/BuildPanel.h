#pragma once

#include "core/engine/OutputKind.h"
#include "gui/controls/AniCallout.h"

#include <memory>

class BackgroundTemplateCheck;
class Dialogs;
class DocumentBuilder;
class ProjectSession;
class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QTimer;
class TImage;
struct TemplateCheckResults;

// The pop-up that builds documents: the kinds of document the edition has templates for, the
// templates of the chosen kind (marked where the template check found something), Build, View
// for the document saved last and Finish. It opens with a kind and a template chosen, and the
// keyboard alone builds (Return). The build itself is the DocumentBuilder's; the panel stays
// open until the build has ended.
class BuildPanel : public TAniCallout
{
    Q_OBJECT

public:
    // `window` is the panel's parent and `locked` what it dims while open.
    BuildPanel(ProjectSession &session, DocumentBuilder &builder, Dialogs &dialogs, QWidget *window,
               QWidget *locked);
    ~BuildPanel() override;

    // Reads the template catalogue of the edition's data folder (its Templates folder).
    void setDataFolder(const QString &dataFolder);

    // The tool bar's Build: opens the panel pointing at `anchor`, or closes it when no build is
    // under way.
    void toggle(const QWidget *anchor);
    // Keeps pointing at `anchor` after the window changed its size.
    void follow(const QWidget *anchor);

    // A build runs from the panel's Build until its last outcome has been shown.
    bool isBuilding() const;
    // The template check is under way; its marks follow when it ends.
    bool isCheckingTemplates() const;

signals:
    void opened();
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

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
    void followBuildEnd();
    void pointAtViewSoon();

    void checkTemplatesInBackground();
    void templatesChecked(const TemplateCheckResults &results);
    // Marks the lines of the template list whose template has findings, with the findings in
    // the line's tooltip.
    void markTemplateFindings();

    ProjectSession &m_session;
    DocumentBuilder &m_builder;
    Dialogs &m_dialogs;
    QString m_dataFolder;
    QListWidget *m_documentKindList = nullptr;
    QListWidget *m_templateList = nullptr;
    QAbstractButton *m_buildDocumentButton = nullptr;
    QAbstractButton *m_viewDocumentButton = nullptr;
    QAbstractButton *m_finishButton = nullptr;
    TImage *m_viewDocumentIcon = nullptr;
    QTimer *m_pointAtViewTimer = nullptr;

    // Finish was pressed during the build: the panel closes when it has ended.
    bool m_closeAfterBuild = false;
    BackgroundTemplateCheck *m_templateCheck = nullptr;
    // What the last check found; empty before the first.
    std::unique_ptr<TemplateCheckResults> m_templateFindings;
};
