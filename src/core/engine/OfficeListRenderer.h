#pragma once

#include <QString>

#include <pugixml.hpp>

// Where the renderers below act, asked of one paragraph of a part and a reference's text (any
// letter case). Word: a paragraph directly in the document body, with numbering of its own, one
// of whose runs holds the reference in its text. Slides: a paragraph of a text box directly in
// the slide's shape tree, one of whose runs holds the reference.
bool wordListRendererTakes(pugi::xml_node paragraph, const QString &reference);
bool slideListRendererTakes(pugi::xml_node paragraph, const QString &reference);
// The paragraph's own numbering (w:pPr/w:numPr with w:ilvl and w:numId); numbering that comes
// from a paragraph style does not count.
bool hasOwnWordNumbering(pugi::xml_node paragraph);

// Lists in Word and slide parts: the paragraph (Word) or the text box (slide) that holds the
// reference is replaced by one paragraph per non-empty line of the answer. The renderers parse
// the whole part, change the tree and write the whole part back; everything they do not touch
// keeps its content, white space included. They share one document tree, so one renderer must
// never run while another does.
class OfficeListRenderer
{
public:
    // Only numbered paragraphs directly in the body count: the template's numbering (level and
    // id) is kept, so the numbered flag is not used. A reference in a plain paragraph stays.
    // True when the text was changed; nothing is thrown.
    bool addAnswerAsListDocx(const QString &reference, const QString &listText, bool numbered, QString &text);
    // Only shapes directly in the slide's shape tree count; every paragraph of a matching text
    // box is replaced. True when the text was changed; nothing is thrown.
    bool addAnswerAsListPptx(const QString &reference, const QString &listText, bool numbered, QString &text);

private:
    bool loadPart(const QString &text);
    QString savedPart() const;

    pugi::xml_document m_xmlDoc;
};
