#pragma once

#include <QString>
#include <QStringView>

// Trimming as the program means it wherever it speaks of trimmed text: every character with
// code 32 or below goes at both ends (blanks, tabs, line breaks and other control characters).
QString trimControl(const QString &text);

// Each UTF-16 code unit lowered on its own, so that lengths and positions stay those of the text.
QString lowerEachCodeUnit(QStringView text);

// One code unit lowered as QChar::toLower lowers it, without the call for ASCII: names are
// compared this way at every "[" of a template.
inline QChar lowerCodeUnit(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit);
    return c.toLower();
}
