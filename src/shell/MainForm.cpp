/*
 * Frames the main window's life: the controls exist before FormCreate runs, FormDestroy runs while
 * they still exist, and closing goes ahead unless FormCloseQuery clears CanClose.
 */
#include "shell/MainForm.h"

#include "engine/TemplateEngine.h"
#include "shell/Dialogs.h"

#include <QCloseEvent>

TPelkoMainForm::TPelkoMainForm(const QString &baseDir, std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(std::move(dialogs))
    , m_baseDir(baseDir)
{
    CreateControls();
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
