/*
 * Turns typed answers into one-line text and back. Both directions pass text without special
 * characters through untouched, and otherwise walk it from left to right, handling a run of
 * backslashes as one unit, because its meaning depends on the character after it. The two loops
 * must agree on that rule, or an answer would not survive being written and read.
 */
#include "core/base/AnswerEscaping.h"

namespace {

constexpr QChar Backslash = u'\\';

// True for any backslash, even one that is written unchanged; the loop in escapeAnswer decides
// that.
bool needsEscaping(const QString &text)
{
    for (const QChar c : text)
        if (c == Backslash || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// The end of the run of backslashes that starts at `start`.
qsizetype endOfBackslashes(const QString &text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && text.at(end) == Backslash)
        ++end;
    return end;
}

} // namespace

QString escapeAnswer(const QString &answer)
{
    if (!needsEscaping(answer))
        return answer;
    QString result;
    result.reserve(answer.size() + 8);
    qsizetype i = 0;
    while (i < answer.size()) {
        const QChar c = answer.at(i);
        if (c == Backslash) {
            const qsizetype end = endOfBackslashes(answer, i);
            const qsizetype count = end - i;
            // What follows is written as r or n: as itself, or as the escape of CR or LF.
            const bool beforeROrN =
                end < answer.size() && (answer.at(end) == u'r' || answer.at(end) == u'n' ||
                                        answer.at(end) == u'\r' || answer.at(end) == u'\n');
            // A backslash typed before a line feed comes out as three backslashes and n: two for
            // the typed one, one for the escape.
            result.append(QString(beforeROrN ? 2 * count : count, Backslash));
            // The character after the run is left for the next turn, which writes it or its
            // escape.
            i = end;
            continue;
        }
        if (c == u'\r')
            result.append(QStringLiteral("\\r"));
        else if (c == u'\n')
            result.append(QStringLiteral("\\n"));
        else
            result.append(c);
        ++i;
    }
    return result;
}

QString unescapeAnswer(const QString &escaped)
{
    if (!escaped.contains(Backslash))
        return escaped;
    QString result;
    result.reserve(escaped.size());
    qsizetype i = 0;
    while (i < escaped.size()) {
        const QChar c = escaped.at(i);
        if (c != Backslash) {
            result.append(c);
            ++i;
            continue;
        }
        const qsizetype end = endOfBackslashes(escaped, i);
        const qsizetype count = end - i;
        // At the end of the text this is a null character, so a closing run is kept as it is.
        const QChar next = end < escaped.size() ? escaped.at(end) : QChar();
        if (next != u'r' && next != u'n') {
            result.append(QString(count, Backslash));
            i = end;
            continue;
        }
        result.append(QString(count / 2, Backslash));
        if (count % 2 == 1)
            result.append(next == u'r' ? u'\r' : u'\n');
        else
            result.append(next);
        // The r or n has been used up together with its run.
        i = end + 1;
    }
    return result;
}
