#include "core/engine/AnswerEncoding.h"

#include <initializer_list>
#include <utility>

namespace {

using ReplacementSteps = std::initializer_list<std::pair<QStringView, QStringView>>;

QString ApplySteps(QString value, ReplacementSteps steps)
{
    for (const auto &[search, replacement] : steps)
        value.replace(search.toString(), replacement.toString());
    return value;
}

} // namespace

QString PrepareAnswerForOfficeX(const QString &value, TOutputKind, bool forList)
{
    QString result = value;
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

QString ApplyLineBreaks(TOutputKind kind, const QString &encoded)
{
    if (kind != okDOCX && kind != okPPTX)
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
        } else {
            result += c;
        }
    }
    return result;
}
