#pragma once

#include "core/engine/ListRendering.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One variable's references in a text, found without regard to letter case and replaced in a
// single pass: the text before the search position is built up once, so a pass costs one walk
// over the text plus what it inserts, however many references there are.
//
// The search resumes one character after the start of each replacement, so inserted text is
// searched too, with one exception that guarantees an end: a reference to the variable itself
// that lies wholly inside text inserted for it in this pass (its value or its rendered list) is
// left as literal text. Only such self-references are affected; a reference that merely begins
// inside inserted text and is completed by the text after it is replaced as usual.
class ReferenceScanner
{
public:
    struct Reference {
        qsizetype start = 0; // in the current text, counted from the search's own origin
        qsizetype end = 0;   // the closing "]"
        QString text;        // from "[" to "]" inclusive
        QStringList modifiers;
    };

    // `loweredName` is the trimmed variable name, each UTF-16 code unit lowered on its own.
    // `buffer` lends its memory for the new text (its content does not matter): on long texts
    // fresh memory for every pass costs more than the copying itself.
    ReferenceScanner(const QString &text, const QString &loweredName, QString buffer = {});

    // The next reference of the variable, or nothing when the pass is over.
    std::optional<Reference> next();
    // Leaves the reference as it is; the search goes on one character after its start.
    void skip(const Reference &reference);
    void replace(const Reference &reference, const QString &value);

    // The whole current text and where the reference starts in it, for a list renderer.
    QString currentText() const;
    qsizetype positionInText(const Reference &reference) const;
    // Goes on in the text a renderer wrote, one character after the reference's start.
    void continueAfterRendering(const QString &renderedText, qsizetype referencePosition,
                                const ListRendering &rendering);

    bool changed() const { return m_changed; }
    // Ends the pass: `text` receives the current text when the pass changed anything, and
    // `buffer` memory to lend to the next pass.
    void finish(QString &text, QString &buffer);

private:
    struct Region {
        qsizetype start; // in m_source
        qsizetype end;
    };

    // Positions below count from the start of m_pending followed by m_source[m_sourceOffset..].
    qsizetype remainingSize() const;
    QChar charAt(qsizetype position) const;
    qsizetype indexOf(QChar c, qsizetype from) const;
    QString mid(qsizetype from, qsizetype to) const;
    bool patternAt(qsizetype position) const;
    bool insideInsertedText(qsizetype position, qsizetype separator);
    void flushPending();

    QString m_pattern;
    QString m_done;    // finished text, never searched again
    QString m_pending; // the text inserted last, searched from m_searchFrom
    QString m_source;
    qsizetype m_sourceOffset = 0;
    qsizetype m_searchFrom = 0;
    QList<Region> m_renderedLists;    // list copies from a renderer, in m_source, in order
    qsizetype m_nextRenderedList = 0; // the ones before it end before the search position
    bool m_changed = false;
};
