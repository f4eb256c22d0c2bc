/*
 * Both functions convert the panel's filter to Qt's form, ask through Dialogs, and write fileName
 * only for a non-empty path, so an empty answer keeps the earlier choice.
 */
#include "gui/window/FilePanels.h"

#include "core/base/FileFilter.h"
#include "gui/window/Dialogs.h"

bool chooseFileToOpen(Dialogs &dialogs, QWidget *parent, FileDialog &panel)
{
    QStringList extensions;
    if (!allocFilterStr(panel.filter, extensions))
        return false;
    const QString path = dialogs.chooseFileToOpen(parent, panel.title, qtFileDialogFilter(panel.filter));
    if (path.isEmpty())
        return false;
    panel.fileName = path;
    return true;
}

bool chooseFileToSave(Dialogs &dialogs, QWidget *parent, FileDialog &panel)
{
    QStringList extensions;
    const QString qtFilter =
        allocFilterStr(panel.filter, extensions) ? qtFileDialogFilter(panel.filter) : QString();
    // constFirst needs a non-empty list, so without extensions the suffix stays empty; otherwise
    // the first one listed is used.
    const QString suffix = extensions.isEmpty() ? QString() : extensions.constFirst();
    const QString path = dialogs.chooseFileToSave(parent, panel.title, qtFilter, suffix, panel.fileName);
    if (path.isEmpty())
        return false;
    panel.fileName = path;
    return true;
}
