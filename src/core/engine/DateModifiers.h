#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The date stage: a month/day/year answer, moved by offsets and written as mm/dd/yyyy, with the
// English weekday in front ("long") or alone ("dayofweek").

// Reads month/day/year with a one- or two-digit month and day; a year below 100 means 20xx.
// Anything else, or an impossible date, gives `today`. Never fails.
QDate MDYStringToDate(const QString &text, QDate today);

// Throws PelkoError when an offset leaves the years 1 to 9999.
QString ApplyDateModifiers(const QString &value, const QStringList &modifiers, QDate today);
