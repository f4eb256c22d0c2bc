/*
 * Turns the parsed options of pelko-build's commands into checked values: the data folder, locale,
 * format, template, seed and project. Whatever cannot be used is thrown as UsageError, and
 * PelkoError from the readers is reworded into one, so that a command needs a single catch, which
 * calls printUsageError. The data folder comes first, since the locale, the format and the lookup
 * of templates all start from it. Warnings, by contrast, are written to `err` and the command goes
 * on.
 */
#include "cli/CommandLine.h"

#include "core/base/AnswerError.h"
#include "core/base/PelkoError.h"
#include "core/builders/PreparedDocument.h"
#include "core/edition/Configuration.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/InvalidAnswers.h"

#include <QDateTime>

#include <QFileInfo>

QString withFinalSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// `dataDir` must end with a separator, as chosenDataDir returns it when an option is given: with
// "data/", "Offer.docx" becomes "data/Templates/Offer.docx" if that exists. A name with a slash is
// never looked up there. What is found nowhere comes back unchanged, so that a later failure to
// open it concerns the name the user typed.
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
        return appDocDirFor(programDir);
    const QString dataDir = withFinalSeparator(parser.value(option));
    // The message quotes the value as typed, without the separator added above.
    if (!QFileInfo(dataDir).isDir())
        throw UsageError(QStringLiteral("The data folder \"%1\" does not exist.").arg(parser.value(option)));
    return dataDir;
}

EditionLocale chosenLocale(const QString &dataDir)
{
    try {
        return readEditionLocale(dataDir);
    } catch (const PelkoError &error) {
        throw UsageError(QStringLiteral("Cannot read the edition's locale. ") + error.message());
    }
}

EditionFormat chosenFormat(const QString &dataDir)
{
    try {
        return readEditionFormat(dataDir);
    } catch (const PelkoError &error) {
        throw UsageError(QStringLiteral("Cannot read the edition's format. ") + error.message());
    }
}

ChosenTemplate chosenTemplate(const QCommandLineParser &parser, const QCommandLineOption &option,
                              const QString &dataDir)
{
    // "--template=" with nothing after it counts as missing, rather than being resolved as an
    // empty name.
    if (!parser.isSet(option) || parser.value(option).isEmpty())
        throw UsageError(QStringLiteral("--template is required."));
    ChosenTemplate chosen;
    chosen.path = resolveTemplate(parser.value(option), dataDir);
    const std::optional<OutputKind> kind = templateKindOf(chosen.path);
    if (!kind) {
        throw UsageError(
            QStringLiteral("The template \"%1\" is not a .txt, .htm, .html, .docx or .pptx file.")
                .arg(parser.value(option)));
    }
    chosen.kind = *kind;
    return chosen;
}

quint32 chosenSeed(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // The cast keeps the low 32 bits of the milliseconds, so the value wraps about every 49.7 days
    // but differs between builds started at different milliseconds within that span.
    if (!parser.isSet(option))
        return quint32(QDateTime::currentMSecsSinceEpoch());
    bool ok = false;
    // `ok` is needed because toUInt() returns 0 on failure, and 0 is also a valid seed. "-1",
    // "abc" and 4294967296 all fail here.
    const quint32 seed = parser.value(option).toUInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("--seed takes a whole number from 0 to 4294967295, not \"%1\".")
                             .arg(parser.value(option)));
    return seed;
}

void refuseRepeated(const QCommandLineParser &parser,
                    std::initializer_list<const QCommandLineOption *> options)
{
    for (const QCommandLineOption *option : options) {
        // value() would silently take the last of several values. values() holds what was given to
        // an option that takes a value, so a flag without one is not caught here when repeated.
        if (parser.values(*option).size() > 1)
            throw UsageError(QStringLiteral("--%1 is given more than once.").arg(option->names().first()));
    }
}

void printUsageError(const UsageError &error, QTextStream &err)
{
    err << "pelko-build: " << error.message() << '\n' << "Try \"pelko-build --help\" for more information.\n";
}

void loadProjectFile(ProjectSession &session, const QString &path, QTextStream &err)
{
    QList<int> mendedLines;
    try {
        // An empty list means the file was read as it stands; otherwise it holds the numbers of
        // the lines that were mended, and the load still counts as a success.
        mendedLines = session.loadProject(path);
    } catch (const PelkoError &error) {
        throw UsageError(QStringLiteral("Cannot read the project file. ") + error.message());
    }
    if (mendedLines.isEmpty())
        return;
    QStringList lines;
    for (const int line : mendedLines)
        lines.append(QString::number(line));
    err << QStringLiteral(
               "Warning: the project file \"%1\" holds UTF-16 that is no text (half of a surrogate "
               "pair) on %2 %3; it was read as U+FFFD there, and the rest as it stands.")
               .arg(path, lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                    lines.join(QStringLiteral(", ")))
        << '\n';
}

void warnOfRefusedAnswers(const QList<InvalidAnswer> &refused, QTextStream &err)
{
    if (refused.isEmpty())
        return;
    err << "Warning: the project holds answers their questions would refuse; builds may read "
           "them wrongly:\n";
    for (const InvalidAnswer &answer : refused) {
        // quoted() keeps only the first line of an answer, so one with several lines cannot break
        // up the list.
        err << "  " << answer.variableName << ": " << AnswerError::quoted(answer.answer);
        if (!answer.message.isEmpty())
            err << " (" << answer.message << ')';
        err << '\n';
    }
}
