#include "gui/window/FilePanels.h"

#include "core/base/FileFilter.h"
#include "gui/window/Dialogs.h"

bool chooseFileToOpen(Dialogs &dialogs, QWidget *parent, TFileDialog &panel)
{
    QStringList extensions;
    if (!allocFilterStr(panel.Filter, extensions))
        return false;
    const QString path = dialogs.chooseFileToOpen(parent, panel.Title, qtFileDialogFilter(panel.Filter));
    if (path.isEmpty())
        return false;
    panel.FileName = path;
    return true;
}

bool chooseFileToSave(Dialogs &dialogs, QWidget *parent, TFileDialog &panel)
{
    QStringList extensions;
    const QString qtFilter =
        allocFilterStr(panel.Filter, extensions) ? qtFileDialogFilter(panel.Filter) : QString();
    const QString suffix = extensions.isEmpty() ? QString() : extensions.constFirst();
    const QString path = dialogs.chooseFileToSave(parent, panel.Title, qtFilter, suffix, panel.FileName);
    if (path.isEmpty())
        return false;
    panel.FileName = path;
    return true;
}
