/*
 * Explains why a reference's modifiers have no effect or a number in them goes unread.
 * modifierProblems asks the engine's stage lookup which stage acts on each item; an item with none
 * goes to whyNothing, and one of the number stage has its operand examined. whyNothing tries the
 * causes in turn, from a stray blank through a variable of the wrong kind to a misspelling, for
 * which suggestedModifier finds the nearest word by edit distance.
 */
#include "core/checker/ModifierCheck.h"

#include "core/base/TextUtil.h"
#include "core/engine/AnswerLists.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/ModifierStages.h"
#include "core/engine/NumberModifiers.h"

#include <QList>

namespace {

// Edits (insert, delete, replace, swap two neighbours) from one word to the other.
int editDistance(const QString &from, const QString &to)
{
    // Cell (i, j) holds the edits between the first i characters of `from` and the first j of
    // `to`, kept row by row in one flat list. The extra row and column stand for the empty
    // beginnings, which cost one edit per character.
    const qsizetype rows = from.size() + 1;
    const qsizetype columns = to.size() + 1;
    QList<int> distance(rows * columns);
    const auto at = [&](qsizetype i, qsizetype j) -> int & { return distance[i * columns + j]; };
    for (qsizetype i = 0; i < rows; ++i)
        at(i, 0) = int(i);
    for (qsizetype j = 0; j < columns; ++j)
        at(0, j) = int(j);
    for (qsizetype i = 1; i < rows; ++i) {
        for (qsizetype j = 1; j < columns; ++j) {
            const int cost = from.at(i - 1) == to.at(j - 1) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // Two swapped neighbours count as one edit instead of two: "lnog" is 1 away from
            // "long".
            if (i > 1 && j > 1 && from.at(i - 1) == to.at(j - 2) && from.at(i - 2) == to.at(j - 1))
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(rows - 1, columns - 1);
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Why an item that no stage acts on here does nothing, for the author.
QString whyNothing(const QString &variableName, bool answerList, const QString &item)
{
    const QString trimmed = trimControl(item);
    // The caller found no stage for the item as written, so if the trimmed form has one, the
    // surrounding blanks are the cause. This must come before the tests below, which see only the
    // trimmed form.
    if (stageActingOn(variableName, answerList, trimmed) != ModifierStage::None)
        return QStringLiteral("%1 does nothing: \"%2\" counts only when it follows the comma (or the blank "
                              "after the name) directly.")
            .arg(quoted(item), trimmed);
    // From here on, a word that some stage knows means that the variable is of the wrong kind, so
    // these tests come before any spelling suggestion.
    if (dateRuleOf(trimmed) != DateRule::None)
        return QStringLiteral("%1 does nothing: it changes dates, and %2 is no date variable (its name does "
                              "not begin with \"date\").")
            .arg(quoted(trimmed), variableName);
    if (readNumberModifier(trimmed).rule != NumberRule::None)
        return QStringLiteral("%1 does nothing: it changes numbers, and %2 is no number variable (its name "
                              "does not begin with \"numberof\").")
            .arg(quoted(trimmed), variableName);
    if (answerListKeyOf(trimmed))
        return QStringLiteral("%1 does nothing: it shares the picks of an answer list, and %2 is no answer "
                              "list.")
            .arg(quoted(trimmed), variableName);
    const QString suggestion = suggestedModifier(variableName, answerList, trimmed);
    if (!suggestion.isEmpty())
        return QStringLiteral("%1 is no modifier and does nothing. Did you mean \"%2\"?")
            .arg(quoted(trimmed), suggestion);
    return QStringLiteral("%1 is no modifier and does nothing.").arg(quoted(trimmed));
}

// A number the number stage cannot read in an item it acts on.
QString unreadableNumber(const QString &item)
{
    const QString trimmed = trimControl(item);
    const NumberModifier modifier = readNumberModifier(trimmed);
    if (modifier.operand)
        return QString();
    if (modifier.rule == NumberRule::Decimals)
        return QStringLiteral("the number of decimals in %1 cannot be read, so no decimals are written.")
            .arg(quoted(trimmed));
    const bool arithmetic = modifier.rule == NumberRule::Multiply || modifier.rule == NumberRule::Divide ||
                            modifier.rule == NumberRule::Add || modifier.rule == NumberRule::Subtract;
    // The remaining rules are not reported for a missing operand.
    if (!arithmetic)
        return QString();
    // The item's first character is quoted as the operator.
    return QStringLiteral("the number after \"%1\" in %2 cannot be read, so it counts as 0.")
        .arg(trimmed.left(1), quoted(trimmed));
}

} // namespace

QString suggestedModifier(const QString &variableName, bool answerList, const QString &item)
{
    const QString lowered = trimControl(item).toLower();
    QString best;
    int bestDistance = 0;
    for (const QString &word : modifierWords()) {
        // Words that would do nothing for this variable are left out, so a suggestion is one that
        // takes effect.
        if (stageActingOn(variableName, answerList, word) == ModifierStage::None)
            continue;
        const int distance = editDistance(lowered, word);
        // Words of five or more characters may differ by two edits, shorter ones by one, as two
        // edits would turn a short word into nearly anything.
        const int allowed = word.size() >= 5 ? 2 : 1;
        // The strict comparison keeps the earlier word of modifierWords() when two are equally
        // close.
        if (distance <= allowed && (best.isEmpty() || distance < bestDistance)) {
            best = word;
            bestDistance = distance;
        }
    }
    return best;
}

QStringList modifierProblems(const QString &variableName, bool answerList, const QStringList &modifiers)
{
    QStringList problems;
    for (const QString &item : modifiers) {
        if (trimControl(item).isEmpty())
            continue;
        // The item is passed untrimmed, so that a blank which keeps a stage from acting shows up
        // here.
        const ModifierStage stage = stageActingOn(variableName, answerList, item);
        if (stage == ModifierStage::None)
            problems.append(whyNothing(variableName, answerList, item));
        else if (stage == ModifierStage::Number) {
            if (const QString problem = unreadableNumber(item); !problem.isEmpty())
                problems.append(problem);
        }
    }
    return problems;
}
