/*
 * Raises letters in a value as its modifier items ask. Each item is turned into a rule, and the
 * rules run in turn, each on the result of the one before. The line and word rules share one walk
 * over code points and differ only in their delimiters.
 */
#include "core/engine/CaseModifiers.h"

#include "core/base/TextUtil.h"

namespace {

// The code point that starts at `index`: one code unit, or two for a surrogate pair.
qsizetype codePointLength(const QString &text, qsizetype index)
{
    // The bounds test comes before the next unit is read; a surrogate without its partner counts
    // as one unit.
    return text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
               ? 2
               : 1;
}

char32_t codePointAt(const QString &text, qsizetype index)
{
    if (codePointLength(text, index) == 2)
        return QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return text.at(index).unicode();
}

} // namespace

// Walks by code point, so that a surrogate pair is raised or copied whole. With a blank as
// delimiter, "ab cd" gives "Ab Cd": "a" is raised for standing first, "c" for following the blank.
QString capByDelims(const QString &text, QStringView delimiters)
{
    QString result;
    result.reserve(text.size());
    bool afterDelimiter = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = codePointLength(text, i);
        const QStringView character = QStringView(text).mid(i, length);
        // Full upper-casing: a letter may become several (a sharp s becomes two capitals).
        if (i == 0 || (afterDelimiter && QChar::isLower(codePointAt(text, i))))
            result += character.toString().toUpper();
        else
            result += character;
        // Set anew for each character, delimiters included: in "a\n\nb" the second break sets it
        // again, so "b" is still raised. Only single code units can be delimiters.
        afterDelimiter = length == 1 && delimiters.contains(text.at(i));
        i += length;
    }
    return result;
}

QString capFirst(const QString &text)
{
    return capByDelims(text, u"\n\r");
}

QString capWords(const QString &text)
{
    return capByDelims(text, u"\t\n\r ");
}

CaseRule caseRuleOf(const QString &item)
{
    const QString trimmed = trimControl(item);
    if (trimmed.compare(u"caps", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"capall", Qt::CaseInsensitive) == 0)
        return CaseRule::Caps;
    if (trimmed.compare(u"capfirst", Qt::CaseInsensitive) == 0)
        return CaseRule::CapFirst;
    if (trimmed.compare(u"capwords", Qt::CaseInsensitive) == 0)
        return CaseRule::CapWords;
    return CaseRule::None;
}

QString applyCaseModifiers(const QString &value, const QStringList &modifiers)
{
    // Works on a copy; with no case item among the modifiers the value comes back unchanged.
    QString result = value;
    for (const QString &item : modifiers) {
        switch (caseRuleOf(item)) {
        case CaseRule::None:
            break;
        case CaseRule::Caps:
            result = result.toUpper();
            break;
        case CaseRule::CapFirst:
            result = capFirst(result);
            break;
        case CaseRule::CapWords:
            result = capWords(result);
            break;
        }
    }
    return result;
}
