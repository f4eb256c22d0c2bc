#include "cli/BatchCommand.h"

#include "cli/BuildExitCode.h"
#include "cli/CommandLine.h"
#include "core/base/AnswerError.h"
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/batch/BatchBuild.h"
#include "core/builders/BuildError.h"
#include "core/builders/PdfConversion.h"
#include "core/checker/TemplateChecker.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionModel.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QThread>

#include <new>
#include <unistd.h>

namespace {

// The options only a batch has.
struct BatchOptions {
    QCommandLineOption batch{QStringLiteral("batch"), QString(), QStringLiteral("TABLE")};
    QCommandLineOption pattern{QStringLiteral("output-pattern"), QString(), QStringLiteral("PATTERN")};
    QCommandLineOption jobs{QStringLiteral("jobs"), QString(), QStringLiteral("N")};
    QCommandLineOption rows{QStringLiteral("rows"), QString(), QStringLiteral("FROM-TO")};
};

BatchRequest readBatchRequest(const QCommandLineParser &parser, const BatchOptions &batchOptions,
                              const SharedBuildOptions &shared, const QString &programDir, QTextStream &err)
{
    const auto &[batch, pattern, jobs, rows] = batchOptions;
    const auto &[dataDir, project, templateFile, output, seed, allowIncomplete, strict] = shared;
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(
            QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().first()));
    refuseRepeated(parser, {&batch, &dataDir, &project, &templateFile, &pattern, &jobs, &rows, &seed});
    if (parser.isSet(output))
        throw UsageError(QStringLiteral("--batch names its documents with --output-pattern, not --output."));

    BatchRequest request;
    const QString folder = chosenDataDir(parser, dataDir, programDir);
    request.listsFolder = folder + QStringLiteral("Lists");
    request.locale = chosenLocale(folder);
    request.format = chosenFormat(folder);
    const ChosenTemplate chosen = chosenTemplate(parser, templateFile, folder);
    request.templatePath = chosen.path;
    request.kind = chosen.kind;
    if (!parser.isSet(pattern) || parser.value(pattern).isEmpty())
        throw UsageError(QStringLiteral("--output-pattern is required with --batch."));
    request.outputPattern = parser.value(pattern);
    request.seed = chosenSeed(parser, seed);
    request.jobs = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
        bool ok = false;
        request.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || request.jobs < 1 || request.jobs > 1024)
            throw UsageError(QStringLiteral("--jobs takes a whole number from 1 to 1024, not \"%1\".")
                                 .arg(parser.value(jobs)));
    }
    request.allowIncomplete = parser.isSet(allowIncomplete);
    if (parser.isSet(rows)) {
        // "N" or "FROM-TO"
        const QStringList bounds = parser.value(rows).split(u'-');
        bool firstOk = false;
        bool lastOk = bounds.size() == 1;
        request.firstRow = bounds.first().toInt(&firstOk);
        request.lastRow = bounds.size() == 2 ? bounds.last().toInt(&lastOk) : request.firstRow;
        if (!firstOk || !lastOk || bounds.size() > 2 || request.firstRow < 1 ||
            request.lastRow < request.firstRow)
            throw UsageError(
                QStringLiteral("--rows takes a row number or a range such as 101-200, not \"%1\".")
                    .arg(parser.value(rows)));
    }

    try {
        request.table = readCsvFile(parser.value(batch));
    } catch (const PelkoError &error) {
        throw UsageError(error.message());
    }
    ProjectSession session;
    const QString varsPath = folder + QStringLiteral("vars.txt");
    try {
        // The questions decide completeness and which cells they would refuse; a variables file
        // that cannot be read stops only a batch that must be complete, as it stops a build.
        if (QFileInfo::exists(varsPath)) {
            try {
                request.questions = readQuestionModel(varsPath).questions;
            } catch (const PelkoError &) {
                if (!request.allowIncomplete)
                    throw;
            }
        }
        if (parser.isSet(strict))
            request.strictNames = readKnownNames(folder);
    } catch (const PelkoError &error) {
        throw UsageError(QStringLiteral("Cannot read the questions. ") + error.message());
    }
    loadProjectFile(session, parser.value(project), err);
    request.baseAnswers = session.answers();
    // The base project's answers are warned of once, as a single build warns of them; the
    // cells, row by row.
    if (!request.strictNames) {
        QStringList columns;
        for (const QString &name : request.table.header)
            columns.append(trimControl(name));
        QList<InvalidAnswer> base =
            findInvalidAnswers(request.questions, request.baseAnswers, request.locale);
        base.removeIf([&columns](const InvalidAnswer &answer) {
            return columns.contains(answer.variableName, Qt::CaseInsensitive);
        });
        warnOfRefusedAnswers(base, err);
    }
    return request;
}

// Where the rows stand: a bar redrawn in place on a terminal; nothing but failures otherwise.
class BatchProgress
{
public:
    BatchProgress(int total, QTextStream &err)
        : m_total(total)
        , m_err(err)
        , m_bar(::isatty(STDERR_FILENO) == 1)
    {
        draw();
    }

    void rowFinished(const BatchRowResult &result)
    {
        ++m_done;
        for (const InvalidAnswer &cell : result.refusedCells) {
            if (m_refusedCells++ >= MostCellWarnings)
                continue;
            clear();
            m_err << "Warning: row " << result.row << ", " << cell.variableName << ": "
                  << AnswerError::quoted(cell.answer) << " is an answer its question would refuse";
            if (!cell.message.isEmpty())
                m_err << " (" << cell.message << ')';
            m_err << "; the row is built with it as it is, which may read it wrongly.\n";
        }
        if (result.outcome != BatchRowResult::Outcome::Built) {
            ++m_failed;
            clear();
            m_err << "Row " << result.row << " (" << result.outputPath << "): " << result.reason << '\n';
        }
        draw();
    }

    void end()
    {
        clear();
        if (m_refusedCells > MostCellWarnings)
            m_err << "Warning: " << (m_refusedCells - MostCellWarnings) << " more "
                  << (m_refusedCells - MostCellWarnings == 1 ? "cell holds an answer its question"
                                                             : "cells hold answers their questions")
                  << " would refuse.\n";
        m_err << "Built " << (m_done - m_failed) << " of " << m_total
              << (m_total == 1 ? " document" : " documents");
        if (m_failed > 0)
            m_err << "; " << m_failed << (m_failed == 1 ? " row" : " rows") << " failed";
        m_err << ".\n";
        m_err.flush();
    }

private:
    void draw()
    {
        if (!m_bar)
            return;
        constexpr int width = 30;
        const int filled = m_total == 0 ? width : width * m_done / m_total;
        m_err << "\r[" << QString(filled, u'#') << QString(width - filled, u'-') << "] " << m_done << '/'
              << m_total;
        if (m_failed > 0)
            m_err << " (" << m_failed << " failed)";
        m_err.flush();
    }

    void clear()
    {
        // Returns to the start of the line and erases to its end, so a shorter text leaves no
        // remains of the bar.
        if (m_bar)
            m_err << "\r\x1b[K";
    }

    int m_total;
    QTextStream &m_err;
    bool m_bar;
    int m_done = 0;
    int m_failed = 0;
    // Every cell is named up to this many; the rest are counted.
    static constexpr int MostCellWarnings = 20;
    int m_refusedCells = 0;
};

int build(BatchRequest request, QTextStream &err)
{
    std::optional<BatchBuild> batch;
    try {
        batch.emplace(std::move(request));
    } catch (const PdfUnavailable &error) {
        err << error.message() << '\n';
        return ExitOutputKind;
    } catch (const PelkoError &error) {
        throw UsageError(error.message());
    }
    BatchProgress progress(batch->lastRow() - batch->firstRow() + 1, err);
    QList<BatchRowResult> results;
    try {
        results = batch->run([&](const BatchRowResult &result) { progress.rowFinished(result); });
    } catch (const PelkoError &error) {
        // The answer lists cannot be read: no row could be built.
        progress.end();
        err << BuildMessage::TemplateProcessing << '\n' << error.message() << '\n';
        return ExitTemplateFailed;
    }
    progress.end();
    const bool allBuilt = std::all_of(results.cbegin(), results.cend(), [](const BatchRowResult &result) {
        return result.outcome == BatchRowResult::Outcome::Built;
    });
    return allBuilt ? ExitBuilt : ExitRowsFailed;
}

} // namespace

int runBatchCommand(const QStringList &arguments, const QString &programDir, QTextStream &, QTextStream &err)
{
    QCommandLineParser parser;
    const BatchOptions batchOptions;
    const SharedBuildOptions shared;
    parser.addOptions(QList<QCommandLineOption>{batchOptions.batch, batchOptions.pattern, batchOptions.jobs,
                                                batchOptions.rows} +
                      shared.all());
    try {
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText());
        return build(readBatchRequest(parser, batchOptions, shared, programDir, err), err);
    } catch (const UsageError &error) {
        printUsageError(error, err);
        return ExitUsage;
    } catch (const std::bad_alloc &) {
        err << BuildMessage::NotEnoughMemory << '\n';
        return ExitTemplateFailed;
    }
}
