#pragma once

#include "core/base/NameValueList.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"
#include "core/wizard/QuestionQueue.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What a question model asks for a given set of answers, and the answers a build reads from them.
// The window, a single build and every row of a batch build take their answers from here, so that
// they all follow the same rules:
//
// - A question whose @ask if does not hold is not asked; nor is every question of a section whose
//   @ask if does not hold. Conditions are decided in file order: a condition reads a question
//   before it that is not asked as empty, and a computed value as computed from the answers of
//   the questions asked.
// - A repeated section (@repeat) is one step of the series, the group's table. Its rows are
//   GROUP=N and field.R in the answers; a field's @ask if is decided row by row from that row's
//   fields.
// - A question not asked keeps its answer in the answers given, but builds as empty; a group not
//   asked builds with no rows.
// - Computed values are worked out from the answers for every build and never stored; a row
//   compute is written field.R for each row.
//
// A model without directives (every edition_format=1 file) asks every question in order, and its
// build answers are the answers given, line for line.
class QuestionFlow
{
public:
    // Nothing asked, nothing computed.
    QuestionFlow() = default;
    // Decides for `answers` (as a project holds them, values escaped). `today` stands for a date
    // answer that names no day, as in builds.
    QuestionFlow(const QuestionModel &model, const NameValueList &answers,
                 QDate today = QDate::currentDate());

    // ---- What is asked ----

    bool isSectionAsked(int section) const;
    // For a question of a repeated section: whether its section is asked (isCellAsked decides
    // each row).
    bool isAsked(int section, int question) const;
    // Whether field `field` (the question's index in the group's section) is asked in row `row`
    // (from 0) of group `group`.
    bool isCellAsked(int group, int row, int field) const;

    // The places Next, Previous, the jump, the progress and "Question 5 of 13" pass over, in
    // order: every question asked outside groups, and question 0 of each repeated section asked
    // (its table).
    const QList<QuestionPlace> &steps() const { return m_steps; }
    // The step of `place`, or of the first step after it when it is not asked (steps().size()
    // past the last).
    int stepOf(QuestionPlace place) const;

    // ---- Groups ----

    // The rows group `group` has: GROUP=N of the answers (a whole number from 0; anything else
    // counts as 0), at most the group's maximum; 0 for a group not asked.
    int rowCount(int group) const;

    // ---- Computed values ----

    // A computed value as documents get it (in the edition's number form); empty for a name no
    // compute has, a row compute (computedCell), or a compute that failed (failures()).
    QString computedValue(const QString &name) const;
    // A row compute's value in row `row` (from 0) of its group; empty where computedValue is.
    QString computedCell(int group, int row, const QString &name) const;

    // A compute that could not be worked out (division by zero, a result too large), or a group
    // with more rows than it takes: what a build says about it.
    struct Failure {
        QString name; // the compute or the group
        int row = -1; // from 0 for a row compute; -1 otherwise
        QString message;
        bool operator==(const Failure &other) const = default;
    };
    const QList<Failure> &failures() const { return m_failures; }
    // "Cannot compute numberoftotal: it divides by zero." and the like, one line each.
    QStringList describeFailures() const;

    // ---- Completeness ----

    // Whether question `question` of section `section` (outside groups) is asked and without a
    // non-blank answer.
    bool isMissing(int section, int question) const;
    // Whether an asked cell has no non-blank answer.
    bool isCellMissing(int group, int row, int field) const;
    // What is asked and not answered, in question order, each once: variables, a group's cells as
    // field.R (from 1), and a group's name when it has fewer rows than its minimum.
    // Without directives it is worked out when first asked for (the same as findUnansweredVariables).
    const QStringList &missing() const;

    // ---- Builds ----

    // The answers a build reads: the answers given, with every question and cell not asked made
    // empty, a group not asked given 0 rows, and every computed value (and row compute field.R)
    // filled in, escaped. The answers given, unchanged, for a model without directives.
    const NameValueList &buildAnswers() const { return m_buildAnswers; }

private:
    void decide(const QuestionModel &model, const NameValueList &answers, QDate today);
    // What is missing in a model without directives, the first time it is asked for.
    void findPlainMissing() const;

    std::shared_ptr<const QuestionLogic> m_logic;
    QList<bool> m_sectionAsked;
    QList<QList<bool>> m_asked;                   // per section and question
    QList<QList<QList<bool>>> m_cellAsked;        // per group, row and field
    QList<QList<QList<bool>>> m_cellMissing;      // per group, row and field
    mutable QList<QList<bool>> m_missingQuestion; // per section and question
    QList<int> m_rows;                            // per group
    QList<QuestionPlace> m_steps;
    QHash<QString, QString> m_computed; // lowered name (row computes as name.R) -> unescaped
    QList<Failure> m_failures;
    mutable QStringList m_missing;
    // Without directives: the questions, and whether m_missing was found from m_buildAnswers.
    QList<QStringList> m_plainQuestions;
    mutable bool m_plainMissingFound = true;
    NameValueList m_buildAnswers;
};

// The answers a build reads for `model` and `answers` (QuestionFlow::buildAnswers); the answers
// as they are without a model or without directives.
NameValueList buildAnswersFor(const QuestionModel *model, const NameValueList &answers,
                              QDate today = QDate::currentDate());
