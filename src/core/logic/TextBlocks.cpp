/*
 * Resolves or checks block tags in a plain text. Both entry points skip texts that cannot hold
 * tags and otherwise run planText, which finds the tags, builds their tree, works out what each
 * tag cuts from its line and arranges the layout. It stops at the first stage that reports
 * problems, so tree and layout may be used only when the plan has none. Resolving then measures
 * the result, writes it through TextOutput and replaces the caller's text at the end.
 */
#include "core/logic/TextBlocks.h"

#include "core/logic/BlockTags.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The lines of a text: where each starts, and where its line break ends.
class TextLines
{
public:
    // CR LF, a lone CR and a lone LF each end a line. The text a, CR, LF, b gives the starts 0 and
    // 3; an empty text still has one line.
    explicit TextLines(QStringView text)
    {
        m_starts.append(0);
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
                ++at;
            if (c == u'\r' || c == u'\n')
                m_starts.append(at + 1);
        }
        m_textSize = text.size();
    }
    // The line of a position, counted from 0.
    qsizetype lineOf(qsizetype position) const
    {
        return std::upper_bound(m_starts.cbegin(), m_starts.cend(), position) - m_starts.cbegin() - 1;
    }
    qsizetype start(qsizetype line) const { return m_starts.at(line); }
    // One past the line's break (the text's end for the last line).
    qsizetype next(qsizetype line) const
    {
        return line + 1 < m_starts.size() ? m_starts.at(line + 1) : m_textSize;
    }

private:
    QList<qsizetype> m_starts;
    qsizetype m_textSize = 0;
};

struct TextPlan {
    QList<BlockTag> tags;
    BlockTree tree;
    BlockLayout layout;
    QList<LogicProblem> problems;
};

// Describes a problem relative to its line: a tag at 2 to 5 in a line starting at 2 gets start 0,
// stop 3 and, if that is the second line, place 2.
LogicProblem problemAt(const QString &text, const TextLines &lines, qsizetype start, qsizetype stop,
                       LogicProblem::Kind kind, const QString &message)
{
    const qsizetype line = lines.lineOf(start);
    LogicProblem problem;
    problem.kind = kind;
    problem.place = int(line + 1);
    qsizetype end = lines.next(line);
    while (end > lines.start(line) && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r'))
        --end;
    problem.placeText = text.mid(lines.start(line), end - lines.start(line));
    problem.start = start - lines.start(line);
    // A tag that runs over several lines is marked up to the end of its first one, while
    // problem.tag keeps it in full.
    problem.stop = std::min(stop, end) - lines.start(line);
    problem.tag = text.mid(start, stop - start);
    problem.message = message;
    return problem;
}

// Expects an empty plan, since problems are added to the list and its emptiness decides whether to
// go on.
void planText(const QString &text, const EditionLocale &locale, TextPlan &plan)
{
    QList<TagProblem> tagProblems;
    findBlockTags(text, locale, plan.tags, tagProblems);
    const TextLines lines(text);
    for (const TagProblem &problem : tagProblems)
        plan.problems.append(
            problemAt(text, lines, problem.start, problem.stop, LogicProblem::Kind::Tag, problem.message));
    // Done before the early return, because checkTextBlocks hands the tags out even when there are
    // problems.
    for (BlockTag &tag : plan.tags)
        tag.place = int(lines.lineOf(tag.start) + 1);
    if (!plan.problems.isEmpty())
        return;
    QList<TreeProblem> treeProblems;
    if (!makeBlockTree(plan.tags, plan.tree, treeProblems)) {
        for (const TreeProblem &problem : treeProblems) {
            const BlockTag &tag = plan.tags.at(problem.tag);
            plan.problems.append(
                problemAt(text, lines, tag.start, tag.stop,
                          problem.unbalanced ? LogicProblem::Kind::Unbalanced : LogicProblem::Kind::Tag,
                          quotedTag(tag) + QStringLiteral(": ") + problem.message));
        }
        return;
    }
    // A line of nothing but tags and blanks goes whole, line break and all: its tags share it out.
    QList<TagCut> cuts(plan.tags.size());
    // Takes the tags in groups that start on the same line, first to last.
    qsizetype first = 0;
    while (first < plan.tags.size()) {
        const qsizetype line = lines.lineOf(plan.tags.at(first).start);
        qsizetype last = first;
        while (last + 1 < plan.tags.size() && lines.lineOf(plan.tags.at(last + 1).start) == line)
            ++last;
        bool onlyTags = true;
        qsizetype at = lines.start(line);
        qsizetype end = lines.next(line);
        while (end > at && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r'))
            --end;
        // The extra turn past last checks what follows the final tag up to the line break.
        for (qsizetype tag = first; tag <= last + 1 && onlyTags; ++tag) {
            const qsizetype upTo = tag <= last ? plan.tags.at(tag).start : end;
            for (; at < upTo && onlyTags; ++at)
                onlyTags = isBlank(text.at(at));
            if (tag <= last) {
                // An Index tag counts as content, so its line is not removed.
                onlyTags = onlyTags && plan.tags.at(tag).kind != TagKind::Index;
                at = plan.tags.at(tag).stop;
            }
        }
        for (qsizetype tag = first; tag <= last; ++tag) {
            const BlockTag &blockTag = plan.tags.at(tag);
            TagCut &cut = cuts[tag];
            if (onlyTags) {
                // The cuts meet without gap or overlap. For tags at 2 to 5 and 6 to 9 on a line
                // from 0 to 10, break included, they are 0 to 6 and 6 to 10.
                cut.boundaryStart = tag == first ? lines.start(line) : blockTag.start;
                cut.boundaryEnd = tag == last ? lines.next(line) : plan.tags.at(tag + 1).start;
            } else {
                cut.boundaryStart = blockTag.start;
                cut.boundaryEnd = blockTag.stop;
            }
        }
        first = last + 1;
    }
    if (const std::optional<TreeProblem> problem =
            BlockLayout::arrange(plan.tags, plan.tree, cuts, text.size(), plan.layout)) {
        const BlockTag &tag = plan.tags.at(problem->tag);
        plan.problems.append(problemAt(text, lines, tag.start, tag.stop, LogicProblem::Kind::Placement,
                                       quotedTag(tag) + QStringLiteral(": ") + problem->message));
    }
}

// Holds a view of the source and a reference to the answers, so both must stay unchanged until the
// layout has been resolved.
class TextOutput : public BlockOutput
{
public:
    TextOutput(QStringView source, const BlockAnswers &answers, qsizetype expectedSize)
        : m_source(source)
        , m_answers(answers)
    {
        // Adds an eighth and 64 to the measured size: 800 expected characters reserve 964.
        m_text.reserve(expectedSize + expectedSize / 8 + 64);
    }

    // Goes through appendRowReferences with the rows of this copy, rather than adding the stretch
    // directly.
    void appendSource(qsizetype from, qsizetype to, const CopyPlace &place) override
    {
        appendRowReferences(m_text, m_source.mid(from, to - from), m_answers, place.rows);
    }
    void appendRowNumber(qint64 row, qsizetype, qsizetype, const CopyPlace &) override
    {
        m_text += QString::number(row);
    }

    QString &text() { return m_text; }

private:
    QStringView m_source;
    const BlockAnswers &m_answers;
    QString m_text;
};

} // namespace

// Leaves the text as it is when it holds no tags.
void resolveTextBlocks(QString &text, const BlockAnswers &answers, const CopyBudget &budget)
{
    if (!mayHoldBlockTags(text))
        return;
    TextPlan plan;
    planText(text, answers.locale(), plan);
    throwFirstLogicProblem(plan.problems, false);
    if (plan.tags.isEmpty())
        return;
    // Measured with the budget before any output is built; the resolve below is then given
    // spendNothing.
    const qsizetype expected = plan.layout.measure(answers, budget);
    TextOutput output(text, answers, expected);
    plan.layout.resolve(answers, spendNothing, output);
    // Assigned last, because output reads from text until resolve has returned.
    text = std::move(output.text());
}

// The list behind tags is left untouched when the quick test finds that the text cannot hold tags.
QList<LogicProblem> checkTextBlocks(const QString &text, const EditionLocale &locale, QList<BlockTag> *tags)
{
    if (!mayHoldBlockTags(text))
        return {};
    TextPlan plan;
    planText(text, locale, plan);
    if (tags)
        *tags = plan.tags;
    return plan.problems;
}
