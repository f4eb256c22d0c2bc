#pragma once

// Whether a text is a well-formed XML 1.0 document, for the office parts a build writes: the
// parser checks the structure; the characters XML 1.0 forbids, which the parser lets through,
// are looked for separately, also as character references.

#include <QRegularExpression>
#include <QString>

#include <pugixml.hpp>

inline bool isXml10Char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Empty when `text` is well-formed; otherwise what is wrong with it.
inline QString xml10Problem(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!isXml10Char(c))
            return QStringLiteral("the character U+%1 at %2").arg(uint(c), 4, 16, QChar(u'0')).arg(i);
    }
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    for (const QRegularExpressionMatch &match : reference.globalMatch(text)) {
        const QString number = match.captured(1);
        bool ok = false;
        const uint c = number.startsWith(u'x') ? number.mid(1).toUInt(&ok, 16) : number.toUInt(&ok, 10);
        if (!ok || !isXml10Char(c))
            return QStringLiteral("the character reference ") + match.captured();
    }
    pugi::xml_document document;
    const QByteArray bytes = text.toUtf8();
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                               pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return QStringLiteral("%1 at byte %2")
            .arg(QString::fromUtf8(parsed.description()))
            .arg(parsed.offset);
    return {};
}
