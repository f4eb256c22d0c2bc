#include "core/wizard/InvalidAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/AnswerIndex.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// How much of a long answer (in the characters of the answers list, escaped) is checked before
// the whole: enough for any date or number a person writes, and for a few thousand characters
// of prose.
constexpr qsizetype BeginningLength = 4096;

// The beginning of an escaped answer, unescaped and trimmed, when the answer is longer than
// BeginningLength: a beginning of the answer as the check sees it. None for a shorter answer, or
// when the beginning holds nothing but blanks.
std::optional<QString> checkedBeginning(QStringView escaped)
{
    if (escaped.size() <= BeginningLength)
        return std::nullopt;
    QStringView beginning = escaped.left(BeginningLength);
    // Backslashes mean what the character after them says: cut before them, the beginning
    // unescapes as the whole answer begins.
    while (beginning.endsWith(u'\\'))
        beginning.chop(1);
    // Trimmed at its end too, it is still the answer's beginning: what the cut leaves at the end
    // is either inside the answer or the blanks the whole answer's trim removes.
    QString text = trimControl(unescapeAnswer(beginning.toString()));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// True when no answer that begins with `beginning` can match `rule`: the date and number
// expressions hold from the answer's start, so an answer whose beginning neither matches nor
// could match once more characters follow is refused whatever the rest holds.
bool beginningRefused(const QString &beginning, const AnswerRule &rule, const QRegularExpression &expression)
{
    if (rule.kind == AnswerKind::Plain || !rule.regExp.startsWith(u'^'))
        return false;
    const QRegularExpressionMatch match =
        expression.match(beginning, 0, QRegularExpression::PartialPreferCompleteMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
    return !match.hasMatch() && !match.hasPartialMatch();
}

} // namespace

QList<InvalidAnswer> findInvalidAnswers(const QList<QStringList> &questions, const NameValueList &answers,
                                        const EditionLocale &locale, qsizetype answerLength)
{
    QList<InvalidAnswer> invalid;
    QSet<QString> reported;
    int position = 0;
    for (const QStringList &section : questions) {
        for (const QString &questionLine : section) {
            const int here = position++;
            const QuestionLine line = splitQuestionLine(questionLine);
            const AnswerRule rule = answerRuleFor(line, locale);
            // A rule without an expression refuses only a blank answer, which is an unanswered
            // question rather than a wrong one.
            if (rule.regExp.isEmpty())
                continue;
            const int index = answers.indexOfName(line.variableName);
            if (index < 0)
                continue;
            const QString key = line.variableName.toLower();
            if (reported.contains(key))
                continue;
            const QString &found = answers.line(index);
            const qsizetype eq = found.indexOf(u'=');
            const QStringView escaped = eq < 0 ? QStringView() : QStringView(found).sliced(eq + 1);
            const QRegularExpression expression(rule.regExp);
            const std::optional<QString> beginning = checkedBeginning(escaped);
            const bool refusedByBeginning = beginning && beginningRefused(*beginning, rule, expression);
            QString answer;
            // A beginning longer than what is kept begins as the whole answer does.
            if (refusedByBeginning && answerLength >= 0 && beginning->size() > answerLength) {
                answer = beginning->left(answerLength);
            } else {
                answer = trimControl(unescapeAnswer(escaped.toString()));
                if (!refusedByBeginning && (answer.isEmpty() || isAcceptableAnswer(answer, rule, expression)))
                    continue;
                if (answerLength >= 0)
                    answer.truncate(answerLength);
            }
            reported.insert(key);
            invalid.append({here, line.variableName, answer, rule.errorMessage});
        }
    }
    return invalid;
}

QList<InvalidAnswer> findInvalidAnswers(const QuestionModel &model, const NameValueList &answers,
                                        const EditionLocale &locale, qsizetype answerLength)
{
    // The date and number checks of every question as without directives (a group's fields have
    // no answer under their own names).
    QList<InvalidAnswer> invalid = findInvalidAnswers(model.questions, answers, locale, answerLength);
    if (!model.logic)
        return invalid;
    const QuestionLogic &logic = *model.logic;
    const AnswerIndex indexed(answers);
    QSet<QString> reported;
    for (const InvalidAnswer &answer : std::as_const(invalid))
        reported.insert(answer.variableName.toLower());
    // An answer longer than this is no option of a choice, whatever it holds.
    constexpr qsizetype longestChoice = BeginningLength;
    // The rule of each question line, its expression compiled once for all the rows of a group.
    QHash<QString, std::pair<AnswerRule, QRegularExpression>> rules;
    // One answer under its name, refused by its field's rule (in a group) or a choice's options.
    auto check = [&](int position, const QString &name, const QString &questionLine,
                     const QuestionDirectives &directives, bool cell) {
        if (!cell && directives.options.isEmpty())
            return;
        const int index = indexed.indexOf(name);
        if (index < 0 || reported.contains(name.toLower()))
            return;
        const QString &found = indexed.lines().at(index);
        const QStringView escaped = QStringView(found).sliced(found.indexOf(u'=') + 1);
        auto rule = rules.find(questionLine);
        if (rule == rules.end()) {
            AnswerRule made = answerRuleFor(splitQuestionLine(questionLine), locale);
            QRegularExpression expression(made.regExp);
            rule = rules.insert(questionLine, {std::move(made), std::move(expression)});
        }
        QString answer;
        if (escaped.size() > longestChoice && !directives.options.isEmpty()) {
            answer = trimControl(unescapeAnswer(escaped.left(longestChoice).toString()));
        } else {
            answer = trimControl(unescapeAnswer(escaped.toString()));
            if (answer.isEmpty())
                return;
            const bool takenByRule = !cell || rule->second.pattern().isEmpty() ||
                                     isAcceptableAnswer(answer, rule->first, rule->second);
            if (takenByRule && choiceAnswerOf(directives, answer))
                return;
        }
        if (answerLength >= 0)
            answer.truncate(answerLength);
        reported.insert(name.toLower());
        invalid.append({position, name, answer, rule->first.errorMessage});
    };
    int position = 0;
    for (qsizetype s = 0; s < model.questions.size(); ++s) {
        const QStringList &section = model.questions.at(s);
        const int group = logic.sections.value(s).group;
        if (group < 0) {
            for (qsizetype q = 0; q < section.size(); ++q)
                check(position++, questionVariableName(section.at(q)), section.at(q),
                      logic.questions.at(s).at(q), false);
            continue;
        }
        bool counted = false;
        const qint64 rows = std::min<qint64>(
            trimControl(unescapeAnswer(indexed.value(logic.groups.at(group).name))).toLongLong(&counted),
            logic.groups.at(group).maximum);
        for (qint64 row = 1; counted && row <= rows; ++row) {
            for (qsizetype q = 0; q < section.size(); ++q)
                check(position, questionVariableName(section.at(q)) + u'.' + QString::number(row),
                      section.at(q), logic.questions.at(s).at(q), true);
        }
        position += int(section.size());
    }
    std::stable_sort(invalid.begin(), invalid.end(), [](const InvalidAnswer &a, const InvalidAnswer &b) {
        return a.queuePosition < b.queuePosition;
    });
    return invalid;
}
