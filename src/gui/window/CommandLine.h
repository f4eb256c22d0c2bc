#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The project files named on the program's command line, as absolute paths: a relative path is
// taken from `currentDir` (the folder the program was started in), so the paths stay right when
// they are handed to a window that runs elsewhere.
QStringList projectPathsOfArguments(const QStringList &positionalArguments, const QString &currentDir);

// Answers --help and --version before the window's application is made, since they need no
// display: prints the text and ends the program (exit code 0) when `parser`, which describes the
// program's command line, finds one of them; returns otherwise.
void answerHelpOrVersion(QCommandLineParser &parser, int &argc, char **argv);
