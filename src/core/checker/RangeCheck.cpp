/*
 * Finds the references a build would stop at by running the modifier stages on the given answers
 * and turning what they throw into text. The constructor indexes the answer lines by folded name.
 * A reference is first checked for offsets no date survives, which needs no answers; only when
 * there are none is its answer tried, and that result is remembered.
 */
#include "core/checker/RangeCheck.h"

#include "core/base/AnswerError.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/VariableKinds.h"

namespace {

QString engineKey(const QString &name)
{
    // Names that differ only in case get one key: "Due" and "DUE" both become "due".
    return lowerEachCodeUnit(trimControl(name));
}

} // namespace

RangeCheck::RangeCheck(const NameValueList &answers, const EditionLocale &locale, QDate today)
    : m_withAnswers(true)
    , m_locale(locale)
    , m_today(today)
{
    for (const QString &line : answers.lines()) {
        if (!line.contains(u'='))
            continue;
        const QString key = engineKey(NameValueList::nameOf(line));
        // The first line of a name wins: after "Due=1", a later "DUE=2" is passed over. Lines with
        // an empty name are left out.
        if (!key.isEmpty() && !m_answerLines.contains(key))
            m_answerLines.insert(key, line);
    }
}

QStringList RangeCheck::problems(const QString &variable, const QStringList &modifiers)
{
    QStringList problems;
    if (isDateVariable(variable)) {
        for (const QString &item : modifiers) {
            if (const std::optional<QString> offset = offsetBeyondEveryDate(item))
                problems.append(QStringLiteral("the offset %1 moves every date beyond the years %2 to %3, so "
                                               "every build stops there.")
                                    .arg(*offset)
                                    .arg(FirstDateYear)
                                    .arg(LastDateYear));
        }
    }
    // Such an offset fails whatever the answer.
    if (problems.isEmpty() && m_withAnswers) {
        if (const QString problem = answerProblem(variable, modifiers); !problem.isEmpty())
            problems.append(problem);
    }
    return problems;
}

QString RangeCheck::answerProblem(const QString &variable, const QStringList &modifiers)
{
    const QString key = engineKey(variable);
    const auto line = m_answerLines.constFind(key);
    if (line == m_answerLines.cend())
        return QString();
    // The stages act by the name as the answers write it.
    const QString name = NameValueList::nameOf(*line);
    const bool number = isNumberVariable(name);
    if (!number && !isDateVariable(name))
        return QString();
    // The answers, locale and day are set only at construction, so name and modifiers are enough
    // to tell results apart. The list is joined in order, since the same modifiers in another
    // order may give another result.
    const QString asked = key + u'\n' + modifiers.join(u',');
    if (const auto known = m_answerProblems.constFind(asked); known != m_answerProblems.cend())
        return *known;
    const QString answer = unescapeAnswer(NameValueList::valueOf(*line));
    QString problem;
    // The value made here is dropped; only whether the stage throws matters.
    try {
        if (number)
            applyNumberModifiers(answer, modifiers, m_locale);
        else
            applyDateModifiers(answer, modifiers, m_today, m_locale);
    } catch (const AnswerError &error) {
        problem =
            QStringLiteral("the answer %1 to %2 cannot be filled: %3, so builds with these answers stop "
                           "there.")
                .arg(AnswerError::quoted(answer), trimControl(name), error.message());
    } catch (const PelkoError &) {
        // The template's own doing, found above.
    }
    // An empty problem is stored too, so a reference that can be filled is not worked out again
    // when it recurs.
    m_answerProblems.insert(asked, problem);
    return problem;
}
