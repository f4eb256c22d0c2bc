/*
 * Repairs one DOCX or PPTX template whose references are split over several runs and writes the
 * result to another file. The arguments are checked first, then the edition's names are read,
 * since they tell repairSplitReferences what counts as a reference. Usage errors go to the outer
 * catch, while a BuildError from the repair is printed on its own and sets the exit code by its
 * stage.
 */
#include "cli/RepairCommand.h"

#include "cli/BuildExitCode.h"
#include "cli/CommandLine.h"
#include "cli/FindingReport.h"
#include "core/base/PelkoError.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"
#include "core/checker/SplitReferenceRepair.h"
#include "core/checker/TemplateChecker.h"

#include <QFileInfo>

namespace {

void printRepair(const TemplateRepair &repair, const QString &in, const QString &out, QTextStream &stream)
{
    if (repair.joined.isEmpty()) {
        stream << in << ": no split reference to join.\n";
    } else {
        stream << in << ": joined " << repair.joined.size()
               << (repair.joined.size() == 1 ? " split reference:\n" : " split references:\n");
        for (const JoinedReference &joined : repair.joined) {
            stream << "  " << joined.part << ", paragraph " << joined.paragraph << ": \"" << joined.reference
                   << "\" (typed in " << joined.pieces << " runs)\n"
                   << "      " << joined.excerpt << '\n';
        }
    }
    // References that stayed split are printed as ordinary findings; an empty list prints nothing.
    // The path is left empty because the text report does not use it.
    printFindings({{in, QString(), repair.notJoined}}, stream);
    stream << "Wrote " << out << ".\n";
}

} // namespace

int runRepairCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                     QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption repair(QStringLiteral("repair-template"), QString(), QStringLiteral("IN"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    parser.addOptions({repair, dataDir});
    try {
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText());
        refuseRepeated(parser, {&repair, &dataDir});
        // IN is the value of --repair-template, so OUT is the only positional argument:
        // "--repair-template a.docx b.docx" leaves just "b.docx" here.
        const QStringList rest = parser.positionalArguments();
        if (rest.isEmpty())
            throw UsageError(
                QStringLiteral("--repair-template needs the template and the file to write: IN OUT."));
        if (rest.size() > 1)
            throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(rest.at(1)));
        const QString folder = chosenDataDir(parser, dataDir, programDir);
        const QString in = resolveTemplate(parser.value(repair), folder);
        const std::optional<OutputKind> kind = templateKindOf(in);
        // An empty optional differs from both kinds, so a file of unknown extension is refused
        // here along with the text templates.
        if (kind != okDOCX && kind != okPPTX)
            throw UsageError(QStringLiteral("Only .docx and .pptx templates can be repaired, not \"%1\".")
                                 .arg(parser.value(repair)));
        KnownNames names;
        try {
            names = readKnownNames(folder);
        } catch (const PelkoError &error) {
            throw UsageError(QStringLiteral("Cannot read the questions. ") + error.message());
        }
        TemplateRepair result;
        try {
            // chosenFormat() may throw UsageError inside this try; that is no BuildError, so it
            // passes the catch below and reaches the outer one.
            result = repairSplitReferences(in, rest.first(), ReferenceNames(names), chosenFormat(folder));
        } catch (const BuildError &error) {
            err << error.headline() << '\n' << error.reason() << '\n';
            // Only a failure in the Save stage is about OUT; any other is put down to the
            // template.
            return error.stage() == BuildError::Stage::Save ? ExitCannotWrite : ExitTemplateFailed;
        }
        printRepair(result, parser.value(repair), rest.first(), out);
        // OUT has been written in both cases: ExitFindings says that some references in it are
        // still split, not that the repair failed.
        return result.notJoined.isEmpty() ? ExitBuilt : ExitFindings;
    } catch (const UsageError &error) {
        printUsageError(error, err);
        return ExitUsage;
    }
}
