#pragma once

#include <QString>
#include <QStringView>

// Trimming as the program means it wherever it speaks of trimmed text: every character with
// code 32 or below goes at both ends (blanks, tabs, line breaks and other control characters).
QString TrimControl(const QString &text);

// Each UTF-16 code unit lowered on its own, so that lengths and positions stay those of the text.
QString LowerEachCodeUnit(QStringView text);
