#pragma once

#include <QStringView>

#include <optional>

// Numbers as builds read them without an edition locale, with a full stop whatever the
// machine's region, so a document never depends on where it was built.

// An optional sign, digits with an optional fraction, an optional exponent, blanks around;
// nothing else (no thousands separators, no "inf"). Empty when the text is no such number or
// it lies beyond the floating-point range.
std::optional<double> ReadDecimalNumber(QStringView text);
