#include "core/wizard/InvalidAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/QuestionLine.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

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
