#pragma once

#include <QString>

struct QuestionLine;

// The checks an answer must pass before it is recorded.

// mm/dd/yyyy with one or two digits for month and day and two or four for the year.
extern const QString DateAnswerRegExp;
// An optional minus, digits, and optionally a full stop followed by more digits.
extern const QString NumberAnswerRegExp;
extern const QString DateAnswerMessage;
extern const QString NumberAnswerMessage;

enum class AnswerKind { Plain, Date, Number };

// What the shown question demands of its answer: an empty RegExp accepts any non-empty answer,
// an empty ErrorMessage shows no message box. A date must also name a real day.
struct AnswerRule {
    AnswerKind Kind = AnswerKind::Plain;
    QString RegExp;
    QString ErrorMessage;
};

// The variable name picks the kind: names beginning with "date" take a date, names beginning
// with "numberof" a number (both prefixes compare case-sensitively, so "Datum" is a plain
// question). The question line's own message replaces the default message of its kind; it
// never changes the expression.
AnswerRule AnswerRuleFor(const QuestionLine &line);

// `answer` is already trimmed. Matching is case-sensitive. A date answer that matches the
// pattern but names no real day ("13/45/2026", "2/30/2024") is refused too: builds could not
// read it and would write another date in its place.
bool IsAcceptableAnswer(const QString &answer, const AnswerRule &rule);
