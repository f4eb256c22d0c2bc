#include "core/wizard/AnswerValidation.h"

#include "core/base/MonthDayYear.h"
#include "core/wizard/QuestionLine.h"

#include <QRegularExpression>

const QString DateAnswerRegExp = QStringLiteral(R"(^[\d]{1,2}\/[\d]{1,2}/([\d]{2})?[\d]{2}$)");
const QString NumberAnswerRegExp = QStringLiteral(R"(^[\-]?[\d]+(\.[\d]+)?$)");
const QString DateAnswerMessage = QStringLiteral("Please enter a valid date as mm/dd/yyyy.");
const QString NumberAnswerMessage = QStringLiteral("Please enter a valid number.");

AnswerRule AnswerRuleFor(const QuestionLine &line)
{
    AnswerRule rule;
    if (line.VariableName.startsWith(QStringLiteral("date"), Qt::CaseSensitive))
        rule = {AnswerKind::Date, DateAnswerRegExp, DateAnswerMessage};
    else if (line.VariableName.startsWith(QStringLiteral("numberof"), Qt::CaseSensitive))
        rule = {AnswerKind::Number, NumberAnswerRegExp, NumberAnswerMessage};
    if (line.ErrorMessage)
        rule.ErrorMessage = *line.ErrorMessage;
    return rule;
}

bool IsAcceptableAnswer(const QString &answer, const AnswerRule &rule)
{
    if (rule.RegExp.isEmpty())
        return !answer.isEmpty();
    // \d stays ASCII-only: Unicode properties are not switched on.
    if (!QRegularExpression(rule.RegExp).match(answer).hasMatch())
        return false;
    return rule.Kind != AnswerKind::Date || ReadMonthDayYear(answer).has_value();
}
