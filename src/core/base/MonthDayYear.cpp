#include "core/base/MonthDayYear.h"

#include "core/base/TextUtil.h"

#include <QStringList>

namespace {

std::optional<int> ReadWholeNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt would also take blanks around the digits; a date part is digits with a sign at most.
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return number;
}

} // namespace

std::optional<QDate> ReadMonthDayYear(const QString &text)
{
    const QStringList parts = TrimControl(text).split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> month = ReadWholeNumber(parts.at(0));
    const std::optional<int> day = ReadWholeNumber(parts.at(1));
    std::optional<int> year = ReadWholeNumber(parts.at(2));
    if (!month || !day || !year)
        return std::nullopt;
    if (*year < 100)
        *year += 2000;
    // The written form has four year digits; QDate would also take years beyond them.
    if (*year < FirstDateYear || *year > LastDateYear || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    return QDate(*year, *month, *day);
}
