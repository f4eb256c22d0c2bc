#pragma once

#include "core/engine/OutputKind.h"

#include <QList>
#include <QString>

class OfficeListRenderer;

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
ListRendering AddAnswerAsList(OfficeListRenderer &office, TOutputKind kind, const QString &reference,
                              const QString &listText, bool numbered, QString &text);
