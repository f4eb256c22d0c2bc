#pragma once

#include "core/base/EditionLocale.h"

#include <QString>

class QRegularExpression;
struct QuestionLine;

// The checks an answer must pass before it is recorded.

// Without an edition locale: mm/dd/yyyy with one or two digits for month and day and two or four
// for the year.
extern const QString DateAnswerRegExp;
// Without an edition locale: an optional minus, digits, and optionally a full stop followed by
// more digits.
extern const QString NumberAnswerRegExp;
extern const QString DateAnswerMessage;
extern const QString NumberAnswerMessage;

enum class AnswerKind { Plain, Date, Number };

// What the shown question demands of its answer: an empty regExp accepts any non-empty answer,
// an empty errorMessage shows no message box. A date must also name a real day, as Locale reads
// it. Form says which form the answer takes, for the question page ("DD.MM.YYYY"); empty for a
// plain question.
struct AnswerRule {
    AnswerKind kind = AnswerKind::Plain;
    QString regExp;
    QString errorMessage;
    QString form;
    EditionLocale locale;
};

// The form an answer of `kind` takes in `locale`, for people: "DD.MM.YYYY" or "MM/DD/YYYY" for a
// date, an example such as "1234,56" for a number, nothing for a plain answer.
QString answerFormFor(AnswerKind kind, const EditionLocale &locale);

// The variable name picks the kind: names beginning with "date" take a date, names beginning
// with "numberof" a number (both prefixes compare case-sensitively, so "Datum" is a plain
// question). The edition's locale gives the forms of dates and numbers; the default messages
// name its date form. The question line's own message replaces the default message of its kind;
// it never changes the expression.
AnswerRule answerRuleFor(const QuestionLine &line, const EditionLocale &locale = {});

// `answer` is already trimmed. Matching is case-sensitive. A date answer that matches the
// pattern but names no real day ("13/45/2026", "2/30/2024") is refused too: builds could not
// read it and would write another date in its place. So is a number of more significant digits
// than builds keep (EditionLocale::keepsEveryDigit): a 400-digit number would build as 0,
// 99999999999999999999 with other digits.
bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule);
// The same with the rule's regExp compiled once, for many answers to one question.
bool isAcceptableAnswer(const QString &answer, const AnswerRule &rule, const QRegularExpression &expression);
