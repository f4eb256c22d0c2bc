#pragma once

#include <QString>

// What the window keeps for one of its file panels: the filter in the program's form
// ("Project Files (*.abc)|*.abc", core/base/FileFilter.h), the default extension, and the path
// the user chose last. The panels themselves are asked for through Dialogs.
struct FileDialog {
    QString title;
    QString filter;
    QString defaultExt; // with its dot for projects (".abc"), without for documents ("docx")
    QString fileName;   // the full path chosen, once a panel has ended with OK
};
