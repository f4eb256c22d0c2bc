#include "core/engine/AnswerEncoding.h"

#include <algorithm>

namespace {

// What a character becomes in one kind of encoding: nothing when it stays as it is.
using Replacement = QStringView (*)(char16_t c);

// Every step of an encoder replaces single characters by texts that no later step searches for,
// so all the steps come to one walk that replaces each character by what its step makes of it.
// Most answers hold none of the characters: they are handed back without a copy.
QString replaceEach(const QString &value, Replacement replacement)
{
    qsizetype first = 0;
    while (first < value.size() && replacement(value.at(first).unicode()).isNull())
        ++first;
    if (first == value.size())
        return value;
    QString result;
    result.reserve(value.size() + 16);
    result.append(QStringView(value).first(first));
    for (qsizetype i = first; i < value.size(); ++i) {
        const QStringView replaced = replacement(value.at(i).unicode());
        if (replaced.isNull())
            result.append(value.at(i));
        else
            result.append(replaced);
    }
    return result;
}

// The typographic characters an office part gets in plain form. The left single quotation mark
// stays: it is as often an opening quote as an apostrophe.
QStringView plainTypography(char16_t c)
{
    switch (c) {
    case u'\u2019':
        return u"'";
    case u'\u201C':
    case u'\u201D':
        return u"\"";
    case u'\u2013':
    case u'\u2014':
        return u"-";
    case u'\u2026':
        return u"...";
    default:
        return {};
    }
}

// The XML escapes, and the typographic characters in plain form (whose quotation marks stand in
// element text, where XML allows them unescaped).
QStringView xmlEscapedPlainTypography(char16_t c)
{
    switch (c) {
    case u'&':
        return u"&amp;";
    case u'"':
        return u"&quot;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    default:
        return plainTypography(c);
    }
}

QStringView htmlReferences(char16_t c)
{
    switch (c) {
    case u'\u00A9':
        return u"&copy;";
    case u'\u00AE':
        return u"&reg;";
    case u'\u2122':
        return u"&trade;";
    case u'\u2026':
        return u"...";
    default:
        return {};
    }
}

QStringView asciiSigns(char16_t c)
{
    switch (c) {
    case u'\u00A9':
        return u"(C)";
    case u'\u00AE':
        return u"(R)";
    case u'\u2122':
        return u"(TM)";
    case u'\u2026':
        return u"...";
    default:
        return {};
    }
}

bool isPlainXmlCharacter(char16_t c)
{
    return c >= 0x20 && c < 0xD800;
}

// What XML 1.0 allows in a document: TAB, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and whole
// surrogate pairs. Office programs refuse a part with anything else, even written as a character
// reference. A vertical tab, which word processors use for a manual line break, becomes a line
// break; the rest is dropped.
QString withXmlCharactersOnly(const QString &value)
{
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return isPlainXmlCharacter(c.unicode()); }))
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

QString prepareAnswerForOfficeX(const QString &value, OutputKind, bool forList)
{
    return replaceEach(withXmlCharactersOnly(value), forList ? plainTypography : xmlEscapedPlainTypography);
}

QString prepareAnswerForHtmlOutput(const QString &value)
{
    return replaceEach(value, htmlReferences);
}

QString prepareAnswerForTextOutput(const QString &value)
{
    return replaceEach(value, asciiSigns);
}

EncodedAnswer encodeAnswer(OutputKind kind, const QString &value)
{
    switch (kind) {
    case okDOCX:
    case okPPTX:
        return {prepareAnswerForOfficeX(value, kind, false), prepareAnswerForOfficeX(value, kind, true)};
    case okTXT:
        return {prepareAnswerForTextOutput(value), value};
    case okHTML:
        return {prepareAnswerForHtmlOutput(value), value};
    }
    return {value, value};
}

QString listText(OutputKind kind, const QString &value)
{
    if (kind == okDOCX || kind == okPPTX)
        return prepareAnswerForOfficeX(value, kind, true);
    return value;
}

QString encodedValue(OutputKind kind, const QString &value)
{
    switch (kind) {
    case okDOCX:
    case okPPTX:
        return prepareAnswerForOfficeX(value, kind, false);
    case okTXT:
        return prepareAnswerForTextOutput(value);
    case okHTML:
        return prepareAnswerForHtmlOutput(value);
    }
    return value;
}

QString applyLineBreaks(OutputKind kind, const QString &encoded)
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
