#include "core/base/DecimalNumber.h"

#include <QString>
#include <QVarLengthArray>

#include <charconv>

std::optional<double> readDecimalNumber(QStringView text)
{
    // Trimmed where it lies, and checked as UTF-16: only the characters of a plain number are
    // then copied, as ASCII, for the conversion (every answer of a number variable is read so, a
    // table's rows by the hundred thousand).
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    QVarLengthArray<char, 64> ascii;
    ascii.reserve(last - first);
    for (qsizetype at = first; at < last; ++at) {
        const char16_t c = text.at(at).unicode();
        // What no plain number holds ends the reading at once (the checks below refuse it).
        if (c >= 0x80) {
            ascii.append('?');
            break;
        }
        ascii.append(char(c));
    }
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    const char *p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only the plain form is accepted: from_chars alone would also take "inf", "nan" and hex.
    const char *digits = p;
    qsizetype mantissaDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        ++mantissaDigits;
    if (p < end && *p == '.')
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p)
            ++mantissaDigits;
    if (mantissaDigits == 0)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || *p < '0' || *p > '9')
            return std::nullopt;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
    }
    if (p != end)
        return std::nullopt;
    double number = 0;
    const auto parsed = std::from_chars(digits, end, number, std::chars_format::general);
    // Beyond the floating-point range (either way) counts as unreadable, that is 0.
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return std::nullopt;
    return negative ? -number : number;
}

int significantDigits(QStringView number)
{
    QString digits;
    qsizetype fractionStart = -1;
    for (const QChar c : number) {
        if (c == u'.')
            fractionStart = digits.size();
        else if (c == u'e' || c == u'E')
            break;
        else if (c >= u'0' && c <= u'9')
            digits += c;
    }
    qsizetype last = digits.size();
    if (fractionStart >= 0) {
        while (last > fractionStart && digits.at(last - 1) == u'0')
            --last;
    }
    qsizetype first = 0;
    while (first < last && digits.at(first) == u'0')
        ++first;
    return int(last - first);
}
