#pragma once

#include <QString>

// Keeps every answer on one line of the answers list (and so of the project file), and brings
// it back exactly as it was typed.
//
// Writing: CR becomes backslash-r and LF backslash-n. A run of backslashes that stands directly
// before an r or n of the written text (a typed letter, or one of those escapes) is doubled;
// every other backslash is written as it is. An answer without a backslash is thus written as
// it always was, and so is a backslash before anything but r and n ("C:\temp", "\\server").
//
// Reading: a run of backslashes before r or n is read in pairs: each pair is one backslash, and
// one left over makes the r a CR and the n an LF. Backslashes before anything else stay as
// they are. Files written before backslashes were doubled read the same wherever they were
// unambiguous; only two or more backslashes before r or n read differently ("\\n" was a
// backslash and a line break, and is now a backslash and the letter n).
QString escapeAnswer(const QString &answer);
QString unescapeAnswer(const QString &escaped);
