#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The structure of a Word or slide part as template blocks need it, read in one walk over its
// text: where each element starts and ends (start tag, content, end tag), and the paragraphs with
// their text joined from their runs' text elements (w:t, a:t) and where each piece of it lies.
// No tree of nodes is built and nothing is copied but the paragraphs' text: a part is only ever
// cut and copied by these positions.
//
// A paragraph inside another (a text box anchored in a paragraph) is a paragraph of its own.
class OfficeOutline
{
public:
    enum class Name : quint8 {
        Other,
        Paragraph,           // w:p, a:p
        Run,                 // w:r, a:r
        Text,                // w:t, a:t
        Table,               // w:tbl, a:tbl
        Row,                 // w:tr, a:tr
        Cell,                // w:tc, a:tc
        ParagraphProperties, // w:pPr, a:pPr
        RunProperties,       // w:rPr, a:rPr
        SectionProperties,   // w:sectPr
        TextBody,            // p:txBody, a:txBody
        GraphicFrame,        // p:graphicFrame
        Body,                // w:body
        BlockContainer,      // w:hdr, w:ftr, w:footnote, w:endnote, w:txbxContent, w:comment
        Fallback,            // mc:Fallback
        Object,              // what a paragraph shows besides text: pictures, tabs, breaks, fields...
        BookmarkStart,
        BookmarkEnd,
        DrawingProperties, // wp:docPr
    };

    struct Element {
        qsizetype start = 0;      // the "<" of the start tag
        qsizetype tagEnd = 0;     // one past the start tag's ">"
        qsizetype closeStart = 0; // the "<" of the end tag; tagEnd for an empty element
        qsizetype end = 0;        // one past the end tag
        int parent = -1;
        int firstChild = -1;
        int nextSibling = -1;
        int properties = -1; // the w:pPr, a:pPr, w:rPr or a:rPr that comes first in it
        quint16 nameLength = 0;
        Name name = Name::Other;
        bool word = false; // w: rather than a:
    };

    // A stretch of a paragraph's text: the character data of one text element, or one section of it.
    struct Piece {
        int element = -1;
        qsizetype textStart = 0; // in the paragraph's text
        qsizetype textLength = 0;
        qsizetype rawStart = 0; // its character data in the part
        qsizetype rawEnd = 0;
        bool plain = true;          // written as it reads (no entity, no CR)
        bool characterData = false; // a CDATA section
        bool keepsSpace = false;    // its element has xml:space
    };

    struct Paragraph {
        int element = -1;
        int number = 0; // in the part, from 1, in document order; 0 inside mc:Fallback (a copy)
        QString text;
        QList<Piece> pieces;
        qsizetype firstObject = -1; // the earliest and latest object in it, as positions
        qsizetype lastObject = -1;
        bool holdsSection = false; // its properties hold the section's settings (w:sectPr)
    };

    // An attribute value a copy must not repeat.
    struct IdValue {
        enum class Kind { Drawing, Bookmark, ParagraphId };
        Kind kind = Kind::Drawing;
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // Nothing when the text is no well-formed XML (as far as its elements go).
    static std::optional<OfficeOutline> read(QStringView xml);

    const QList<Element> &elements() const { return m_elements; }
    const QList<Paragraph> &paragraphs() const { return m_paragraphs; }
    const QList<IdValue> &ids() const { return m_ids; }

    // The innermost element whose content holds the position, or -1.
    int elementAt(qsizetype position) const;
    // The elements around the position, the outermost first.
    QList<int> chainAt(qsizetype position) const;
    // The position in the part of a place in a piece's text (0 to its length).
    qsizetype rawPosition(const Piece &piece, qsizetype offset, QStringView xml) const;
    // The paragraphs whose start lies in [from, to), as indices.
    std::pair<qsizetype, qsizetype> paragraphsIn(qsizetype from, qsizetype to) const;
    // The element's name as written.
    QStringView nameOf(int element, QStringView xml) const
    {
        return xml.mid(m_elements.at(element).start + 1, m_elements.at(element).nameLength);
    }

private:
    QList<Element> m_elements;
    QList<Paragraph> m_paragraphs;
    QList<IdValue> m_ids;
};

// Element text as an XML reader gives it: entities read, CR LF and CR made LF. Nothing for an
// entity that is not well-formed.
std::optional<QString> decodeXmlCharacters(QStringView raw);
