/*
 * Raises letters in a value, over the whole text, by line or by word, as the modifier items ask.
 * ApplyCaseModifiers maps each item to a rule through CaseRuleOf and feeds the result of one rule
 * into the next. CapFirst and CapWords are one and the same walk in CapByDelims, run with
 * different delimiter sets. That walk steps by code point, so a surrogate pair is never cut in
 * two.
 */
#include "core/engine/CaseModifiers.h"

#include "core/base/TextUtil.h"

namespace {

// The code point that starts at `index`: one code unit, or two for a surrogate pair.
qsizetype CodePointLength(const QString &text, qsizetype index)
{
    return text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
               ? 2
               : 1;
}

char32_t CodePointAt(const QString &text, qsizetype index)
{
    if (CodePointLength(text, index) == 2)
        return QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return text.at(index).unicode();
}

} // namespace

QString CapByDelims(const QString &text, QStringView delimiters)
{
    QString result;
    result.reserve(text.size());
    bool afterDelimiter = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CodePointLength(text, i);
        const QStringView character = QStringView(text).mid(i, length);
        // Full upper-casing: a letter may become several (a sharp s becomes two capitals).
        if (i == 0 || (afterDelimiter && QChar::isLower(CodePointAt(text, i))))
            result += character.toString().toUpper();
        else
            result += character;
        // A delimiter is one code unit, so a surrogate pair never counts as one. Delimiters in a
        // row keep the flag set: with a blank as delimiter, "a  b" becomes "A  B", as the second
        // blank is no lower-case letter and is copied as it stands.
        afterDelimiter = length == 1 && delimiters.contains(text.at(i));
        i += length;
    }
    return result;
}

QString CapFirst(const QString &text)
{
    return CapByDelims(text, u"\n\r");
}

QString CapWords(const QString &text)
{
    return CapByDelims(text, u"\t\n\r ");
}

CaseRule CaseRuleOf(const QString &item)
{
    const QString trimmed = TrimControl(item);
    if (trimmed.compare(u"caps", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"capall", Qt::CaseInsensitive) == 0)
        return CaseRule::Caps;
    if (trimmed.compare(u"capfirst", Qt::CaseInsensitive) == 0)
        return CaseRule::CapFirst;
    if (trimmed.compare(u"capwords", Qt::CaseInsensitive) == 0)
        return CaseRule::CapWords;
    return CaseRule::None;
}

QString ApplyCaseModifiers(const QString &value, const QStringList &modifiers)
{
    QString result = value;
    for (const QString &item : modifiers) {
        switch (CaseRuleOf(item)) {
        case CaseRule::None:
            break;
        case CaseRule::Caps:
            result = result.toUpper();
            break;
        case CaseRule::CapFirst:
            result = CapFirst(result);
            break;
        case CaseRule::CapWords:
            result = CapWords(result);
            break;
        }
    }
    return result;
}
