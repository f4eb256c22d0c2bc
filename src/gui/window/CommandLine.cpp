#include "gui/window/CommandLine.h"

#include <QDir>
#include <QUrl>

QStringList ProjectPathsOfArguments(const QStringList &positionalArguments, const QString &currentDir)
{
    QStringList paths;
    for (const QString &argument : positionalArguments) {
        // Some launchers pass file:// addresses even where a path is asked for.
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        paths.append(QDir::cleanPath(QDir(currentDir).absoluteFilePath(path)));
    }
    return paths;
}
