/*
 * Turns a date answer into its final text: read through the locale, moved by offsets, then
 * written. ApplyDateModifiers walks the items twice, first to settle the format through
 * DateRuleOf, then to move the date through ApplyOffset in the order the items stand. Month and
 * year offsets go through AddMonths and other units through AddDays; both throw PelkoError for a
 * result outside FirstDateYear to LastDateYear.
 */
#include "core/engine/DateModifiers.h"

#include "core/base/PelkoError.h"

#include <optional>

namespace {

enum class DateFormat { Short, Long, DayOfWeek };

[[noreturn]] void ThrowOutOfRange()
{
    throw PelkoError(
        QStringLiteral("The date lies outside the years %1 to %2.").arg(FirstDateYear).arg(LastDateYear));
}

QDate AddDays(QDate date, qint64 days)
{
    const QDate result = date.addDays(days);
    // QDate gives an invalid date when a move leaves its own range, so validity is asked before
    // the year.
    if (!result.isValid() || result.year() < FirstDateYear || result.year() > LastDateYear)
        ThrowOutOfRange();
    return result;
}

// The same day in the target month, or that month's last day when it is shorter.
QDate AddMonths(QDate date, qint64 months)
{
    // Months are counted from year 0, so a carry into the next year is plain division. 31 January
    // 2023 plus 13 months is 2023 * 12 + 0 + 13 = 24289, which gives year 2024 and month 1 + 1 =
    // 2; the day is then cut to 29.
    const qint64 monthIndex = qint64(date.year()) * 12 + (date.month() - 1) + months;
    // Integer division rounds towards zero and would make an index of -5 year 0, so a negative
    // index is given a year of its own below that.
    const qint64 year = monthIndex >= 0 ? monthIndex / 12 : -1;
    if (year < FirstDateYear || year > LastDateYear)
        ThrowOutOfRange();
    const int month = int(monthIndex % 12) + 1;
    const int day = std::min(date.day(), QDate(int(year), month, 1).daysInMonth());
    return QDate(int(year), month, day);
}

// `digits` is a view into the scanned item, which must outlive the offset.
struct DateOffset {
    QChar sign;
    QStringView digits;
    QChar unit;
};

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A sign, digits and a unit letter, anywhere in the item; only the first counts. Scanned by hand:
// every modifier of every reference is asked, and a build needs no regular expressions otherwise.
std::optional<DateOffset> FirstOffsetIn(QStringView item)
{
    for (qsizetype start = 0; start < item.size(); ++start) {
        if (item[start] != u'+' && item[start] != u'-')
            continue;
        qsizetype end = start + 1;
        while (end < item.size() && IsAsciiDigit(item[end]))
            ++end;
        // At least one digit and a letter right behind the digits are needed. In "a-b+3d" the "-"
        // is passed over, and "+3d" is the offset found.
        if (end > start + 1 && end < item.size() && IsAsciiLetter(item[end]))
            return DateOffset{item[start], item.sliced(start + 1, end - start - 1), item[end]};
    }
    return std::nullopt;
}

QDate ApplyOffset(QDate date, const QString &item)
{
    const std::optional<DateOffset> offset = FirstOffsetIn(item);
    if (!offset)
        return date;
    bool fits = false;
    // Digits too large for an int fail to read and move the date by nothing. The 64-bit type
    // leaves room for the factor of 12 below.
    qint64 amount = offset->digits.toInt(&fits);
    if (!fits)
        amount = 0;
    if (offset->sign == u'-')
        amount = -amount;
    switch (offset->unit.toLower().unicode()) {
    case u'm':
        return AddMonths(date, amount);
    case u'y':
        return AddMonths(date, amount * 12);
    // Every letter but m and y counts days: "+3d" and "+3x" do the same.
    default:
        return AddDays(date, amount);
    }
}

QString WriteDate(QDate date, DateFormat format, const EditionLocale &locale)
{
    if (format == DateFormat::DayOfWeek)
        return locale.weekdayAlone(date);
    const QString digits = locale.writeDate(date);
    return format == DateFormat::Long ? locale.weekdayBeforeDate(date) + QStringLiteral(", ") + digits
                                      : digits;
}

} // namespace

QDate MDYStringToDate(const QString &text, QDate today)
{
    return ReadMonthDayYear(text).value_or(today);
}

DateRule DateRuleOf(const QString &item)
{
    if (item == u"long")
        return DateRule::Long;
    if (item == u"dayofweek")
        return DateRule::DayOfWeek;
    return FirstOffsetIn(item) ? DateRule::Offset : DateRule::None;
}

QString ApplyDateModifiers(const QString &value, const QStringList &modifiers, QDate today,
                           const EditionLocale &locale)
{
    DateFormat format = DateFormat::Short;
    for (const QString &item : modifiers) {
        const DateRule rule = DateRuleOf(item);
        // "dayofweek" wins over "long" wherever they stand.
        if (rule == DateRule::DayOfWeek)
            format = DateFormat::DayOfWeek;
        else if (rule == DateRule::Long && format == DateFormat::Short)
            format = DateFormat::Long;
    }
    // The answer is read once, and each offset then moves the result of the one before, shortened
    // month ends included: 31 January 2023 with "+1m" twice gives 28 February, then 28 March.
    QDate date = locale.readDate(value).value_or(today);
    // An item without an offset leaves the date as it is.
    for (const QString &item : modifiers)
        date = ApplyOffset(date, item);
    return WriteDate(date, format, locale);
}
