#pragma once

#include <QString>
#include <QStringList>

// The case stage: capitals for the whole value, for its lines or for its words. No letter is
// ever lowered.

// Raises the first character, and every lower-case letter that follows one of `delimiters`.
QString capByDelims(const QString &text, QStringView delimiters);
// Capital at the start of the value and of each line.
QString capFirst(const QString &text);
// Capital at the start of each word (words end at blanks, tabs and line breaks).
QString capWords(const QString &text);

// What the case stage makes of one modifier item: trimmed, letter case ignored.
enum class CaseRule {
    None,
    Caps, // "caps" or "capall"
    CapFirst,
    CapWords,
};
CaseRule caseRuleOf(const QString &item);

// "caps" or "capall", "capfirst", "capwords", in the order they stand; letter case ignored.
QString applyCaseModifiers(const QString &value, const QStringList &modifiers);
