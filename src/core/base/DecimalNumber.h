#pragma once

#include <QStringView>

#include <optional>

// Numbers as builds read them without an edition locale, with a full stop whatever the
// machine's region, so a document never depends on where it was built.

// An optional sign, digits with an optional fraction, an optional exponent, blanks around;
// nothing else (no thousands separators, no "inf"). Empty when the text is no such number or
// it lies beyond the floating-point range.
std::optional<double> readDecimalNumber(QStringView text);

// The most significant digits a number answer may have: every decimal number of 15 digits comes
// back digit for digit from the binary number builds compute with, and no longer one does
// (99999999999999999999 is written 100000000000000000000.00).
inline constexpr int MostSignificantDigits = 15;

// The significant digits of a number as readDecimalNumber reads it: from the first digit that is
// not 0 to the last, zeros at the end of a fraction left out ("0.0250" has 2, "100" has 3); the
// exponent does not count. 0 for a number without a digit other than 0.
int significantDigits(QStringView number);
