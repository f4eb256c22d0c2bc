#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <functional>

// The paragraphs of an office part as the author sees them: each paragraph's text joined from
// the text elements of its runs, with where each element's text lies in it.
//
// Word paragraphs (w:p, text in w:t) and DrawingML paragraphs (a:p, text in a:t) are both read,
// wherever they stand: body, table cells, text boxes, shapes. A paragraph inside another one (a
// text box anchored in a paragraph) is a paragraph of its own. The fallback copy of alternate
// content (mc:Fallback) is skipped, since it repeats what its choice holds.
struct TextPiece {
    pugi::xml_node element; // the w:t or a:t
    qsizetype start = 0;    // in the paragraph's text
    qsizetype length = 0;
};

struct OfficeParagraph {
    pugi::xml_node node;
    int number = 0; // in the part, counted from 1 in document order
    QString text;
    QList<TextPiece> pieces;

    // The pieces of text that [start, stop) touches; one for a reference in a single run.
    QList<TextPiece> piecesIn(qsizetype start, qsizetype stop) const;
};

// Calls `visit` with each paragraph of the part, in document order, as soon as it and every
// paragraph before it have been read; the paragraph lives only during the call. Costs time in
// proportion to the part, and holds one paragraph at a time (more only where paragraphs hold
// others).
void forEachOfficeParagraph(const pugi::xml_document &part,
                            const std::function<void(const OfficeParagraph &)> &visit);

// Parses a part for reading its paragraphs: white space kept, as the builds keep it. False when
// the bytes are no well-formed XML.
bool loadOfficePart(pugi::xml_document &part, const QByteArray &bytes);

// The same without a copy of the part: parsed where it lies, which changes the bytes, and they
// must outlive `part`.
bool loadOfficePartInPlace(pugi::xml_document &part, QByteArray &bytes);

// The text of a w:t or a:t element: its character data.
QString elementText(pugi::xml_node element);
