#pragma once

#include "core/base/MonthDayYear.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The date stage: a month/day/year answer, moved by offsets and written as mm/dd/yyyy, with the
// English weekday in front ("long") or alone ("dayofweek").

// ReadMonthDayYear (core/base/MonthDayYear.h), giving `today` for a text that names no day. Never fails.
QDate MDYStringToDate(const QString &text, QDate today);

// What the date stage makes of one modifier item. "long" and "dayofweek" count only when the
// item is exactly that word (not trimmed); an offset is found anywhere in the item.
enum class DateRule {
    None, // the stage ignores the item
    Long,
    DayOfWeek,
    Offset,
};
DateRule DateRuleOf(const QString &item);

// Throws PelkoError when an offset leaves the years 1 to 9999.
QString ApplyDateModifiers(const QString &value, const QStringList &modifiers, QDate today);
