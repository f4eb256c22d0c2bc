#include "cli/BuildCommand.h"

#include "cli/BuildExitCode.h"
#include "cli/CommandLine.h"
#include "cli/StrictBuildReport.h"
#include "core/builders/BuildFlow.h"
#include "core/builders/EngineFiller.h"
#include "core/builders/PdfConversion.h"
#include "core/engine/TemplateEngine.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionModel.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

// The raw string keeps its line breaks and ends with one, so it is printed without adding another.
// It is plain ASCII, so it reads the same streamed directly for --help or decoded by
// PelkoBuildHelp. The exit codes listed at its end must agree with BuildExitCode.
const char *const kHelp = R"(Usage:
  pelko-build [--data-dir DIR] [--project FILE] --template TEMPLATE --output FILE
              [--seed N] [--allow-incomplete] [--strict]
  pelko-build --batch TABLE.csv --template TEMPLATE --output-pattern PATTERN [--jobs N]
              [--rows FROM-TO] [--data-dir DIR] [--project BASE] [--seed N]
              [--allow-incomplete] [--strict]
  pelko-build --check [--data-dir DIR] [--project FILE] [--format text|json] [TEMPLATE...]
  pelko-build --repair-template IN OUT [--data-dir DIR]
  pelko-build --help | --version

Builds one document from a template and a project's answers, as the wizard's Build does.
--batch builds one document per row of a CSV table whose first row names the variables.
--check reads templates (all of DIR/Templates by default) against the edition's questions and
answer lists and reports every finding without building; with --project it also reports answers
that would build wrongly. --repair-template writes a copy of a .docx or .pptx template in which
every reference split over several runs of text is joined.

Options:
  --data-dir DIR      The application data folder (config.txt, vars.txt, Templates/, Lists/).
                      Default: Contents/Resources/Dorvapp/ beside this program.
  --project FILE      The answers: a project file saved by the wizard. Without it every
                      answer is empty.
  --template TEMPLATE The template: a path to a template file, or the file name of one in
                      DIR/Templates (for example "Offer letter.docx"). Its extension decides
                      the kind of document: .txt, .htm, .html, .docx or .pptx.
  --output FILE       Where the document goes: "-" for standard output. An existing file is
                      replaced only once the new document is complete (a symbolic link's
                      target is replaced; a folder, device or FIFO, or the template itself,
                      is refused). A name ending in .pdf builds the .docx or .pptx and converts
                      it to PDF with LibreOffice (soffice, or the program PELKO_SOFFICE names).
  --seed N            Seeds the random picks from answer lists (0 to 4294967295), so that a
                      build repeats exactly. Without it they are seeded from the clock. In a
                      batch, row R is built with the seed N + R.
  --batch TABLE.csv   One document per data row of the table (RFC 4180 CSV, UTF-8); each
                      row's fields are laid over the answers of --project.
  --output-pattern PATTERN
                      Where each row's document goes: {row} is the row's number (1 for the
                      first row after the header), {name} the row's field of that column,
                      for example "letters/{row}-{clientname}.docx"; folders are made.
  --jobs N            Rows built at once (default: the number of processors).
  --rows FROM-TO      Builds only these data rows (or one row, N), named and seeded as in the
                      whole batch: parts of a table can be built on several machines.
  --allow-incomplete  Builds even when a question of DIR/vars.txt has no answer.
  --strict            Fails, writing nothing, when a reference is left in the document or a
                      date or number answer the template uses cannot be read. Without it,
                      answers that the questions of DIR/vars.txt would refuse are named in a
                      warning on stderr, and the build goes on.
  --format text|json  How --check reports (text by default).
  --help              Shows this text.
  --version           Shows the version.

Exit codes:
  0  the document was built
  1  the template cannot be used or processed, an answer cannot be filled into it (a date
     or number out of range), or there is not enough memory
  2  usage error (unknown option, missing or bad value, unreadable project file)
  3  a question has no answer (each such variable is named on stderr)
  4  the document cannot be written to FILE
  5  --check reported findings, --strict refused the build, or --repair-template left a split
     reference as it was
  6  --batch: at least one row was not built (each is named on stderr with its reason)
  7  the output kind cannot be made: a PDF without LibreOffice, or from a text template
  128 + N  ended by signal N (SIGINT, SIGTERM, SIGHUP): nothing is left behind
)";

struct BuildRequest {
    QString dataDir; // with a final separator
    EditionLocale locale;
    EditionFormat format = EditionFormat::Plain;
    QString projectPath;
    QString templatePath;
    OutputKind kind = okTXT;
    // A path, or exactly "-" for standard output.
    QString outputPath;
    quint32 seed = 0;
    bool allowIncomplete = false;
    bool strict = false;
};

BuildRequest readRequest(const QCommandLineParser &parser, const SharedBuildOptions &options,
                         const QString &programDir)
{
    const auto &[dataDir, project, templateFile, output, seed, allowIncomplete, strict] = options;
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(
            QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().first()));
    refuseRepeated(parser, {&dataDir, &project, &templateFile, &output, &seed});

    BuildRequest request;
    request.dataDir = chosenDataDir(parser, dataDir, programDir);
    request.locale = chosenLocale(request.dataDir);
    request.format = chosenFormat(request.dataDir);

    const ChosenTemplate chosen = chosenTemplate(parser, templateFile, request.dataDir);
    request.templatePath = chosen.path;
    request.kind = chosen.kind;

    if (!parser.isSet(output) || parser.value(output).isEmpty())
        throw UsageError(QStringLiteral("--output is required."));
    request.outputPath = parser.value(output);
    request.seed = chosenSeed(parser, seed);

    request.projectPath = parser.value(project);
    request.allowIncomplete = parser.isSet(allowIncomplete);
    request.strict = parser.isSet(strict);
    return request;
}

// The project's answers, and the edition's questions when there is a variables file. The
// questions decide completeness, unless the build is allowed to be incomplete, and which answers
// they would refuse; a variables file that cannot be read stops only a build that must be
// complete.
void loadSession(const BuildRequest &request, ProjectSession &session, QTextStream &err)
{
    session.setEditionLocale(request.locale);
    const QString varsPath = request.dataDir + QStringLiteral("vars.txt");
    if (QFileInfo::exists(varsPath)) {
        try {
            session.setQuestionModel(readQuestionModel(varsPath));
        } catch (const PelkoError &error) {
            if (!request.allowIncomplete)
                throw UsageError(QStringLiteral("Cannot read the questions. ") + error.message());
        }
    }
    loadProjectFile(session, request.projectPath, err);
}

// For pipelines: the document's bytes, as they would be saved.
void writeToStandardOutput(const PreparedDocument &document)
{
    // The whole document is held in memory as one array, so its size can be compared with what was
    // written.
    const QByteArray bytes = document.documentBytes();
    QFile out;
    // Without buffering, write() reports what the system accepted, so a short write, such as to a
    // full disk, counts as a failure here and not unnoticed at a later flush. Closing a QFile
    // opened on stdout this way leaves stdout itself open.
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size())
        throw PelkoError(QStringLiteral("Cannot write to standard output. ") + out.errorString());
}

void printBuildError(const BuildError &error, QTextStream &err)
{
    err << error.headline() << '\n';
    if (!error.reason().isEmpty())
        err << error.reason() << '\n';
}

// Answers the questions would refuse were loaded from the project as they are; a build reads
// them as the template says (a strict build refuses those it uses), so they are only named.
void warnOfInvalidAnswers(const ProjectSession &session, QTextStream &err)
{
    warnOfRefusedAnswers(session.invalidAnswers(), err);
}

int build(const BuildRequest &request, QTextStream &err)
{
    ProjectSession session;
    loadSession(request, session, err);
    const NameValueList &answers = session.answers();
    if (!request.strict)
        warnOfInvalidAnswers(session, err);
    if (!request.allowIncomplete) {
        const QStringList missing = session.unansweredVariables();
        if (!missing.isEmpty()) {
            err << "The answers are incomplete. These questions have no answer:\n";
            for (const QString &name : missing)
                err << "  " << name << '\n';
            err << "Answer them in the project, or build anyway with --allow-incomplete.\n";
            return ExitIncomplete;
        }
    }

    const bool pdf = PdfConversion::isPdfPath(request.outputPath);
    if (pdf) {
        try {
            PdfConversion::requirePdfFor(request.kind);
        } catch (const PdfUnavailable &error) {
            err << error.message() << '\n';
            return ExitOutputKind;
        }
    }

    TemplateEngine engine(request.dataDir + QStringLiteral("Lists"), request.seed);
    engine.setEditionLocale(request.locale);
    const TemplateFiller filler = engineFiller(engine, answers, request.format);
    std::optional<StrictBuild> strict;
    if (request.strict)
        strict.emplace(strictBuildFor(request.dataDir, answers, request.locale, request.format));
    BuildFlow build;
    if (const BuildStepOutcome prepared = build.prepare(
            request.templatePath, request.kind, strict ? strict->watching(filler) : filler, request.format);
        prepared.failure) {
        printBuildError(*prepared.failure, err);
        return ExitTemplateFailed;
    }
    int result = ExitBuilt;
    if (strict)
        result = strictVerdict(*strict, build.document(), QFileInfo(request.templatePath).fileName(), err);
    BuildStepOutcome ended;
    if (result != ExitBuilt) // a strict build that found leftovers writes nothing
        ended = build.discard();
    else if (request.outputPath == u"-")
        ended = build.save(writeToStandardOutput);
    else
        ended = build.saveTo(request.outputPath);
    if (ended.failure) {
        printBuildError(*ended.failure, err);
        result = ended.failure->notEnoughMemory() ? ExitTemplateFailed : ExitCannotWrite;
    }
    if (ended.cleanUpFailure) {
        printBuildError(*ended.cleanUpFailure, err);
        if (result == ExitBuilt)
            result = ExitTemplateFailed;
    }
    return result;
}

} // namespace

QString pelkoBuildHelp()
{
    return QString::fromUtf8(kHelp);
}

int runBuildCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const SharedBuildOptions shared;
    parser.addOptions(QList<QCommandLineOption>{help, version} + shared.all());

    try {
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText());
        if (parser.isSet(help)) {
            out << kHelp;
            return ExitBuilt;
        }
        if (parser.isSet(version)) {
            out << "pelko-build " << PELKO_VERSION << '\n';
            return ExitBuilt;
        }
        return build(readRequest(parser, shared, programDir), err);
    } catch (const UsageError &error) {
        printUsageError(error, err);
        return ExitUsage;
    } catch (const std::bad_alloc &) {
        // Reading a huge project, or whatever else outside the build itself ran out.
        err << BuildMessage::NotEnoughMemory << '\n';
        return ExitTemplateFailed;
    }
}
