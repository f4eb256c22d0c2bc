/*
 * Picks the check for a question from its variable name and the edition's locale, then applies it
 * in two stages: the expression tests the form, and the locale tests what a pattern cannot tell, a
 * real day or a number whose digits are kept. The rule carries its own locale, so checking an
 * answer needs nothing but the rule.
 */
#include "core/wizard/AnswerValidation.h"

#include "core/wizard/QuestionLine.h"

#include <QRegularExpression>

// Filled during static initialisation, so static initialisers in other source files must not read
// these four.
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
    rule.locale = locale;
    if (line.variableName.startsWith(QStringLiteral("date"), Qt::CaseSensitive)) {
        rule.kind = AnswerKind::Date;
        rule.regExp = locale.dateAnswerRegExp();
        rule.errorMessage = locale.isDefault()
                                ? DateAnswerMessage
                                : QStringLiteral("Please enter a valid date as %1.").arg(locale.dateForm());
    } else if (line.variableName.startsWith(QStringLiteral("numberof"), Qt::CaseSensitive)) {
        rule.kind = AnswerKind::Number;
        rule.regExp = locale.numberAnswerRegExp();
        rule.errorMessage =
            locale.isDefault()
                ? NumberAnswerMessage
                : QStringLiteral("Please enter a valid number, such as %1.").arg(locale.numberExample());
    }
    rule.form = answerFormFor(rule.kind, locale);
    // Tests whether the line has a message, not whether it holds text: an empty one replaces the
    // default too.
    if (line.errorMessage)
        rule.errorMessage = *line.errorMessage;
    return rule;
}

bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule)
{
    if (rule.regExp.isEmpty())
        return !answer.isEmpty();
    // \d stays ASCII-only: Unicode properties are not switched on.
    return isAcceptableAnswer(answer, rule, QRegularExpression(rule.regExp));
}

bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule, const QRegularExpression &expression)
{
    if (rule.regExp.isEmpty())
        return !answer.isEmpty();
    // match() looks for the pattern anywhere in the answer, so the expression itself must hold the
    // anchors.
    if (!expression.match(answer).hasMatch())
        return false;
    switch (rule.kind) {
    case AnswerKind::Date:
        return rule.locale.readDate(answer).has_value();
    case AnswerKind::Number:
        return rule.locale.keepsEveryDigit(answer);
    case AnswerKind::Plain:
        break;
    }
    return true;
}
