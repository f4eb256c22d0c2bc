/*
 * Splits a text into numbered lines and finds the stretches of HTML taken up by scripts and
 * styles. Line offsets and those stretches both count from the start of the whole text, so a place
 * in a line needs the line's offset added before contains is asked.
 */
#include "core/checker/TextTemplateLines.h"

#include <QRegularExpression>

#include <algorithm>

QList<TextTemplateLine> textTemplateLines(const QString &text)
{
    // The pair comes first, or CR LF would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<TextTemplateLine> lines;
    qsizetype start = 0;
    for (int number = 1;; ++number) {
        const QRegularExpressionMatch end = lineBreak.match(text, start);
        const qsizetype stop = end.hasMatch() ? end.capturedStart() : text.size();
        lines.append({QStringView(text).mid(start, stop - start), number, start});
        // Text ending in a break yields a last empty line, and empty text yields one line.
        if (!end.hasMatch())
            return lines;
        start = end.capturedEnd();
    }
}

ScriptRanges::ScriptRanges(const QString &html)
{
    // An element never closed reaches the end of the text, bar a final line break.
    static const QRegularExpression element(QStringLiteral(R"(<(script|style)\b[^>]*>.*?(</\1\s*>|$))"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatchIterator matches = element.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        m_ranges.append({match.capturedStart(), match.capturedEnd()});
    }
}

bool ScriptRanges::contains(qsizetype position) const
{
    return std::any_of(m_ranges.cbegin(), m_ranges.cend(), [position](const auto &range) {
        return position >= range.first && position < range.second;
    });
}
