#pragma once

#include "core/engine/OutputKind.h"

#include <QString>

// How a value is adapted to the kind of document before it replaces a reference.

// XML escaping (skipped for list use, where the document tree escapes the text itself) and
// plain forms of typographic quotes, dashes and the ellipsis. Characters XML 1.0 forbids are
// dropped, a vertical tab (a manual line break) becomes CR LF.
QString prepareAnswerForOfficeX(const QString &value, OutputKind kind, bool forList);
// Named references for the copyright, registered and trade mark signs; nothing else is
// escaped, so an answer can carry markup into an HTML template.
QString prepareAnswerForHtmlOutput(const QString &value);
// ASCII forms of the same signs.
QString prepareAnswerForTextOutput(const QString &value);

struct EncodedAnswer {
    QString encoded;  // what replaces the reference
    QString listText; // what a list renderer receives
};

EncodedAnswer encodeAnswer(OutputKind kind, const QString &value);
// encodeAnswer(kind, value).encoded alone, for a reference that asks for no list.
QString encodedValue(OutputKind kind, const QString &value);
// encodeAnswer(kind, value).listText alone, for a reference that asks for a list.
QString listText(OutputKind kind, const QString &value);

// Line breaks of an office value: a CR LF pair, a lone LF and a lone CR each count as one
// break. Word gets a break element between two text elements (a break inside a text element is
// not shown), and a tab element for a tab; a slide gets one space, and keeps its tabs. Text and
// HTML values keep their line breaks.
QString applyLineBreaks(OutputKind kind, const QString &encoded);
