#include "gui/window/MainForm.h"

#include "core/engine/TemplateEngine.h"
#include "core/session/ProjectSession.h"
#include "gui/window/BackgroundTemplateCheck.h"
#include "gui/window/Dialogs.h"

#include <QCloseEvent>

TPelkoMainForm::TPelkoMainForm(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(std::move(dialogs))
    , m_baseDir(baseDir)
    , m_session(std::make_unique<ProjectSession>())
{
    m_templateFindings = std::make_unique<TemplateCheckResults>();
    CreateControls();
    ConnectProjectCommands();
    ConnectOutsideWorld();
    FormCreate();
}

TPelkoMainForm::~TPelkoMainForm()
{
    FormDestroy();
    // Hidden while it is still whole: hiding moves the focus, and the focus events reach the
    // window's handlers, which must not run once only the QWidget part of it is left.
    hide();
}

void TPelkoMainForm::closeEvent(QCloseEvent *event)
{
    // A build under way ends first, without asking where to save; then the window closes as
    // it always does, asking about unsaved answers.
    if (IsBuilding()) {
        m_closeAfterBuild = true;
        event->ignore();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (CanClose)
        event->accept();
    else
        event->ignore();
}
