/*
 * Trims and lowers text one UTF-16 unit at a time; a text of nothing but blanks trims to an empty
 * one.
 */
#include "core/base/TextUtil.h"

QString trimControl(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString lowerEachCodeUnit(QStringView text)
{
    QString lowered = text.toString();
    for (QChar &c : lowered)
        c = lowerCodeUnit(c);
    return lowered;
}
