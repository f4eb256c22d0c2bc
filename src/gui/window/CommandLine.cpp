#include "gui/window/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

QStringList projectPathsOfArguments(const QStringList &positionalArguments, const QString &currentDir)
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

void answerHelpOrVersion(QCommandLineParser &parser, int &argc, char **argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // Options only the window's application knows (-platform, -style) are no error here: the full
    // parse says what is wrong once that application is made.
    parser.parse(arguments);
    const bool help = parser.isSet(QStringLiteral("help"));
    if (!help && !parser.isSet(QStringLiteral("version")))
        return;
    // The help names the program as it was started.
    const QCoreApplication app(argc, argv);
    if (help)
        parser.showHelp(0);
    parser.showVersion();
}
