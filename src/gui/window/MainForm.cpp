#include "gui/window/MainForm.h"

#include "core/engine/TemplateEngine.h"
#include "core/session/ProjectSession.h"
#include "gui/window/Dialogs.h"

#include <QCloseEvent>

TPelkoMainForm::TPelkoMainForm(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(std::move(dialogs))
    , m_baseDir(baseDir)
    , m_session(std::make_unique<ProjectSession>())
{
    CreateControls();
    ConnectProjectCommands();
    ConnectOutsideWorld();
    FormCreate();
}

TPelkoMainForm::~TPelkoMainForm()
{
    FormDestroy();
}

void TPelkoMainForm::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (CanClose)
        event->accept();
    else
        event->ignore();
}
