#pragma once

#include "core/base/DecimalNumber.h"
#include "core/base/EditionLocale.h"

#include <QString>
#include <QStringList>

#include <optional>

// The number stage: arithmetic, rounding and the number of decimals of a number variable.
// Answers are read and written in the edition's locale (a full stop without one), never the
// machine's region, so a document never depends on where it was built. Numbers inside modifiers
// always take a full stop: a comma there separates modifiers.

// Nearest whole number, a half going to the even neighbour.
double roundHalfEven(double number);

// What the number stage makes of one modifier item (trimmed first; an item fits one rule at most).
enum class NumberRule {
    None, // no number modifier: the stage ignores it
    Multiply,
    Divide,
    Add,
    Subtract,
    Round,
    RoundUp,
    RoundDown,
    Integer,
    Decimals,
};

struct NumberModifier {
    NumberRule rule = NumberRule::None;
    // Arithmetic: the number after the first character; nothing when it cannot be read (the
    // stage then takes 0). Decimals: the count after "decimal", at most 15; nothing when it is
    // not a whole number (the stage then writes no decimals).
    std::optional<double> operand;
};

NumberModifier readNumberModifier(const QString &item);

// Applies the modifiers in order to the number read from `value` (as `locale` reads answers; 0
// when it cannot) and writes the result with the chosen number of decimals (two unless a modifier
// says otherwise) in the locale's symbols. Throws AnswerError when a number beyond the signed
// 64-bit range is to be written without decimals, its message a clause for the caller to say
// where ("the number 8e+20 is too large to be written without decimals").
QString applyNumberModifiers(const QString &value, const QStringList &modifiers,
                             const EditionLocale &locale = {});
