#include "core/base/MonthDayYear.h"

#include "core/base/TextUtil.h"

#include <QStringList>

namespace {

std::optional<int> readWholeNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt would also take blanks around the digits; a date part is digits with a sign at most.
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return number;
}

// A year of one or two digits means 20xx; one typed with more digits (leading zeros and all) is
// the year typed: "0050" is the year 50, never 2050.
std::optional<int> readYear(const QString &text)
{
    const std::optional<int> year = readWholeNumber(text);
    if (!year)
        return std::nullopt;
    const bool hasSign = text.front() == u'+' || text.front() == u'-';
    if (*year >= 0 && *year < 100 && text.size() - (hasSign ? 1 : 0) <= 2)
        return *year + 2000;
    return year;
}

} // namespace

std::optional<QDate> readMonthDayYear(const QString &text)
{
    const QStringList parts = trimControl(text).split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> month = readWholeNumber(parts.at(0));
    const std::optional<int> day = readWholeNumber(parts.at(1));
    const std::optional<int> year = readYear(parts.at(2));
    if (!month || !day || !year)
        return std::nullopt;
    // The written form has four year digits; QDate would also take years beyond them.
    if (*year < FirstDateYear || *year > LastDateYear || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    return QDate(*year, *month, *day);
}
