#pragma once

#include "core/base/TextUtil.h"
#include "core/checker/TemplateFinding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The names a template may refer to: the variables of the edition's questions and its answer
// lists. Letter case is ignored when they are matched, as the engine ignores it.
struct KnownNames {
    QStringList variables;   // trimmed, in question order
    QStringList answerLists; // list names ("opening lines")
};

// A reference as an author wrote it in one paragraph: a line of a text template, or the text of
// an office paragraph joined from its runs.
struct WrittenReference {
    qsizetype start = 0; // the "["
    // One past its last character: after the "]", or where an unclosed one gives out (the
    // paragraph's end, the next "[", or the character after a known name that cannot follow it).
    qsizetype stop = 0;
    bool closed = false;
    QString name;          // as written
    int known = -1;        // which known name (ReferenceNames::nameAt), -1 for a name nobody defines
    QStringList modifiers; // the text between the blank after the name and the "]", split at commas
};

// Finds references the way the engine finds them, and also the ones it would pass by: a name
// that nobody defines, a reference that never closes.
//
// At each "[", a known name matches when the bracket is followed by it (letter case ignored) and
// then by a blank, a tab or "]"; the first in order wins (questions first, then lists), as in the
// engine. Any other name counts only when it looks like one: a letter, then letters, digits, "_"
// or "-", then a blank, a tab or "]" (so "[1]", "[ ]" and "a[href=x]" are no references). A
// reference is closed by the first "]" after its name, unless another "[" or the paragraph's end
// comes first. A known name followed by anything else that cannot go on a name ("[clientname,")
// is an unclosed reference that stops there.
class ReferenceNames
{
public:
    explicit ReferenceNames(const KnownNames &names);

    QList<WrittenReference> find(QStringView paragraph) const;

    // The known name as defined (a question's variable as vars.txt spells it, or a list's name).
    const QString &nameAt(int known) const { return m_names.at(known); }
    bool isAnswerList(int known) const { return known >= m_variableCount; }
    const QStringList &names() const { return m_names; }

private:
    int knownNameAt(QStringView paragraph, qsizetype nameStart) const;
    // The longest known name at `nameStart` followed by a character that is neither a separator
    // nor one that could make the name longer; -1 for none.
    int knownNameCutShortAt(QStringView paragraph, qsizetype nameStart) const;

    QStringList m_names;        // variables then lists
    QStringList m_loweredNames; // each code unit lowered on its own, as the engine compares
    int m_variableCount = 0;
};

// A finding about `reference` in `paragraph`: its text as written and the excerpt around it.
TemplateFinding findingAt(const WrittenReference &reference, QStringView paragraph, FindingKind kind,
                          const QString &part, int line, const QString &message);

// The reference in double quotes, as a message quotes it; a runaway unclosed one cut short.
QString quotedReference(QStringView paragraph, const WrittenReference &reference);
