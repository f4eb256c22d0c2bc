#pragma once

#include "core/base/PelkoError.h"

#include <QString>

// A failure that comes from an answer rather than from the template: the answer, moved or
// computed as a reference asks, lies beyond what a document can hold (a date after the year 9999,
// a number too large to be written without decimals). The message names the answer and the
// reference, and a build's headline asks for the answer to be corrected, not the template.
class AnswerError : public PelkoError
{
public:
    using PelkoError::PelkoError;

    // An answer as a message quotes it: its first line, cut short, in double quotes.
    static QString quoted(const QString &answer);
};
