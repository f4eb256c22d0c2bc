#include "core/wizard/AnswerValidation.h"

#include "core/wizard/QuestionLine.h"

#include <QRegularExpression>

const QString DateAnswerRegExp = EditionLocale().dateAnswerRegExp();
const QString NumberAnswerRegExp = EditionLocale().numberAnswerRegExp();
const QString DateAnswerMessage = QStringLiteral("Please enter a valid date as mm/dd/yyyy.");
const QString NumberAnswerMessage = QStringLiteral("Please enter a valid number.");

QString answerFormFor(AnswerKind kind, const EditionLocale &locale)
{
    switch (kind) {
    case AnswerKind::Date:
        return locale.dateForm();
    case AnswerKind::Number:
        return locale.numberExample();
    case AnswerKind::Plain:
        break;
    }
    return {};
}

AnswerRule answerRuleFor(const QuestionLine &line, const EditionLocale &locale)
{
    AnswerRule rule;
    rule.Locale = locale;
    if (line.VariableName.startsWith(QStringLiteral("date"), Qt::CaseSensitive)) {
        rule.Kind = AnswerKind::Date;
        rule.RegExp = locale.dateAnswerRegExp();
        rule.ErrorMessage = locale.isDefault()
                                ? DateAnswerMessage
                                : QStringLiteral("Please enter a valid date as %1.").arg(locale.dateForm());
    } else if (line.VariableName.startsWith(QStringLiteral("numberof"), Qt::CaseSensitive)) {
        rule.Kind = AnswerKind::Number;
        rule.RegExp = locale.numberAnswerRegExp();
        rule.ErrorMessage =
            locale.isDefault()
                ? NumberAnswerMessage
                : QStringLiteral("Please enter a valid number, such as %1.").arg(locale.numberExample());
    }
    rule.Form = answerFormFor(rule.Kind, locale);
    if (line.ErrorMessage)
        rule.ErrorMessage = *line.ErrorMessage;
    return rule;
}

bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule)
{
    if (rule.RegExp.isEmpty())
        return !answer.isEmpty();
    // \d stays ASCII-only: Unicode properties are not switched on.
    return isAcceptableAnswer(answer, rule, QRegularExpression(rule.RegExp));
}

bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule, const QRegularExpression &expression)
{
    if (rule.RegExp.isEmpty())
        return !answer.isEmpty();
    if (!expression.match(answer).hasMatch())
        return false;
    switch (rule.Kind) {
    case AnswerKind::Date:
        return rule.Locale.readDate(answer).has_value();
    case AnswerKind::Number:
        return rule.Locale.keepsEveryDigit(answer);
    case AnswerKind::Plain:
        break;
    }
    return true;
}
