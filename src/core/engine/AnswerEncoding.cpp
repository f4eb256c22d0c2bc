#include "core/engine/AnswerEncoding.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using ReplacementSteps = std::initializer_list<std::pair<QStringView, QStringView>>;

// Most answers hold none of the characters searched for: a step that finds nothing costs no copy.
QString ApplySteps(QString value, ReplacementSteps steps)
{
    for (const auto &[search, replacement] : steps) {
        if (value.contains(search))
            value.replace(search.toString(), replacement.toString());
    }
    return value;
}

bool IsPlainXmlCharacter(char16_t c)
{
    return c >= 0x20 && c < 0xD800;
}

// What XML 1.0 allows in a document: TAB, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and whole
// surrogate pairs. Office programs refuse a part with anything else, even written as a character
// reference. A vertical tab, which word processors use for a manual line break, becomes a line
// break; the rest is dropped.
QString WithXmlCharactersOnly(const QString &value)
{
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return IsPlainXmlCharacter(c.unicode()); }))
        return value;
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
                result += value.at(i);
                result += value.at(++i);
            }
        } else if (c == u'\v') {
            result += u"\r\n";
        } else if ((c >= 0x20 && !QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF) || c == u'\t' ||
                   c == u'\n' || c == u'\r') {
            result += QChar(c);
        }
    }
    return result;
}

} // namespace

QString PrepareAnswerForOfficeX(const QString &value, TOutputKind, bool forList)
{
    QString result = WithXmlCharactersOnly(value);
    if (!forList)
        result = ApplySteps(result, {{u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}});
    // The left single quotation mark stays: it is as often an opening quote as an apostrophe.
    return ApplySteps(result, {{u"\u2019", u"'"},
                               {u"\u201C", u"\""},
                               {u"\u201D", u"\""},
                               {u"\u2013", u"-"},
                               {u"\u2014", u"-"},
                               {u"\u2026", u"..."}});
}

QString PrepareAnswerForHTMLOutput(const QString &value)
{
    return ApplySteps(
        value, {{u"\u00A9", u"&copy;"}, {u"\u00AE", u"&reg;"}, {u"\u2122", u"&trade;"}, {u"\u2026", u"..."}});
}

QString PrepareAnswerForTextOutput(const QString &value)
{
    return ApplySteps(value,
                      {{u"\u00A9", u"(C)"}, {u"\u00AE", u"(R)"}, {u"\u2122", u"(TM)"}, {u"\u2026", u"..."}});
}

EncodedAnswer EncodeAnswer(TOutputKind kind, const QString &value)
{
    switch (kind) {
    case okDOCX:
    case okPPTX:
        return {PrepareAnswerForOfficeX(value, kind, false), PrepareAnswerForOfficeX(value, kind, true)};
    case okTXT:
        return {PrepareAnswerForTextOutput(value), value};
    case okHTML:
        return {PrepareAnswerForHTMLOutput(value), value};
    }
    return {value, value};
}

QString EncodedValue(TOutputKind kind, const QString &value)
{
    switch (kind) {
    case okDOCX:
    case okPPTX:
        return PrepareAnswerForOfficeX(value, kind, false);
    case okTXT:
        return PrepareAnswerForTextOutput(value);
    case okHTML:
        return PrepareAnswerForHTMLOutput(value);
    }
    return value;
}

QString ApplyLineBreaks(TOutputKind kind, const QString &encoded)
{
    if (kind != okDOCX && kind != okPPTX)
        return encoded;
    // Most values hold no break and no tab: nothing to copy.
    if (std::none_of(encoded.cbegin(), encoded.cend(),
                     [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; }))
        return encoded;
    const QStringView lineBreak =
        kind == okDOCX ? QStringView(u"</w:t><w:br/><w:t xml:space=\"preserve\">") : QStringView(u" ");
    QString result;
    result.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c == u'\r' || c == u'\n') {
            result += lineBreak;
            if (c == u'\r' && i + 1 < encoded.size() && encoded.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\t' && kind == okDOCX) {
            result += u"</w:t><w:tab/><w:t xml:space=\"preserve\">";
        } else {
            result += c;
        }
    }
    return result;
}
