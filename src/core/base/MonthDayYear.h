#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates as answers hold them: month/day/year. The wizard refuses an answer this cannot read,
// and builds read date answers with it, so what one accepts the other understands.

// The years a written date can hold: four digits at most.
inline constexpr int FirstDateYear = 1;
inline constexpr int LastDateYear = 9999;

// Reads month/day/year with a one- or two-digit month and day; a year of one or two digits
// means 20xx, a year typed with more is that year ("0050" is the year 50, "-5" no year).
// Blanks and control characters around the whole text are ignored. Nothing for any other text,
// and nothing for a date that names no real day (13/45/2026, 2/30/2024).
std::optional<QDate> readMonthDayYear(const QString &text);
