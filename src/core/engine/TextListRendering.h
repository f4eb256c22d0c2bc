#pragma once

#include <QList>
#include <QString>

// Lists in plain text and HTML documents: one item per line of the answer. The list's lines end
// with CR LF when the answer has a CR LF pair anywhere, with LF otherwise.

// Numbered: "1. item" lines. Bulleted: "- item" lines with an empty line between items, where a
// run of line breaks (empty lines included) counts as one.
QString textList(const QString &listText, bool numbered);
// <ol> or <ul> with one <li> per line, empty lines included; items are not escaped.
QString htmlList(const QString &listText, bool numbered);

// Replace every occurrence of `reference` in `text` (exact, letter case significant).
void addAnswerAsListTxt(const QString &reference, const QString &listText, bool numbered, QString &text);
void addAnswerAsListHtml(const QString &reference, const QString &listText, bool numbered, QString &text);

// Replaces every occurrence of `search`, left to right without overlap, and returns where each
// inserted copy starts in the new text.
QList<qsizetype> replaceEveryOccurrence(QString &text, const QString &search, const QString &replacement);
