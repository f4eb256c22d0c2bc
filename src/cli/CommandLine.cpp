#include "cli/CommandLine.h"

#include "core/edition/Configuration.h"

#include <QFileInfo>

QString withFinalSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString resolveTemplate(const QString &given, const QString &dataDir)
{
    if (QFileInfo(given).isFile() || given.contains(u'/'))
        return given;
    const QString inTemplates = dataDir + QStringLiteral("Templates/") + given;
    return QFileInfo::exists(inTemplates) ? inTemplates : given;
}

QString chosenDataDir(const QCommandLineParser &parser, const QCommandLineOption &option,
                      const QString &programDir)
{
    if (!parser.isSet(option))
        return AppDocDirFor(programDir);
    const QString dataDir = withFinalSeparator(parser.value(option));
    if (!QFileInfo(dataDir).isDir())
        throw UsageError(QStringLiteral("The data folder \"%1\" does not exist.").arg(parser.value(option)));
    return dataDir;
}

void refuseRepeated(const QCommandLineParser &parser,
                    std::initializer_list<const QCommandLineOption *> options)
{
    for (const QCommandLineOption *option : options) {
        if (parser.values(*option).size() > 1)
            throw UsageError(QStringLiteral("--%1 is given more than once.").arg(option->names().first()));
    }
}

void printUsageError(const UsageError &error, QTextStream &err)
{
    err << "pelko-build: " << error.message() << '\n' << "Try \"pelko-build --help\" for more information.\n";
}
