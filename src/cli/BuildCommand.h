#pragma once

#include <QStringList>
#include <QTextStream>

// The usage text every mode of pelko-build shows for --help.
QString pelkoBuildHelp();

// Runs pelko-build with its arguments (the program name first). Help and version go to `out`,
// every message to `err`. `programDir` is the folder of the executable, whose data folder is the
// default one.
int runBuildCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err);
