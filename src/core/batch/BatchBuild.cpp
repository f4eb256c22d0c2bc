/*
 * Builds one document for each chosen row of a table. The constructor refuses a bad header, row
 * range or output path before any row is built, and turns the questions into cell rules. Then
 * run() lets its threads draw row numbers from a shared counter, and buildRow lays a row's cells
 * over the base answers, fills the template and saves the result. The request, output paths and
 * cell rules are only read while the threads work, so they need no lock; reporting and storing
 * results share one. What goes wrong while a row is filled or saved ends in that row's result, and
 * the other rows go on.
 */
#include "core/batch/BatchBuild.h"
#include "core/wizard/QuestionFlow.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"
#include "core/batch/OutputPattern.h"
#include "core/builders/BuildError.h"
#include "core/builders/BuildFlow.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/EngineFiller.h"
#include "core/builders/PdfConversion.h"
#include "core/checker/StrictBuild.h"
#include "core/engine/PreparedAnswers.h"
#include "core/engine/TemplateEngine.h"
#include "core/wizard/AnswersComplete.h"
#include "core/wizard/QuestionLine.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

namespace {

// The columns keep the header's order, so a column's index is also the index of its field in a
// row.
QStringList checkedColumns(const QStringList &header)
{
    QStringList columns;
    QHash<QString, int> seen;
    for (int index = 0; index < header.size(); ++index) {
        const QString name = trimControl(header.at(index));
        if (name.isEmpty())
            throw PelkoError(
                QStringLiteral("Column %1 of the table's first row has no variable name.").arg(index + 1));
        if (name.contains(u'='))
            throw PelkoError(
                QStringLiteral("The column name \"%1\" holds \"=\", which no variable name can.").arg(name));
        // Letter case is folded because answersOfRow sets answers by name without regard to case:
        // with both "City" and "city", the later cell would overwrite the earlier one. The map
        // holds indexes from 0, the message counts from 1.
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            throw PelkoError(QStringLiteral("Columns %1 and %2 both name the variable \"%3\".")
                                 .arg(seen.value(key) + 1)
                                 .arg(index + 1)
                                 .arg(name));
        seen.insert(key, index);
        columns.append(name);
    }
    return columns;
}

QString buildFailureText(const BuildError &error)
{
    // Without the test, an empty reason would leave a blank at the end.
    return error.reason().isEmpty() ? error.headline() : error.headline() + u' ' + error.reason();
}

// The findings of a strict row, one to a line after the reason.
QString refusalText(const QList<TemplateFinding> &findings)
{
    QString text = QStringLiteral("Refused (--strict), nothing was written: %1 %2 in the document.")
                       .arg(findings.size())
                       .arg(findings.size() == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
    for (const TemplateFinding &finding : findings) {
        const QString place = findingPlace(finding);
        // With a place the line reads "place: reference - message"; without one it starts at the
        // reference.
        text += QStringLiteral("\n  ") + (place.isEmpty() ? QString() : place + QStringLiteral(": ")) +
                finding.reference + QStringLiteral(" - ") + finding.message;
    }
    return text;
}

} // namespace

// The columns are read from m_request, as `request` has been moved from; m_request must therefore
// be initialised first.
BatchBuild::BatchBuild(BatchRequest request)
    : m_request(std::move(request))
    , m_columns(checkedColumns(m_request.table.header))
{
    // A last row of 0 stands for the end of the table. A table without rows leaves it at 0, and
    // the range check below then refuses any first row.
    if (m_request.lastRow == 0)
        m_request.lastRow = rowCount();
    if (m_request.firstRow < 1 || m_request.firstRow > m_request.lastRow || m_request.lastRow > rowCount())
        throw PelkoError(QStringLiteral("The table has %1 rows: rows %2 to %3 cannot be built.")
                             .arg(rowCount())
                             .arg(m_request.firstRow)
                             .arg(m_request.lastRow));
    if (PdfConversion::isPdfPath(m_request.outputPattern))
        PdfConversion::requirePdfFor(m_request.kind);
    const OutputPattern pattern(m_request.outputPattern, m_columns);
    QHash<QString, int> rowOfPath;
    rowOfPath.reserve(rowCount());
    // Asked of the system once, not once a row.
    const QString currentFolder = QDir::currentPath();
    // Paths are made for the whole table, not just the chosen range: buildRow finds a path by row
    // - 1, and two rows that clash outside the range refuse the batch as well.
    for (int row = 1; row <= rowCount(); ++row) {
        const QString path = pattern.pathFor(row, m_request.table.rows.at(row - 1));
        // The key is absolute and cleaned so that two spellings of one path meet: in the folder
        // /work, "out/a.docx" and "out/./a.docx" both become "/work/out/a.docx".
        const QString key = QDir::cleanPath(path.startsWith(u'/') ? path : currentFolder + u'/' + path);
        if (const auto other = rowOfPath.constFind(key); other != rowOfPath.cend())
            throw PelkoError(QStringLiteral("Rows %1 and %2 would both write \"%3\": the output pattern must "
                                            "give every row a file of its own (add {row}, for example).")
                                 .arg(*other)
                                 .arg(row)
                                 .arg(path));
        rowOfPath.insert(key, row);
        m_outputPaths.append(path);
    }
    // Strict names leave the cell rules empty, so refusedCellsOf then reports nothing.
    if (m_request.strictNames)
        return;
    // The first question of each column's variable, as a single build's project is checked.
    int position = 0;
    for (const QStringList &section : m_request.questions) {
        for (const QString &questionLine : section) {
            // Counted for skipped questions too, so that it stays the question's index over all
            // sections, from 0.
            const int here = position++;
            const QuestionLine line = splitQuestionLine(questionLine);
            const auto named =
                std::find_if(m_columns.cbegin(), m_columns.cend(), [&line](const QString &name) {
                    return name.compare(line.variableName, Qt::CaseInsensitive) == 0;
                });
            const qsizetype column = named - m_columns.cbegin();
            if (named == m_columns.cend() ||
                std::any_of(m_cellRules.cbegin(), m_cellRules.cend(),
                            [column](const CellRule &known) { return known.column == column; }))
                continue;
            // No directives are passed here; the options of a choice are added by the pass over
            // the question model below.
            addCellRule(int(column), here, line, {});
        }
    }
    // With question logic, a choice's column takes only its options, and a group's columns
    // (field.R) are checked by their field's question, as a single build checks its project.
    if (const QuestionModel *model = m_request.questionModel.get(); model && model->logic) {
        const QuestionLogic &logic = *model->logic;
        int sectionStart = 0;
        for (qsizetype s = 0; s < model->questions.size(); ++s) {
            const QStringList &section = model->questions.at(s);
            const int group = logic.sections.value(s).group;
            for (qsizetype q = 0; q < section.size(); ++q) {
                const QuestionDirectives &directives = logic.questions.value(s).value(q);
                const QuestionLine line = splitQuestionLine(section.at(q));
                for (int column = 0; column < m_columns.size(); ++column) {
                    const QString &name = m_columns.at(column);
                    const qsizetype dot = name.lastIndexOf(u'.');
                    // A row's column: the field's name, a dot and the row's number from 1.
                    bool numbered = false;
                    // The last dot splits the name: "Child.2" gives the number 2 and the field
                    // "Child". "Child.0" and "Child.x" both give 0 and are passed over, and a name
                    // that starts with its only dot has no field.
                    if (group >= 0 && dot > 0)
                        numbered = QStringView(name).sliced(dot + 1).toInt(&numbered) >= 1 && numbered;
                    const bool named =
                        group >= 0 ? numbered && QStringView(name).left(dot).compare(line.variableName,
                                                                                     Qt::CaseInsensitive) == 0
                                   : name.compare(line.variableName, Qt::CaseInsensitive) == 0;
                    if (!named)
                        continue;
                    const auto known =
                        std::find_if(m_cellRules.begin(), m_cellRules.end(),
                                     [column](const CellRule &rule) { return rule.column == column; });
                    // A column keeps the one rule it has, with that question's position and
                    // message; only options are added, and only while it has none.
                    if (known != m_cellRules.end()) {
                        if (!known->choice && !directives.options.isEmpty())
                            known->choice = directives;
                        continue;
                    }
                    // Sections of 3 and 4 questions give the second question of the second section
                    // the position 3 + 1 = 4.
                    addCellRule(column, sectionStart + int(q), line, directives);
                    // addCellRule may have kept nothing, so the last rule is checked to be this
                    // column's before it is renamed. The column's own name, such as "Child.2",
                    // then tells which row of the group was refused.
                    if (!m_cellRules.isEmpty() && m_cellRules.last().column == column)
                        m_cellRules.last().question.variableName = name;
                }
            }
            sectionStart += int(section.size());
        }
    }
    // Rules were added in question order; sorted, a row's refused cells are listed from left to
    // right. No two rules share a column.
    std::sort(m_cellRules.begin(), m_cellRules.end(),
              [](const CellRule &a, const CellRule &b) { return a.column < b.column; });
}

void BatchBuild::addCellRule(int column, int position, const QuestionLine &line,
                             const std::optional<QuestionDirectives> &choice)
{
    CellRule cell;
    cell.column = column;
    cell.rule = answerRuleFor(line, m_request.locale);
    // The answer, third here, stays empty in the rule; refusedCellsOf fills it in on a copy.
    cell.question = {position, line.variableName, QString(), cell.rule.errorMessage};
    if (choice && !choice->options.isEmpty())
        cell.choice = choice;
    // A question without an expression refuses only a blank answer (an unanswered one), unless it
    // is a choice, which takes only its options.
    if (cell.rule.regExp.isEmpty() && !cell.choice)
        return;
    if (!cell.rule.regExp.isEmpty()) {
        // Compiled once here rather than at the first match, when several threads may be using the
        // rule.
        cell.expression = QRegularExpression(cell.rule.regExp);
        cell.expression.optimize();
    }
    m_cellRules.append(cell);
}

// Needs a field for every column that has a rule, which buildRow makes sure of by comparing the
// counts first.
QList<InvalidAnswer> BatchBuild::refusedCellsOf(const QStringList &fields) const
{
    QList<InvalidAnswer> refused;
    for (const CellRule &cell : m_cellRules) {
        const QString answer = trimControl(fields.at(cell.column));
        // A blank cell passes, since missing answers are the business of the completeness check in
        // buildRow. A cell with both an expression and options has to satisfy both.
        if (answer.isEmpty() ||
            ((cell.rule.regExp.isEmpty() || isAcceptableAnswer(answer, cell.rule, cell.expression)) &&
             (!cell.choice || choiceAnswerOf(*cell.choice, answer))))
            continue;
        InvalidAnswer invalid = cell.question;
        invalid.answer = answer;
        refused.append(invalid);
    }
    return refused;
}

// Works on a copy of the base answers, so no row sees another's cells. A cell in the column "city"
// replaces the base line "City=Oslo" where it stands, and a blank cell replaces it too; base
// answers without a column stay. Rows count from 1.
NameValueList BatchBuild::answersOfRow(int row) const
{
    NameValueList answers = m_request.baseAnswers;
    const QStringList &fields = m_request.table.rows.at(row - 1);
    for (int column = 0; column < m_columns.size() && column < fields.size(); ++column)
        answers.setValue(m_columns.at(column), escapeAnswer(fields.at(column)));
    return answers;
}

// Returns once all rows are done. `finished` is called for one row at a time, in the order rows
// are completed and possibly on a worker thread; it must not throw, as an exception leaving a
// thread ends the program.
QList<BatchRowResult> BatchBuild::run(const std::function<void(const BatchRowResult &)> &finished)
{
    RunInputs inputs;
    inputs.lists = readAnswerLists(m_request.listsFolder);
    // Read once for every row; a template that cannot be read is read by each row, which then
    // fails as a single build fails.
    try {
        inputs.templateBytes = readRegularFile(m_request.templatePath);
    } catch (const std::exception &) {
    }
    const int first = m_request.firstRow;
    const int last = m_request.lastRow;
    QList<BatchRowResult> results(last - first + 1);
    std::atomic<int> next{first};
    std::mutex reporting;
    auto work = [&] {
        // Each thread remembers the folder it last made for itself, so this needs no lock.
        QString madeFolder;
        // The atomic counter gives each row to one thread, and a slow row holds up only the thread
        // that has it. A number past the last row ends the loop.
        for (int row = next++; row <= last; row = next++) {
            BatchRowResult result = buildRow(row, inputs, madeFolder);
            const std::lock_guard lock(reporting);
            if (finished)
                finished(result);
            // The slot follows from the row number, whatever the order of completion: with a first
            // row of 3, row 5 goes to index 2. Moving comes last because `finished` still reads
            // the result.
            results[row - first] = std::move(result);
        }
    };
    // Zero or negative jobs give one thread, and 8 jobs for 3 rows give 3. The constructor has
    // refused empty ranges, so the upper bound is at least 1.
    const int threads = std::clamp(m_request.jobs, 1, int(results.size()));
    // The rows take a processor each; compression helps only on the processors they leave free
    // (none when there are as many jobs as processors), so the batch never runs more threads
    // than there are processors.
    const int helpersBefore = CompressionThreads::helpers();
    // With 8 processors, 3 threads leave 5 helpers; 10 threads would leave -2, which becomes 0.
    CompressionThreads::setHelpers(std::max(0, QThread::idealThreadCount() - threads));
    // Puts the former count back when run() is left, by an exception as well.
    const struct HelpersRestored {
        int count;
        ~HelpersRestored() { CompressionThreads::setHelpers(count); }
    } restored{helpersBefore};
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too: a single job starts no other thread.
    for (int index = 1; index < threads; ++index)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    return results;
}

BatchRowResult BatchBuild::buildRow(int row, const RunInputs &inputs, QString &madeFolder) const
{
    using Outcome = BatchRowResult::Outcome;
    BatchRowResult result;
    result.row = row;
    result.outputPath = m_outputPaths.at(row - 1);
    const QStringList &fields = m_request.table.rows.at(row - 1);
    // Has to come before refusedCellsOf, which reads fields by column index and would run past the
    // end of a short row.
    if (fields.size() != m_columns.size()) {
        result.outcome = Outcome::TemplateFailed;
        result.reason = QStringLiteral("The row has %1 fields where the first row names %2 variables.")
                            .arg(fields.size())
                            .arg(m_columns.size());
        return result;
    }
    // Only reported: a refused cell does not stop the row from being built.
    result.refusedCells = refusedCellsOf(fields);
    try {
        NameValueList answers = answersOfRow(row);
        std::optional<QuestionFlow> flow;
        if (m_request.questionModel && m_request.questionModel->logic) {
            flow.emplace(*m_request.questionModel, answers);
            // Replaced before the checks below, so that completeness, the strict check and the
            // engine all see the flow's answers. Failed computations are noted in the result and
            // do not stop the row.
            answers = flow->buildAnswers();
            result.computeFailures = flow->describeFailures();
        }
        if (!m_request.allowIncomplete) {
            const QStringList missing =
                flow ? flow->missing() : findUnansweredVariables(m_request.questions, answers);
            if (!missing.isEmpty()) {
                result.outcome = Outcome::Incomplete;
                result.reason =
                    QStringLiteral("The answers are incomplete. These questions have no answer: ") +
                    missing.join(QStringLiteral(", "));
                return result;
            }
        }
        // Each row has an engine of its own, seeded by its number rather than by the order of the
        // threads: with seed 100, row 7 gets 107 whether it is built alone or with the whole
        // table.
        TemplateEngine engine(m_request.listsFolder, m_request.seed + quint32(row));
        engine.setEditionLocale(m_request.locale);
        const TemplateFiller filler = engineFiller(
            engine, std::make_shared<const PreparedAnswers>(answers, inputs.lists), m_request.format);
        std::optional<StrictBuild> strict;
        if (m_request.strictNames)
            strict.emplace(*m_request.strictNames, answers, m_request.locale, m_request.format);
        BuildFlow build;
        const auto failed = [&result](const BuildError &error) {
            // Running out of memory counts as a template failure at whatever stage it happens;
            // other errors outside the template stage mean the document could not be written.
            result.outcome = error.notEnoughMemory() || error.stage() == BuildError::Stage::Template
                                 ? Outcome::TemplateFailed
                                 : Outcome::CannotWrite;
            result.reason = buildFailureText(error);
            return result;
        };
        if (const BuildStepOutcome prepared = build.prepare(m_request.templatePath, m_request.kind,
                                                            strict ? strict->watching(filler) : filler,
                                                            m_request.format, inputs.templateBytes);
            prepared.failure)
            return failed(*prepared.failure);
        if (strict) {
            // Looked at after prepare, which makes the document, and before save, so that a
            // refused row never reaches its output path.
            const QList<TemplateFinding> findings = strict->findings(build.document());
            if (!findings.isEmpty()) {
                // The prepared document is discarded first; if that fails, the row reports the
                // clean-up failure instead of the refusal.
                if (const BuildStepOutcome discarded = build.discard(); discarded.cleanUpFailure)
                    return failed(*discarded.cleanUpFailure);
                result.outcome = Outcome::Refused;
                result.reason = refusalText(findings);
                return result;
            }
        }
        const BuildStepOutcome saved = build.save([this, &result, &madeFolder](PreparedDocument &document) {
            // A bare file name gives ".", which is already a folder, so nothing is made for it.
            const QString folder = QFileInfo(result.outputPath).path();
            // Making a folder locks the one above it, even when it is there already: every row
            // would wait for the others at their common folder.
            if (folder != madeFolder) {
                // Another thread may make the folder between the test and the call; mkpath also
                // succeeds when the folder is there already.
                if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
                    throw PelkoError(QStringLiteral("Cannot make the folder \"%1\".").arg(folder));
                // Set only once the folder exists, so after a failure the thread's next row tries
                // again.
                madeFolder = folder;
            }
            // The rows write into one folder at once: each new document changes it once.
            if (PdfConversion::isPdfPath(result.outputPath))
                PdfConversion::saveDocument(document, m_request.kind, result.outputPath,
                                            m_request.pdfTimeLimit);
            else
                document.saveAtOnce(result.outputPath);
        });
        if (saved.failure)
            return failed(*saved.failure);
        // A clean-up failure fails the row even when saving itself reported none.
        if (saved.cleanUpFailure)
            return failed(*saved.cleanUpFailure);
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and lose
        // the message about memory.
        result.outcome = Outcome::TemplateFailed;
        result.reason = BuildMessage::NotEnoughMemory;
    } catch (const std::exception &failure) {
        result.outcome = Outcome::TemplateFailed;
        result.reason = describeFailure(failure);
    }
    return result;
}
