/*
 * Decides from a model, the recorded answers and today's date which sections, questions and row
 * cells are asked, works out the computes, and derives the steps, the missing answers and the
 * answers for a build. The constructor runs decide, and the accessors read the members it filled.
 * With logic, decide goes through rounds of conditions and then computes until the two agree, and
 * lists steps and gaps afterwards. Without logic every question is a step, and what is missing is
 * worked out at the first request.
 */
#include "core/wizard/QuestionFlow.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/logic/BlockAnswers.h"
#include "core/wizard/AnswerIndex.h"
#include "core/wizard/AnswersComplete.h"
#include "core/wizard/QuestionLine.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Read in place: an answer may be megabytes long.
bool hasNonBlankAnswer(const NameValueList &answers, const QString &name)
{
    const int index = answers.indexOfName(name);
    if (index < 0)
        return false;
    const QString &line = answers.line(index);
    for (qsizetype i = line.indexOf(u'=') + 1; i < line.size(); ++i) {
        if (line.at(i).unicode() > 32)
            return true;
    }
    return false;
}

// A row field's name without its row: "numberofprice" for "numberofprice.3"; the name itself
// when it names no row.
QStringView baseName(QStringView name)
{
    // "numberofprice.12" ends in two digits with a full stop at 16 - 1 - 2 = 13, so its first 13
    // characters are the base. "price12" and "12" come back whole. The view points into the
    // caller's text, which must outlive it.
    qsizetype digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    if (digits > 0 && digits < name.size() && name.at(name.size() - 1 - digits) == u'.')
        return name.left(name.size() - 1 - digits);
    return name;
}

// Rows count from 0 in this code and from 1 in names: row 0 of "numberofprice" is
// "numberofprice.1".
QString rowName(const QString &field, int row)
{
    return field + u'.' + QString::number(row + 1);
}

// GROUP=N as a count of rows: a whole number from 0, written with digits only; anything else 0.
qint64 recordedRows(const AnswerIndex &answers, const QString &group)
{
    const QString value = trimControl(unescapeAnswer(answers.value(group)));
    bool ok = false;
    const qint64 rows = value.toLongLong(&ok);
    if (ok && rows >= 0)
        return rows;
    // Beyond 64 bits: more than any group takes.
    if (!value.isEmpty() && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit(); }))
        return std::numeric_limits<qint64>::max();
    // Blank, negative and mixed text end here: "-2" parses but is below zero, and its minus sign
    // then fails the digit test.
    return 0;
}

} // namespace

QuestionFlow::QuestionFlow(const QuestionModel &model, const NameValueList &answers, QDate today)
{
    decide(model, answers, today);
}

// Counts on a freshly built object, since steps and failures are appended to and not cleared here.
// Steps come last because they need the settled rows and cells.
void QuestionFlow::decide(const QuestionModel &model, const NameValueList &answers, QDate today)
{
    const qsizetype sectionCount = model.questions.size();
    m_logic = model.logic;
    m_sectionAsked = QList<bool>(sectionCount, true);
    m_asked.clear();
    m_missingQuestion.clear();
    for (const QStringList &section : model.questions) {
        m_asked.append(QList<bool>(section.size(), true));
        m_missingQuestion.append(QList<bool>(section.size(), false));
    }
    m_buildAnswers = answers;
    if (!m_logic) {
        for (int s = 0; s < sectionCount; ++s) {
            for (int q = 0; q < model.questions.at(s).size(); ++q)
                m_steps.append({s, q});
        }
        // Looked up only when asked for: a session decides at every answer, and a file of many
        // questions costs a look-up per question.
        m_plainQuestions = model.questions;
        m_plainMissingFound = false;
        return;
    }
    const QuestionLogic &logic = *m_logic;
    const EditionLocale &locale = logic.locale;
    // Stays as recorded through the rounds; what skipping changes goes to effective and view.
    const AnswerIndex given(answers);

    // The rows of each group as recorded, within the group's bounds.
    QList<int> recorded;
    for (const GroupDefinition &group : logic.groups) {
        const qint64 rows = recordedRows(given, group.name);
        // A group of at most 10 rows recorded with 12 gives a failure, with -1 because it concerns
        // no single row, and goes on with 10.
        if (rows > group.maximum)
            m_failures.append(
                {group.name, -1,
                 QStringLiteral("%1 holds %2 rows, more than the %3 it takes; the rows after row %3 "
                                "are left out.")
                     .arg(group.name)
                     .arg(rows)
                     .arg(group.maximum)});
        recorded.append(int(std::min<qint64>(rows, group.maximum)));
    }

    // What conditions read: only those answers are handed to them, so a condition costs the same
    // whatever the other answers hold.
    QSet<QString> conditionNames;
    // While this stays false, one round is enough: no later compute could change a condition.
    bool conditionsReadComputes = false;
    auto noteNames = [&](const std::shared_ptr<const Condition> &condition) {
        if (!condition)
            return;
        for (const QString &name : condition->names()) {
            conditionNames.insert(name.toLower());
            if (logic.computeNamed(name) >= 0)
                conditionsReadComputes = true;
        }
    };
    for (const SectionDirectives &section : logic.sections)
        noteNames(section.askIf);
    for (const QList<QuestionDirectives> &section : logic.questions)
        for (const QuestionDirectives &question : section)
            noteNames(question.askIf);

    // effective becomes the answers for the build, and view holds the lines that conditions read;
    // setAnswer keeps the two in step.
    AnswerIndex effective(answers);
    // Braces, since round brackets here would declare a function.
    AnswerIndex view{NameValueList()};
    // The conditions' answers, made again only once the view changed: a group of many rows asks
    // a field's condition once per row.
    std::optional<BlockAnswers> viewAnswers;
    // The reference holds until setAnswer resets viewAnswers, so callers ask for it afresh at each
    // condition.
    auto conditionAnswers = [&]() -> const BlockAnswers & {
        if (!viewAnswers)
            viewAnswers.emplace(view.list(), locale, today);
        return *viewAnswers;
    };
    auto setAnswer = [&](const QString &name, const QString &escaped) {
        // A question line without "=" has no variable to answer.
        if (name.isEmpty())
            return;
        effective.setValue(name, escaped);
        // The row is cut off first, so a change of "price.3" reaches a condition that reads
        // "price".
        if (conditionNames.contains(baseName(name).toString().toLower())) {
            view.setValue(name, escaped);
            viewAnswers.reset();
        }
    };

    // Works out every compute from `effective`, in the order they read each other.
    auto computeAll = [&](bool noteFailures) {
        // Reads m_rows and effective, so both must be decided before the call. single and perRow
        // hold the results so far, which is why logic.computes must list a compute after those it
        // reads.
        QHash<QString, QString> computed;
        QHash<QString, std::optional<double>> single;        // lowered name
        QHash<QString, QList<std::optional<double>>> perRow; // lowered name
        // An empty or unreadable answer counts as 0, so a skipped question adds nothing to a sum.
        auto numberOf = [&](const QString &name) {
            return locale.readNumber(trimControl(unescapeAnswer(effective.value(name)))).value_or(0);
        };
        auto rowsOf = [&](int group) { return group < 0 ? 0 : m_rows.value(group); };
        for (const ComputeDefinition &compute : logic.computes) {
            const QString key = compute.name.toLower();
            const int ownGroup = compute.group;
            // A compute outside a group runs once, as row 0; one in a group without rows does not
            // run at all.
            const int rows = ownGroup >= 0 ? rowsOf(ownGroup) : 1;
            QList<std::optional<double>> values;
            for (int row = 0; row < rows; ++row) {
                QString unreadable;
                // Has to return a plain number, so a failed compute is noted in unreadable with 0
                // in its place, and the result is thrown away after the evaluation.
                auto valueOf = [&](const Expression::Reference &reference) -> double {
                    const QString lowered = reference.name.toLower();
                    switch (reference.kind) {
                    case Expression::Reference::Kind::Count:
                        return rowsOf(logic.groupNamed(reference.name));
                    case Expression::Reference::Kind::Sum: {
                        const int group = logic.groupOfField(reference.name);
                        double total = 0;
                        // A per-row compute is summed from this run's results, another field from
                        // the answers. With rows of 2, 3 and a failed one the total is 5, but
                        // unreadable is set and the compute that asked for the sum fails.
                        const auto own = perRow.constFind(lowered);
                        for (int r = 0; r < rowsOf(group); ++r) {
                            if (own == perRow.cend()) {
                                total += numberOf(rowName(reference.name, r));
                            } else if (const std::optional<double> value = own->value(r)) {
                                total += *value;
                            } else {
                                unreadable = reference.name;
                            }
                        }
                        return total;
                    }
                    case Expression::Reference::Kind::Name:
                        break;
                    }
                    // Computes are tried before answers, so a recorded line with a compute's name
                    // does not stand in for its result.
                    if (const auto own = perRow.constFind(lowered); own != perRow.cend()) {
                        const std::optional<double> value = own->value(row);
                        if (!value)
                            unreadable = reference.name;
                        return value.value_or(0);
                    }
                    if (const auto one = single.constFind(lowered); one != single.cend()) {
                        if (!*one)
                            unreadable = reference.name;
                        return one->value_or(0);
                    }
                    // A field of the compute's own group means the cell in the same row: when row
                    // is 1, "price" reads "price.2".
                    if (ownGroup >= 0 && logic.groupOfField(reference.name) == ownGroup)
                        return numberOf(rowName(reference.name, row));
                    return numberOf(reference.name);
                };
                QString problem;
                std::optional<double> value = compute.expression->evaluate(valueOf, &problem);
                if (!unreadable.isEmpty()) {
                    value.reset();
                    problem = QStringLiteral("it reads %1, which cannot be computed").arg(unreadable);
                }
                // The rounds pass false, because a failure in a round that is decided again may be
                // gone in the next.
                if (!value && noteFailures)
                    m_failures.append(
                        {compute.name, ownGroup >= 0 ? row : -1,
                         ownGroup >= 0
                             ? QStringLiteral("Cannot compute %1 in row %2 of %3: %4.")
                                   .arg(compute.name)
                                   .arg(row + 1)
                                   .arg(logic.groups.at(ownGroup).name, problem)
                             : QStringLiteral("Cannot compute %1: %2.").arg(compute.name, problem)});
                // A failed compute is written as empty text but kept here as no value, so that
                // computes reading it fail too instead of taking 0.
                values.append(value);
                const QString written = value ? writeComputedNumber(*value, locale) : QString();
                // Keys are lowered names such as "total" or "total.2"; whoever reads m_computed
                // must lower the name first.
                computed.insert(ownGroup >= 0 ? rowName(key, row) : key, written);
            }
            if (ownGroup >= 0)
                perRow.insert(key, values);
            else
                single.insert(key, values.value(0));
        }
        return computed;
    };

    // Decided again while what the conditions read of the computes changes (a compute may read a
    // question that a condition on the compute asks or not); a few rounds settle any file.
    constexpr int mostRounds = 4;
    for (int round = 0; round < mostRounds; ++round) {
        // Starts again from the recorded answers, since a question blanked in the last round may
        // be asked in this one.
        effective = given;
        QStringList viewLines;
        viewAnswers.reset();
        for (const QString &line : answers.lines()) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && conditionNames.contains(
                                  baseName(QStringView(line).left(equals).trimmed()).toString().toLower()))
                viewLines.append(line);
        }
        view = AnswerIndex(NameValueList(viewLines));
        // Conditions see the computes of the round before; in the first round there are none yet.
        for (auto computed = m_computed.cbegin(); computed != m_computed.cend(); ++computed) {
            if (conditionNames.contains(baseName(computed.key()).toString()))
                view.setValue(computed.key(), escapeAnswer(computed.value()));
        }
        // A skipped section sets its group's count to 0 below, so each round puts the recorded
        // counts back.
        m_rows = recorded;
        m_cellAsked.clear();
        // Sections go in order and a skipped question is blanked at once, so a condition sees the
        // questions before it as decided and those after it as recorded.
        for (int s = 0; s < sectionCount; ++s) {
            const SectionDirectives &directives = logic.sections.at(s);
            const QStringList &lines = model.questions.at(s);
            bool sectionAsked = true;
            if (directives.askIf)
                sectionAsked = directives.askIf->isTrue(conditionAnswers());
            m_sectionAsked[s] = sectionAsked;
            const int group = directives.group;
            if (group < 0) {
                for (int q = 0; q < lines.size(); ++q) {
                    const std::shared_ptr<const Condition> &askIf = logic.questions.at(s).at(q).askIf;
                    const bool asked = sectionAsked && (!askIf || askIf->isTrue(conditionAnswers()));
                    m_asked[s][q] = asked;
                    // The blank goes to the build and to later conditions; given keeps the
                    // recorded answer, which counts again if the question is asked later.
                    if (!asked)
                        setAnswer(questionVariableName(lines.at(q)), QString());
                }
                continue;
            }
            // Grows to the index needed, so sections can use the groups in whatever order.
            while (m_cellAsked.size() <= group)
                m_cellAsked.append(QList<QList<bool>>());
            // In a group these flags follow the section alone; the conditions of its fields are
            // decided for each cell in m_cellAsked.
            for (int q = 0; q < lines.size(); ++q)
                m_asked[s][q] = sectionAsked;
            const QStringList &fields = logic.groups.at(group).fields;
            if (!sectionAsked) {
                // No rows: the group, and every row any field of it records, build as empty.
                const QString groupName = logic.groups.at(group).name;
                setAnswer(groupName, QStringLiteral("0"));
                // Searches the recorded lines rather than counting rows, because the answers may
                // hold "price.7" beside a count of 2. A name belongs to a row when baseName made
                // it shorter.
                for (const QString &line : answers.lines()) {
                    const QString name = NameValueList::nameOf(line).trimmed();
                    const QStringView base = baseName(name);
                    if (base.size() != name.size() && fields.contains(base.toString(), Qt::CaseInsensitive))
                        setAnswer(name, QString());
                }
                m_rows[group] = 0;
                continue;
            }
            // Differs where the maximum cut the count: with 12 recorded and 10 taken, 10 is
            // written, so the build gets the same count as the flow. An unreadable count is 0 on
            // both sides and stays as written.
            if (recorded.at(group) != recordedRows(given, logic.groups.at(group).name))
                setAnswer(logic.groups.at(group).name, QString::number(recorded.at(group)));
            QList<QList<bool>> rows;
            for (int row = 0; row < recorded.at(group); ++row) {
                QList<bool> cells(lines.size(), true);
                // Conditions get the row counted from 1, as in the names.
                const RowScope scope{nullptr, row + 1};
                for (int q = 0; q < lines.size(); ++q) {
                    const std::shared_ptr<const Condition> &askIf = logic.questions.at(s).at(q).askIf;
                    if (askIf && !askIf->isTrue(conditionAnswers(), &scope)) {
                        cells[q] = false;
                        setAnswer(rowName(questionVariableName(lines.at(q)), row), QString());
                    }
                }
                rows.append(cells);
            }
            m_cellAsked[group] = rows;
        }
        const bool last = round == mostRounds - 1;
        QHash<QString, QString> computed = computeAll(false);
        // Settled when the conditions saw the very values now computed. If a condition reads a
        // compute that gives 5, round 0 starts without it and gets 5, round 1 sees 5 and gets 5
        // again, and the loop ends. After the fourth round the result stands even if it still
        // changes.
        const bool settled = computed == m_computed || !conditionsReadComputes;
        m_computed = std::move(computed);
        if (settled || last)
            break;
    }
    // The failures of the computes as they stand.
    computeAll(true);
    // A group that no section uses gets an empty entry too.
    while (m_cellAsked.size() < logic.groups.size())
        m_cellAsked.append(QList<QList<bool>>());

    // Replaces a recorded line with the compute's name, so the build gets the worked-out value. A
    // failed compute is written empty.
    for (const ComputeDefinition &compute : logic.computes) {
        if (compute.group < 0) {
            effective.setValue(compute.name, escapeAnswer(m_computed.value(compute.name.toLower())));
            continue;
        }
        // The count is 0 for a skipped group, so no rows of its computes are written.
        for (int row = 0; row < m_rows.at(compute.group); ++row)
            effective.setValue(rowName(compute.name, row),
                               escapeAnswer(m_computed.value(rowName(compute.name.toLower(), row))));
    }
    m_buildAnswers = effective.list();

    // The steps and what is missing.
    m_cellMissing = QList<QList<QList<bool>>>(logic.groups.size());
    for (int s = 0; s < sectionCount; ++s) {
        // A skipped section gives no step, and nothing in it counts as missing, not even a group
        // below its minimum.
        if (!m_sectionAsked.at(s))
            continue;
        const QStringList &lines = model.questions.at(s);
        const int group = logic.sections.at(s).group;
        if (group < 0) {
            for (int q = 0; q < lines.size(); ++q) {
                if (!m_asked.at(s).at(q))
                    continue;
                m_steps.append({s, q});
                const QString name = questionVariableName(lines.at(q));
                // Asks given and not effective: the same variable may be blanked there by another
                // question that uses it and was skipped.
                if (!given.hasNonBlank(name)) {
                    // Each place is marked but the name is listed once: a variable asked twice
                    // without an answer gives two marks and one name.
                    m_missingQuestion[s][q] = true;
                    if (!m_missing.contains(name, Qt::CaseInsensitive))
                        m_missing.append(name);
                }
            }
            continue;
        }
        // A group is one step, however many rows it has.
        m_steps.append({s, 0});
        const GroupDefinition &definition = logic.groups.at(group);
        // Too few rows are listed under the group's own name, as with 1 row where 2 are needed;
        // the rows that exist are still checked cell by cell.
        if (m_rows.at(group) < definition.minimum)
            m_missing.append(definition.name);
        for (int row = 0; row < m_rows.at(group); ++row) {
            QList<bool> cells(lines.size(), false);
            for (int q = 0; q < lines.size(); ++q) {
                const QString name = rowName(questionVariableName(lines.at(q)), row);
                if (m_cellAsked.at(group).at(row).at(q) && !given.hasNonBlank(name)) {
                    cells[q] = true;
                    m_missing.append(name);
                }
            }
            m_cellMissing[group].append(cells);
        }
    }
}

bool QuestionFlow::isSectionAsked(int section) const
{
    // value() makes an index outside the model count as not asked; the look-ups below rely on the
    // same default.
    return m_sectionAsked.value(section, false);
}

bool QuestionFlow::isAsked(int section, int question) const
{
    return m_asked.value(section).value(question, false);
}

bool QuestionFlow::isCellAsked(int group, int row, int field) const
{
    // A skipped section leaves its group without rows here, so its cells come out as not asked.
    return m_cellAsked.value(group).value(row).value(field, false);
}

// Gives the first step at or after the place, which works because m_steps is in question order.
// With steps {0,0}, {0,2} and {1,0}, the place {0,1} gives 1, and a place after them all gives 3,
// the number of steps. A group's step has question 0, so a group must be looked up with question
// 0.
int QuestionFlow::stepOf(QuestionPlace place) const
{
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const QuestionPlace step = m_steps.at(i);
        if (step.section > place.section ||
            (step.section == place.section && step.question >= place.question))
            return int(i);
    }
    return int(m_steps.size());
}

int QuestionFlow::rowCount(int group) const
{
    // Without logic no rows are recorded, so the count is 0.
    return m_rows.value(group, 0);
}

QString QuestionFlow::computedValue(const QString &name) const
{
    if (!m_logic)
        return {};
    const int compute = m_logic->computeNamed(name);
    // A compute with a value per row has no single value to give; computedCell reads those. An
    // empty result can also mean that the compute failed, which describeFailures tells.
    if (compute < 0 || m_logic->computes.at(compute).group >= 0)
        return {};
    return m_computed.value(name.toLower());
}

QString QuestionFlow::computedCell(int group, int row, const QString &name) const
{
    if (!m_logic)
        return {};
    const int compute = m_logic->computeNamed(name);
    // The name alone would find the compute whatever group was passed, so the group is compared as
    // well. Rows count from 0 here, and rowName adds the 1.
    if (compute < 0 || m_logic->computes.at(compute).group != group || row < 0 || row >= rowCount(group))
        return {};
    return m_computed.value(rowName(name.toLower(), row));
}

QStringList QuestionFlow::describeFailures() const
{
    // Groups cut at their maximum come first, then the failed computes, as decide noted them.
    QStringList lines;
    for (const Failure &failure : m_failures)
        lines.append(failure.message);
    return lines;
}

// Fills members from a const method, so two threads must not ask one object at the same time.
// decide clears the flag for a model without logic, where m_buildAnswers is the answers as given.
void QuestionFlow::findPlainMissing() const
{
    if (m_plainMissingFound)
        return;
    m_plainMissingFound = true;
    for (qsizetype s = 0; s < m_plainQuestions.size(); ++s) {
        for (qsizetype q = 0; q < m_plainQuestions.at(s).size(); ++q)
            m_missingQuestion[s][q] =
                !hasNonBlankAnswer(m_buildAnswers, questionVariableName(m_plainQuestions.at(s).at(q)));
    }
    m_missing = findUnansweredVariables(m_plainQuestions, m_buildAnswers);
}

const QStringList &QuestionFlow::missing() const
{
    // Has to run before the member is read: without logic the list is empty until then.
    findPlainMissing();
    return m_missing;
}

bool QuestionFlow::isMissing(int section, int question) const
{
    findPlainMissing();
    return m_missingQuestion.value(section).value(question, false);
}

bool QuestionFlow::isCellMissing(int group, int row, int field) const
{
    // Cells are marked in the logic path alone, so a model without logic gives false.
    return m_cellMissing.value(group).value(row).value(field, false);
}

NameValueList buildAnswersFor(const QuestionModel *model, const NameValueList &answers, QDate today)
{
    // A null model is allowed and, like one without logic, leaves the answers as they are.
    if (!model || !model->logic)
        return answers;
    return QuestionFlow(*model, answers, today).buildAnswers();
}
