#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/MonthDayYear.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The date stage: a date answer, moved by offsets and written in numbers with the weekday in front
// ("long") or the weekday alone ("dayofweek"). Without an edition locale the answer is
// month/day/year and the date is written mm/dd/yyyy with English weekdays; with one, both follow
// the locale (core/base/EditionLocale.h).

// readMonthDayYear (core/base/MonthDayYear.h), giving `today` for a text that names no day. Never fails.
QDate mdyStringToDate(const QString &text, QDate today);

// What the date stage makes of one modifier item. "long" and "dayofweek" count only when the
// item is exactly that word (not trimmed); an offset is found anywhere in the item.
enum class DateRule {
    None, // the stage ignores the item
    Long,
    DayOfWeek,
    Offset,
};
DateRule dateRuleOf(const QString &item);

// The offset of an item (as dateRuleOf finds it, "+2147483648d") when it is so large that it
// moves every date out of the years 1 to 9999; nothing otherwise.
std::optional<QString> offsetBeyondEveryDate(const QString &item);

// Reads `value` as `locale` reads date answers (`today` when it names no day). Throws PelkoError
// for an offset beyond every date (offsetBeyondEveryDate: the template's doing), and AnswerError
// when an offset moves this date out of the years 1 to 9999 (the answer's), each message a clause
// for the caller to say where ("moved by +14d, the date lies after the year 9999").
QString applyDateModifiers(const QString &value, const QStringList &modifiers, QDate today,
                           const EditionLocale &locale = {});
