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

// What the shown question demands of its answer: an empty RegExp accepts any non-empty answer,
// an empty ErrorMessage shows no message box.
struct AnswerRule {
    QString RegExp;
    QString ErrorMessage;
};

// The variable name picks the kind: names beginning with "date" take a date, names beginning
// with "numberof" a number (both prefixes compare case-sensitively, so "Datum" is a plain
// question). The question line's own message replaces the default message of its kind; it
// never changes the expression.
AnswerRule AnswerRuleFor(const QuestionLine &line);

// `answer` is already trimmed. Matching is case-sensitive.
bool IsAcceptableAnswer(const QString &answer, const QString &regExp);
