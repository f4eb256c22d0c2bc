#pragma once

#include <QStringList>
#include <QTextStream>

// pelko-build with its arguments (the program name first): a check with --check, a repair with
// --repair-template, a build otherwise.
int runPelkoBuild(const QStringList &arguments, const QString &programDir, QTextStream &out,
                  QTextStream &err);
