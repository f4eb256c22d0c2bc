#include "core/base/DecimalNumber.h"

#include "core/base/TextUtil.h"

#include <QByteArray>
#include <QString>

#include <charconv>

std::optional<double> ReadDecimalNumber(QStringView text)
{
    const QByteArray ascii = TrimControl(text.toString()).toLatin1();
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

int SignificantDigits(QStringView number)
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
