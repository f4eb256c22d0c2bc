#pragma once

#include <QStringList>
#include <QTextStream>

// What pelko-build's exit code tells a script.
enum BuildExitCode {
    ExitBuilt = 0,
    ExitTemplateFailed = 1, // the template cannot be used or processed
    ExitUsage = 2,
    ExitIncomplete = 3, // a question has no answer
    ExitCannotWrite = 4,
    ExitFindings = 5,   // --check found something, --strict refused, a split reference stayed split
    ExitRowsFailed = 6, // --batch: at least one row was not built
    ExitOutputKind = 7, // the output kind cannot be made here (PDF without LibreOffice, or from text)
};

// The usage text every mode of pelko-build shows for --help.
QString PelkoBuildHelp();

// Runs pelko-build with its arguments (the program name first). Help and version go to `out`,
// every message to `err`. `programDir` is the folder of the executable, whose data folder is the
// default one.
int RunBuildCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err);
