#pragma once

#include <QString>

// Trimming as the program means it wherever it speaks of trimmed text: every character with
// code 32 or below goes at both ends (blanks, tabs, line breaks and other control characters).
QString TrimControl(const QString &text);
