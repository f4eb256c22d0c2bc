#pragma once

#include "core/engine/OutputKind.h"

#include <QList>
#include <QString>
#include <QStringList>

class OfficeListRenderer;

// What a reference's modifiers ask of the list renderers.
enum class ListKind { None, Bulleted, Numbered };

// One item, trimmed, letter case ignored: "bullet-list" or "list", "number-list".
ListKind listKindOfItem(const QString &item);
// Only the first list item among the modifiers counts.
ListKind listKindOf(const QStringList &modifiers);

// What a list renderer did to the whole text.
struct ListRendering {
    bool changed = false;
    // Text and HTML: where each copy of the list starts in the new text, and its length. The
    // office renderers rewrite the whole part and cannot say.
    QList<qsizetype> listStarts;
    qsizetype listLength = 0;
};

// Writes the answer as a list of the document's kind in place of `reference` (Word
// paragraphs, slide paragraphs, dash lines, an HTML list). A text left unchanged keeps the
// reference. The office kinds use `office`'s document tree.
ListRendering addAnswerAsList(OfficeListRenderer &office, OutputKind kind, const QString &reference,
                              const QString &listText, bool numbered, QString &text);
