/*
 * Picks one of four commands from the raw argument list and turns running out of memory into an
 * exit code. The mode options are found by plain text comparison before a command gets the list,
 * so their order on the command line does not matter. The chosen command receives the whole list
 * unchanged.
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

// Skips the program name; std::min keeps the start inside an empty list. "--check" and "--check=x"
// both count, but "--checker" does not, because the equals sign is part of the prefix.
bool Given(const QStringList &arguments, const QString &option)
{
    return std::any_of(
        arguments.cbegin() + std::min<qsizetype>(1, arguments.size()), arguments.cend(),
        [&](const QString &argument) { return argument == option || argument.startsWith(option + u'='); });
}

int RunMode(const QStringList &arguments, const QString &programDir, QTextStream &out, QTextStream &err)
{
    // Whatever else is given, and before an option could take "--help" for its value.
    if (Given(arguments, QStringLiteral("--help"))) {
        out << PelkoBuildHelp();
        return ExitBuilt;
    }
    const bool check = Given(arguments, QStringLiteral("--check"));
    const bool repair = Given(arguments, QStringLiteral("--repair-template"));
    if (check && repair) {
        printUsageError(UsageError(QStringLiteral("--check and --repair-template cannot be combined.")), err);
        return ExitUsage;
    }
    const bool batch = Given(arguments, QStringLiteral("--batch"));
    if (batch && (check || repair)) {
        printUsageError(
            UsageError(QStringLiteral("--batch cannot be combined with --check or --repair-template.")), err);
        return ExitUsage;
    }
    // The pairs were refused above, so at most one of the three is set and the order of these
    // tests does not matter.
    if (batch)
        return RunBatchCommand(arguments, programDir, out, err);
    if (check)
        return RunCheckCommand(arguments, programDir, out, err);
    if (repair)
        return RunRepairCommand(arguments, programDir, out, err);
    return RunBuildCommand(arguments, programDir, out, err);
}

} // namespace

int RunPelkoBuild(const QStringList &arguments, const QString &programDir, QTextStream &out, QTextStream &err)
{
    try {
        return RunMode(arguments, programDir, out, err);
    } catch (const std::bad_alloc &) {
        // What ran out outside a build, which reports its own: a check of a huge template, a
        // huge project.
        err << BuildMessage::NotEnoughMemory << '\n';
        return ExitTemplateFailed;
    }
}
