#include "core/engine/DateModifiers.h"

#include "core/base/AnswerError.h"
#include "core/base/PelkoError.h"

#include <optional>

namespace {

enum class DateFormat { Short, Long, DayOfWeek };

struct DateOffset {
    QChar sign;
    QStringView digits;
    QChar unit;

    QString text() const { return sign + digits.toString() + unit; }
};

// How far apart the first and the last day of the years 1 to 9999 lie, in each unit: an offset
// beyond that moves every date out of them.
const qint64 MostDays = QDate(LastDateYear, 12, 31).toJulianDay() - QDate(FirstDateYear, 1, 1).toJulianDay();
constexpr qint64 MostMonths = qint64(LastDateYear - FirstDateYear) * 12 + 11;

[[noreturn]] void throwMovedOutOfRange(const DateOffset &offset, bool after)
{
    throw AnswerError(QStringLiteral("moved by %1, the date lies %2 the year %3")
                          .arg(offset.text(), after ? QStringLiteral("after") : QStringLiteral("before"))
                          .arg(after ? LastDateYear : FirstDateYear));
}

QDate addDays(QDate date, qint64 days, const DateOffset &offset)
{
    const QDate result = date.addDays(days);
    if (!result.isValid() || result.year() < FirstDateYear || result.year() > LastDateYear)
        throwMovedOutOfRange(offset, days > 0);
    return result;
}

// The same day in the target month, or that month's last day when it is shorter.
QDate addMonths(QDate date, qint64 months, const DateOffset &offset)
{
    const qint64 monthIndex = qint64(date.year()) * 12 + (date.month() - 1) + months;
    const qint64 year = monthIndex >= 0 ? monthIndex / 12 : -1;
    if (year < FirstDateYear || year > LastDateYear)
        throwMovedOutOfRange(offset, months > 0);
    const int month = int(monthIndex % 12) + 1;
    const int day = std::min(date.day(), QDate(int(year), month, 1).daysInMonth());
    return QDate(int(year), month, day);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A sign, digits and a unit letter, anywhere in the item; only the first counts. Scanned by hand:
// every modifier of every reference is asked, and a build needs no regular expressions otherwise.
std::optional<DateOffset> firstOffsetIn(QStringView item)
{
    for (qsizetype start = 0; start < item.size(); ++start) {
        if (item[start] != u'+' && item[start] != u'-')
            continue;
        qsizetype end = start + 1;
        while (end < item.size() && isAsciiDigit(item[end]))
            ++end;
        if (end > start + 1 && end < item.size() && isAsciiLetter(item[end]))
            return DateOffset{item[start], item.sliced(start + 1, end - start - 1), item[end]};
    }
    return std::nullopt;
}

enum class OffsetUnit { Days, Months, Years };

OffsetUnit unitOf(const DateOffset &offset)
{
    switch (offset.unit.toLower().unicode()) {
    case u'm':
        return OffsetUnit::Months;
    case u'y':
        return OffsetUnit::Years;
    default: // any other letter counts days
        return OffsetUnit::Days;
    }
}

// The amount, unsigned; nothing when it moves every date out of the years 1 to 9999.
std::optional<qint64> amountWithinEveryDate(const DateOffset &offset)
{
    const qint64 most = unitOf(offset) == OffsetUnit::Days     ? MostDays
                        : unitOf(offset) == OffsetUnit::Months ? MostMonths
                                                               : MostMonths / 12;
    // Beyond twelve digits, leading zeros aside, no amount could be within it.
    QStringView digits = offset.digits;
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    if (digits.size() > 12)
        return std::nullopt;
    const qint64 amount = digits.toLongLong();
    if (amount > most)
        return std::nullopt;
    return amount;
}

QDate applyOffset(QDate date, const QString &item)
{
    const std::optional<DateOffset> offset = firstOffsetIn(item);
    if (!offset)
        return date;
    std::optional<qint64> amount = amountWithinEveryDate(*offset);
    if (!amount)
        throw PelkoError(QStringLiteral("the offset %1 moves every date beyond the years %2 to %3")
                             .arg(offset->text())
                             .arg(FirstDateYear)
                             .arg(LastDateYear));
    if (offset->sign == u'-')
        *amount = -*amount;
    switch (unitOf(*offset)) {
    case OffsetUnit::Months:
        return addMonths(date, *amount, *offset);
    case OffsetUnit::Years:
        return addMonths(date, *amount * 12, *offset);
    case OffsetUnit::Days:
        break;
    }
    return addDays(date, *amount, *offset);
}

QString writeDate(QDate date, DateFormat format, const EditionLocale &locale)
{
    if (format == DateFormat::DayOfWeek)
        return locale.weekdayAlone(date);
    const QString digits = locale.writeDate(date);
    return format == DateFormat::Long ? locale.weekdayBeforeDate(date) + QStringLiteral(", ") + digits
                                      : digits;
}

} // namespace

QDate mdyStringToDate(const QString &text, QDate today)
{
    return readMonthDayYear(text).value_or(today);
}

std::optional<QString> offsetBeyondEveryDate(const QString &item)
{
    const std::optional<DateOffset> offset = firstOffsetIn(item);
    if (!offset || amountWithinEveryDate(*offset))
        return std::nullopt;
    return offset->text();
}

DateRule dateRuleOf(const QString &item)
{
    if (item == u"long")
        return DateRule::Long;
    if (item == u"dayofweek")
        return DateRule::DayOfWeek;
    return firstOffsetIn(item) ? DateRule::Offset : DateRule::None;
}

QString applyDateModifiers(const QString &value, const QStringList &modifiers, QDate today,
                           const EditionLocale &locale)
{
    DateFormat format = DateFormat::Short;
    for (const QString &item : modifiers) {
        const DateRule rule = dateRuleOf(item);
        // "dayofweek" wins over "long" wherever they stand.
        if (rule == DateRule::DayOfWeek)
            format = DateFormat::DayOfWeek;
        else if (rule == DateRule::Long && format == DateFormat::Short)
            format = DateFormat::Long;
    }
    QDate date = locale.readDate(value).value_or(today);
    // An item without an offset leaves the date as it is.
    for (const QString &item : modifiers)
        date = applyOffset(date, item);
    return writeDate(date, format, locale);
}
