#pragma once

#include <QString>

#include <optional>

// The pieces of one question line "variable=question text|||message". Lines are kept as read in
// the question model and taken apart only when a question is shown or its answer is looked up.
struct QuestionLine {
    QString variableName; // before the first "=", trimmed; empty without "="
    QString questionText; // after the first "=", up to the first "|||", trimmed
    // The text after the first "|||", trimmed. Absent without "|||"; an empty message written
    // after "|||" still replaces the default message of the question's kind.
    std::optional<QString> errorMessage;
};

QuestionLine splitQuestionLine(const QString &line);

// The variable name alone, for look-ups that need nothing else of the line.
QString questionVariableName(const QString &line);
