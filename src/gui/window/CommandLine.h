#pragma once

#include <QString>
#include <QStringList>

// The project files named on the program's command line, as absolute paths: a relative path is
// taken from `currentDir` (the folder the program was started in), so the paths stay right when
// they are handed to a window that runs elsewhere.
QStringList ProjectPathsOfArguments(const QStringList &positionalArguments, const QString &currentDir);
