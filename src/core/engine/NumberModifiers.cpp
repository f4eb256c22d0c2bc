/*
 * Computes and writes the value of a number variable. The answer is read through the locale into a
 * small state of a number and a count of decimals, each modifier item is parsed and changes that
 * state in turn, and the state is written out once at the end. Because every step works on what
 * the one before left, the order of the modifiers matters. Steps that cannot be carried out leave
 * the state alone; only the final writing can refuse a number that is too large.
 */
#include "core/engine/NumberModifiers.h"

#include "core/base/AnswerError.h"
#include "core/base/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int DefaultDecimals = 2;
constexpr int MostDecimals = 15;

// 2^63: the first double beyond the signed 64-bit range, exactly representable.
constexpr double Int64Limit = 9223372036854775808.0;

// The lower bound is included because -2^63 is itself a signed 64-bit value, while 2^63 is one
// past the largest. NaN fails both comparisons. The casts to qint64 depend on this check, since
// converting a double outside the range is undefined.
bool fitsInt64(double whole)
{
    return whole >= -Int64Limit && whole < Int64Limit;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The decimals asked for by "decimalN": the text after the word read as a whole number (a
// negative one asks for none), at most MostDecimals; nothing when it is not a whole number.
std::optional<int> readDecimals(QStringView text)
{
    const QString trimmed = trimControl(text.toString());
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed.at(i) == u'+' || trimmed.at(i) == u'-')) {
        negative = trimmed.at(i) == u'-';
        ++i;
    }
    // Nothing at all, or a sign alone, is no number.
    if (i == trimmed.size())
        return std::nullopt;
    int decimals = 0;
    for (; i < trimmed.size(); ++i) {
        if (!isAsciiDigit(trimmed.at(i)))
            return std::nullopt;
        // Capping at 16 on each digit keeps a long run of digits from overflowing the int, yet the
        // loop still checks the remaining characters. For "99" the value goes 9, then min(16, 99)
        // = 16, and the return below makes it 15.
        decimals = std::min(MostDecimals + 1, decimals * 10 + (trimmed.at(i).unicode() - u'0'));
    }
    return negative ? 0 : std::min(decimals, MostDecimals);
}

struct NumberState {
    double number = 0;
    int decimals = DefaultDecimals;
};

// Arithmetic that fails (division by zero, leaving the floating-point range) has no effect.
void applyArithmetic(NumberState &state, NumberRule rule, double operand)
{
    double result = state.number;
    switch (rule) {
    case NumberRule::Multiply:
        result = state.number * operand;
        break;
    case NumberRule::Divide:
        if (operand == 0)
            return;
        result = state.number / operand;
        break;
    case NumberRule::Add:
        result = state.number + operand;
        break;
    case NumberRule::Subtract:
        result = state.number - operand;
        break;
    default:
        return;
    }
    // 1e308 times 10 is infinite, so the number stays 1e308 and later modifiers go on from there.
    if (std::isfinite(result))
        state.number = result;
}

// Rounding to a whole number beyond the signed 64-bit range has no effect.
template <typename Rounding> void applyRounding(NumberState &state, Rounding rounding)
{
    const double whole = rounding(state.number);
    if (!fitsInt64(whole))
        return;
    // Number and decimals change together, or not at all when the range check fails. A later
    // "decimal2" can bring decimals back: 2.6 rounded is 3 and is then written as 3.00.
    state.number = whole;
    state.decimals = 0;
}

void applyNumberModifier(NumberState &state, const QString &item)
{
    const NumberModifier modifier = readNumberModifier(item);
    switch (modifier.rule) {
    case NumberRule::None:
        break;
    case NumberRule::Multiply:
    case NumberRule::Divide:
    case NumberRule::Add:
    case NumberRule::Subtract:
        // An operand that could not be read counts as 0: multiplying gives 0, dividing is skipped,
        // adding and subtracting change nothing.
        applyArithmetic(state, modifier.rule, modifier.operand.value_or(0));
        break;
    case NumberRule::Round:
        applyRounding(state, roundHalfEven);
        break;
    case NumberRule::RoundUp:
        applyRounding(state, [](double n) { return std::ceil(n); });
        break;
    case NumberRule::RoundDown:
        applyRounding(state, [](double n) { return std::floor(n); });
        break;
    case NumberRule::Integer:
        // The fraction stays in the state, unlike with the rounding rules. With "integer" then
        // "x2", 2.6 becomes 5.2 and is written 5; with "round" first it becomes 3, then 6.
        state.decimals = 0;
        break;
    case NumberRule::Decimals:
        state.decimals = int(modifier.operand.value_or(0));
        break;
    }
}

QString writeNumber(const NumberState &state)
{
    if (state.decimals <= 0) {
        const double whole = roundHalfEven(state.number);
        if (!fitsInt64(whole))
            throw AnswerError(QStringLiteral("the number %1 is too large to be written without decimals")
                                  .arg(state.number, 0, 'g', 17));
        return QString::number(static_cast<qint64>(whole));
    }
    // Room for the 309 digits of the largest double, the point, the decimals and a sign.
    char buffer[400];
    // to_chars ignores the machine's locale and writes a full stop; the caller puts in the
    // locale's symbols afterwards. At most 15 decimals reach this point, so 309 + 1 + 15 + 1
    // characters fit the buffer.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, state.number, std::chars_format::fixed, state.decimals);
    const char *begin = buffer;
    // Zero has no sign: minus zero (0 x-1, a typed "-0") and negatives that round to nothing
    // are written as 0.
    if (*begin == '-' &&
        std::all_of<const char *>(begin + 1, written.ptr, [](char c) { return c == '0' || c == '.'; }))
        ++begin;
    return QString::fromLatin1(begin, written.ptr - begin);
}

} // namespace

NumberModifier readNumberModifier(const QString &item)
{
    const QString trimmed = trimControl(item);
    NumberModifier modifier;
    if (trimmed.isEmpty())
        return modifier;
    const QStringView rest = QStringView(trimmed).mid(1);
    switch (trimmed.at(0).unicode()) {
    case u'x': // a capital X is no multiplier
    case u'*':
        return {NumberRule::Multiply, readDecimalNumber(rest)};
    case u'/':
        return {NumberRule::Divide, readDecimalNumber(rest)};
    case u'+':
        return {NumberRule::Add, readDecimalNumber(rest)};
    case u'-':
        return {NumberRule::Subtract, readDecimalNumber(rest)};
    }
    if (trimmed.compare(u"round", Qt::CaseInsensitive) == 0)
        modifier.rule = NumberRule::Round;
    else if (trimmed.compare(u"roundup", Qt::CaseInsensitive) == 0)
        modifier.rule = NumberRule::RoundUp;
    else if (trimmed.compare(u"rounddown", Qt::CaseInsensitive) == 0)
        modifier.rule = NumberRule::RoundDown;
    else if (trimmed.compare(u"integer", Qt::CaseInsensitive) == 0)
        modifier.rule = NumberRule::Integer;
    else if (trimmed.startsWith(u"decimal")) {
        // The rule is set before the count is read, so "decimal3" gives 3, while a tail that is no
        // whole number leaves the operand empty.
        modifier.rule = NumberRule::Decimals;
        if (const std::optional<int> decimals = readDecimals(QStringView(trimmed).mid(7)))
            modifier.operand = *decimals;
    }
    return modifier;
}

double roundHalfEven(double number)
{
    // Halving first makes the tie go to the even side: 2.5 / 2 = 1.25 rounds to 1 and gives 2,
    // while 3.5 / 2 = 1.75 rounds to 2 and gives 4. Numbers that are not exact halves take the
    // ordinary rounding.
    if (std::abs(number - std::trunc(number)) == 0.5)
        return 2.0 * std::round(number / 2.0);
    return std::round(number);
}

QString applyNumberModifiers(const QString &value, const QStringList &modifiers, const EditionLocale &locale)
{
    NumberState state;
    state.number = locale.readNumber(value).value_or(0);
    for (const QString &item : modifiers)
        applyNumberModifier(state, item);
    return locale.localizedNumber(writeNumber(state));
}
