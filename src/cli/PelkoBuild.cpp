/*
 * Chooses the mode of pelko-build from the raw arguments and hands them on whole to that mode's
 * command, which parses them with its own options. Help is settled first, then combinations of
 * modes that exclude each other, and a build is what remains when no mode is named. Running out of
 * memory is caught around all of it.
 */
#include "cli/PelkoBuild.h"

#include "cli/BatchCommand.h"
#include "cli/BuildCommand.h"
#include "cli/BuildExitCode.h"
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/RepairCommand.h"
#include "core/builders/BuildError.h"

#include <new>

namespace {

// Looks past the program name, and min() keeps the start within an empty list. "--check" and
// "--check=x" match, "--checked" does not. The position is ignored, so an argument that a parser
// would take for another option's value matches too.
bool given(const QStringList &arguments, const QString &option)
{
    return std::any_of(
        arguments.cbegin() + std::min<qsizetype>(1, arguments.size()), arguments.cend(),
        [&](const QString &argument) { return argument == option || argument.startsWith(option + u'='); });
}

int runMode(const QStringList &arguments, const QString &programDir, QTextStream &out, QTextStream &err)
{
    // Whatever else is given, and before an option could take "--help" for its value.
    if (given(arguments, QStringLiteral("--help"))) {
        out << pelkoBuildHelp();
        return ExitBuilt;
    }
    const bool check = given(arguments, QStringLiteral("--check"));
    const bool repair = given(arguments, QStringLiteral("--repair-template"));
    if (check && repair) {
        printUsageError(UsageError(QStringLiteral("--check and --repair-template cannot be combined.")), err);
        return ExitUsage;
    }
    const bool batch = given(arguments, QStringLiteral("--batch"));
    if (batch && (check || repair)) {
        printUsageError(
            UsageError(QStringLiteral("--batch cannot be combined with --check or --repair-template.")), err);
        return ExitUsage;
    }
    // At most one of the three modes is set from here on, so the order of these tests does not
    // matter.
    if (batch)
        return runBatchCommand(arguments, programDir, out, err);
    if (check)
        return runCheckCommand(arguments, programDir, out, err);
    if (repair)
        return runRepairCommand(arguments, programDir, out, err);
    return runBuildCommand(arguments, programDir, out, err);
}

} // namespace

int runPelkoBuild(const QStringList &arguments, const QString &programDir, QTextStream &out, QTextStream &err)
{
    try {
        return runMode(arguments, programDir, out, err);
    } catch (const std::bad_alloc &) {
        // What ran out outside a build, which reports its own: a check of a huge template, a
        // huge project.
        err << BuildMessage::NotEnoughMemory << '\n';
        return ExitTemplateFailed;
    }
}
