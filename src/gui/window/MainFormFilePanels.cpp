// The open and save panels: the one way the window asks for a path to read or write.
#include "core/base/FileFilter.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

bool TPelkoMainForm::OpenProjectByDialog(TFileDialog &Dialog)
{
    QStringList extensions;
    // Without an extension to offer there is nothing the panel could open.
    if (!AllocFilterStr(Dialog.Filter, extensions))
        return false;
    const QString path = dialogs().chooseFileToOpen(this, Dialog.Title, QtFileDialogFilter(Dialog.Filter));
    if (path.isEmpty())
        return false;
    Dialog.FileName = path;
    return true;
}

bool TPelkoMainForm::SaveProjectByDialog(TFileDialog &Dialog)
{
    QStringList extensions;
    // A filter without extensions leaves the panel unrestricted.
    const QString qtFilter =
        AllocFilterStr(Dialog.Filter, extensions) ? QtFileDialogFilter(Dialog.Filter) : QString();
    const QString suffix = extensions.isEmpty() ? QString() : extensions.constFirst();
    const QString path = dialogs().chooseFileToSave(this, Dialog.Title, qtFilter, suffix);
    if (path.isEmpty())
        return false;
    Dialog.FileName = path;
    return true;
}
