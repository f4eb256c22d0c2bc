#pragma once

#include <QString>

// Keeps every answer on one line of the answers list: CR and LF become the two characters
// backslash-r and backslash-n. Nothing else is escaped, so a typed backslash is stored as is
// (and a typed backslash-n comes back as a line break).
QString EscapeAnswer(const QString &answer);
QString UnescapeAnswer(const QString &escaped);
