/*
 * Walks the questions in order, builds each one's rule, looks up the recorded answer and collects
 * those the rule refuses. The set of lower-cased names lives for one call and limits each variable
 * to one report.
 */
#include "core/wizard/InvalidAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/QuestionLine.h"

#include <QSet>

QList<InvalidAnswer> InvalidAnswers(const QList<QStringList> &questions, const NameValueList &answers,
                                   const EditionLocale &locale)
{
    QList<InvalidAnswer> invalid;
    QSet<QString> reported;
    int position = 0;
    for (const QStringList &section : questions) {
        for (const QString &questionLine : section) {
            // Counted before any skip, so plain and unanswered questions keep their place: after a
            // section of 3, the next section's first question is 3.
            const int here = position++;
            const QuestionLine line = SplitQuestionLine(questionLine);
            const AnswerRule rule = AnswerRuleFor(line, locale);
            // A rule without an expression refuses only a blank answer, which is an unanswered
            // question rather than a wrong one.
            if (rule.RegExp.isEmpty())
                continue;
            const int index = answers.indexOfName(line.VariableName);
            if (index < 0)
                continue;
            // Unescaping comes before trimming, so that the trim and the check see the real
            // characters rather than their escapes.
            const QString answer = TrimControl(UnescapeAnswer(NameValueList::valueOf(answers.line(index))));
            if (answer.isEmpty() || IsAcceptableAnswer(answer, rule))
                continue;
            const QString key = line.VariableName.toLower();
            if (reported.contains(key))
                continue;
            reported.insert(key);
            invalid.append({here, line.VariableName, answer, rule.ErrorMessage});
        }
    }
    return invalid;
}
