/*
 * Walks a paragraph from "[" to "[" and turns what it finds into reference records, which the two
 * free functions at the end turn into text for findings and messages. The constructor prepares two
 * parallel lists of names, and every later lookup answers with an index into them. At each bracket
 * the search first tries an exact known name, then anything shaped like a name, and last a known
 * name cut short by a character that cannot follow it. Positions count UTF-16 code units of the
 * paragraph passed in, so a record only makes sense together with that same paragraph.
 */
#include "core/checker/TemplateReferences.h"

#include "core/base/TextUtil.h"
#include "core/engine/EveryReferenceScan.h"

namespace {

constexpr qsizetype LongestQuotedReference = 60;

bool isNameStart(QChar c)
{
    return c.isLetter();
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

} // namespace

// Both lists grow together, so one index serves for the spelling and for the lowered form. Blank
// names are left out because an empty one would match at "[]" and "[ ]". A duplicate stays in, but
// the lookups settle on its first entry.
ReferenceNames::ReferenceNames(const KnownNames &names)
{
    for (const QString &variable : names.variables) {
        const QString trimmed = trimControl(variable);
        if (!trimmed.isEmpty()) {
            m_names.append(trimmed);
            m_loweredNames.append(lowerEachCodeUnit(trimmed));
        }
    }
    // Taken between the two loops: indexes below this count are variables, the rest answer lists.
    // Filling the lists in another order would break isAnswerList.
    m_variableCount = int(m_names.size());
    for (const QString &list : names.answerLists) {
        const QString trimmed = trimControl(list);
        if (!trimmed.isEmpty()) {
            m_names.append(trimmed);
            m_loweredNames.append(lowerEachCodeUnit(trimmed));
        }
    }
}

// Returns the first match, not the longest: with "opening" defined before "opening lines",
// "[opening lines]" is the name "opening" with the modifier "lines".
int ReferenceNames::knownNameAt(QStringView paragraph, qsizetype nameStart) const
{
    for (int index = 0; index < m_loweredNames.size(); ++index) {
        const QString &name = m_loweredNames.at(index);
        if (nameStart + name.size() > paragraph.size())
            continue;
        // A name that ends exactly at the paragraph's end passes here; find then reports it as
        // unclosed.
        const qsizetype after = nameStart + name.size();
        if (after < paragraph.size() && !isReferenceSeparator(paragraph.at(after)))
            continue;
        bool same = true;
        for (qsizetype i = 0; i < name.size() && same; ++i)
            same = paragraph.at(nameStart + i).toLower() == name.at(i);
        if (same)
            return index;
    }
    return -1;
}

// Asked only after knownNameAt has failed. Here order decides nothing but ties: the longest name
// wins, and of equal lengths the earlier one.
int ReferenceNames::knownNameCutShortAt(QStringView paragraph, qsizetype nameStart) const
{
    int longest = -1;
    for (int index = 0; index < m_loweredNames.size(); ++index) {
        const QString &name = m_loweredNames.at(index);
        const qsizetype after = nameStart + name.size();
        if (after >= paragraph.size() || isReferenceSeparator(paragraph.at(after)) ||
            isNameCharacter(paragraph.at(after)))
            continue;
        if (longest >= 0 && m_loweredNames.at(longest).size() >= name.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < name.size() && same; ++i)
            same = paragraph.at(nameStart + i).toLower() == name.at(i);
        if (same)
            longest = index;
    }
    return longest;
}

QList<WrittenReference> ReferenceNames::find(QStringView paragraph) const
{
    QList<WrittenReference> references;
    qsizetype position = 0;
    while ((position = paragraph.indexOf(u'[', position)) >= 0) {
        const qsizetype nameStart = position + 1;
        WrittenReference reference;
        reference.start = position;
        reference.known = knownNameAt(paragraph, nameStart);
        qsizetype nameEnd = nameStart;
        if (reference.known >= 0) {
            nameEnd += m_loweredNames.at(reference.known).size();
        } else {
            if (nameEnd < paragraph.size() && isNameStart(paragraph.at(nameEnd))) {
                while (nameEnd < paragraph.size() && isNameCharacter(paragraph.at(nameEnd)))
                    ++nameEnd;
            }
            // A name that runs to the paragraph's end does not enter this branch; it goes on below
            // and becomes an unclosed reference.
            if (nameEnd == nameStart ||
                (nameEnd < paragraph.size() && !isReferenceSeparator(paragraph.at(nameEnd)))) {
                // "[clientname, see you": the author's reference, which a build passes by.
                reference.known = knownNameCutShortAt(paragraph, nameStart);
                // For "[clientname, see you" the name starts at 1 and is 10 long, so the reference
                // stops at 11, before the comma.
                if (reference.known >= 0) {
                    nameEnd = nameStart + m_loweredNames.at(reference.known).size();
                    reference.name = paragraph.mid(nameStart, nameEnd - nameStart).toString();
                    reference.stop = nameEnd;
                    references.append(reference);
                }
                // Goes on right behind the bracket, so that in "[[name]" the second "[" is still
                // tried.
                position = nameStart;
                continue;
            }
        }
        reference.name = paragraph.mid(nameStart, nameEnd - nameStart).toString();
        const qsizetype close = paragraph.indexOf(u']', nameEnd);
        const qsizetype nextOpen = paragraph.indexOf(u'[', nameEnd);
        // In "[name x [city]" the first reference stops at 8, where the next "[" stands. The
        // search resumes at the end of the name, so "[city]" is found as a reference of its own.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            reference.stop = nextOpen >= 0 ? nextOpen : paragraph.size();
            references.append(reference);
            position = nameEnd;
            continue;
        }
        // With "[name a,b]" the name ends at 5 and the bracket closes at 9, which leaves "a,b" and
        // two modifiers. They are not trimmed: "a, b" gives "a" and " b".
        reference.closed = true;
        reference.stop = close + 1;
        // The separator itself is not part of the modifier text; "[name ]" has none.
        if (close > nameEnd + 1)
            reference.modifiers = paragraph.mid(nameEnd + 1, close - nameEnd - 1).toString().split(u',');
        references.append(reference);
        position = close + 1;
    }
    return references;
}

// The reference is trimmed because an unclosed one can carry the blanks before the next "["; the
// excerpt gets the untrimmed range.
TemplateFinding findingAt(const WrittenReference &reference, QStringView paragraph, FindingKind kind,
                          const QString &part, int line, const QString &message)
{
    TemplateFinding finding;
    finding.kind = kind;
    finding.part = part;
    finding.line = line;
    finding.reference = paragraph.mid(reference.start, reference.stop - reference.start).trimmed().toString();
    finding.excerpt = excerptAround(paragraph, reference.start, reference.stop);
    finding.message = message;
    return finding;
}

QString quotedReference(QStringView paragraph, const WrittenReference &reference)
{
    // Trimmed again after the cut, so that no blank stands before the ellipsis.
    QString quoted = paragraph.mid(reference.start, reference.stop - reference.start).trimmed().toString();
    if (quoted.size() > LongestQuotedReference)
        quoted = quoted.left(LongestQuotedReference).trimmed() + u'…';
    return u'"' + quoted + u'"';
}
