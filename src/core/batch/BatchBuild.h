#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"
#include "core/batch/CsvTable.h"
#include "core/checker/TemplateReferences.h"
#include "core/engine/AnswerLists.h"
#include "core/engine/OutputKind.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What a batch builds: one document per row of a table, the row's fields laid over the base
// answers, each written where the output pattern names it.
struct BatchRequest {
    QString templatePath;
    OutputKind kind = okTXT;
    QString listsFolder;                         // the data folder's Lists
    NameValueList baseAnswers;                   // a project's answers, or none
    EditionLocale locale;                        // how the rows' date and number answers are read and written
    EditionFormat format = EditionFormat::Plain; // the edition's template language
    CsvTable table;
    QString outputPattern; // see OutputPattern; a ".pdf" pattern converts every document
    quint32 seed = 0;      // row n is built with seed + n
    int jobs = 1;
    // The data rows to build, counted from 1, both included; 0 as the last means to the end. The
    // other rows still count for the output names, so parts of one table built apart (on other
    // machines) give what one batch gives.
    int firstRow = 1;
    int lastRow = 0;
    // Decide completeness (unless allowIncomplete) and which cells hold answers their questions
    // would refuse (unless strictNames: a strict build refuses the rows that use them instead).
    QList<QStringList> questions;
    // The questions with their directives (edition_format=2): each row's answers are those the
    // model builds (QuestionFlow: questions not asked empty, computed values filled, group rows
    // from the table's GROUP and field.R columns), and completeness asks only what they ask.
    std::shared_ptr<const QuestionModel> questionModel;
    bool allowIncomplete = false;
    std::chrono::milliseconds pdfTimeLimit{120000};
    // When set, a row whose filled document keeps a reference or uses an answer the date or
    // number stage cannot read is refused and nothing is written for it (StrictBuild).
    std::optional<KnownNames> strictNames;
};

// How one row ended.
struct BatchRowResult {
    enum class Outcome { Built, Incomplete, TemplateFailed, CannotWrite, Refused };
    int row = 0;
    QString outputPath;
    Outcome outcome = Outcome::Built;
    QString reason; // empty when built
    // The row's fields that their questions would refuse, as the answer box refuses them (a
    // single build warns of such answers in its project); the build went on with them as they are.
    // In the order of the columns; none for a strict batch.
    QList<InvalidAnswer> refusedCells;
    // Computed values the row's answers could not give (QuestionFlow::describeFailures); the row
    // was built with them empty.
    QStringList computeFailures;
};

// Builds the rows of a table in parallel, each on its own engine seeded with seed + row number,
// so that a row gives exactly the document a single build of its answers with that seed gives.
// The answer lists are read once and shared read-only by every row; nothing else is shared. A row
// that fails is reported and the others go on.
class BatchBuild
{
public:
    // Checks the table and names every output. Throws PelkoError, before anything is built, when
    // a header name is blank, holds "=" or is given twice, when the pattern names no column, when
    // the rows chosen are not in the table, or when two rows would write the same file;
    // PdfUnavailable when PDF cannot be made here.
    explicit BatchBuild(BatchRequest request);

    int rowCount() const { return int(m_request.table.rows.size()); }
    // The rows that run() builds, counted from 1.
    int firstRow() const { return m_request.firstRow; }
    int lastRow() const { return m_request.lastRow; }
    const QStringList &outputPaths() const { return m_outputPaths; }

    // The answers of data row `row` (1-based): the base answers with the row's fields in place.
    NameValueList answersOfRow(int row) const;

    // Builds the chosen rows on up to `jobs` threads, in the order of their numbers; the parts of
    // large documents are compressed on the processors the jobs leave free (CompressionThreads). `finished`
    // is called, one call at a time, as each row ends. Throws PelkoError only when the answer lists cannot be
    // read (nothing is built then).
    QList<BatchRowResult> run(const std::function<void(const BatchRowResult &)> &finished = {});

private:
    // What every row of a run shares, read once.
    struct RunInputs {
        std::shared_ptr<const AnswerListTable> lists;
        std::optional<QByteArray> templateBytes; // none when the template cannot be read
    };
    // `madeFolder` is the output folder the calling thread last found or made: a row writing
    // into it looks for it no more.
    BatchRowResult buildRow(int row, const RunInputs &inputs, QString &madeFolder) const;
    QList<InvalidAnswer> refusedCellsOf(const QStringList &fields) const;

    // The check of a column whose variable a date or number question asks for, or (with question
    // logic) a choice, or a field of a group in one of its rows (field.R).
    struct CellRule {
        int column = 0;
        InvalidAnswer question; // its place, its variable as the question spells it, its message
        AnswerRule rule;
        QRegularExpression expression;            // the rule's, compiled once for every row
        std::optional<QuestionDirectives> choice; // its options, for a choice
    };
    void addCellRule(int column, int position, const QuestionLine &line,
                     const std::optional<QuestionDirectives> &choice);

    BatchRequest m_request;
    QStringList m_columns; // trimmed header names
    QStringList m_outputPaths;
    QList<CellRule> m_cellRules;
};
