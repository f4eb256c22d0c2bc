/*
 * Turns an answer of several lines into a numbered or bulleted list, as plain text or HTML, and
 * puts it in place of a reference. Both forms take the line end from the untouched answer first,
 * then strip its outer line breaks and build the items. The two functions that edit a document
 * hand the finished list to replaceEveryOccurrence, which rebuilds the text in one walk.
 */
#include "core/engine/TextListRendering.h"

namespace {

QString lineEndOf(const QString &listText)
{
    return listText.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

QString withoutOuterLineBreaks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLineBreak(text.at(start)))
        ++start;
    while (end > start && isLineBreak(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The lines of the list, empty ones included; an empty text has none.
QStringList listItems(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString withoutCR = text;
    // With the CRs gone one split serves both line ends: "a\r\nb" and "a\nb" both give two items.
    withoutCR.remove(u'\r');
    return withoutCR.split(u'\n');
}

QString numberedTextList(const QString &text, const QString &lineEnd)
{
    const QStringList items = listItems(text);
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i)
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + items.at(i));
    return lines.join(lineEnd);
}

QString bulletedTextList(const QString &text, const QString &lineEnd)
{
    const QString separator = lineEnd + lineEnd + QStringLiteral("- ");
    QString result = QStringLiteral("- ");
    for (qsizetype i = 0; i < text.size();) {
        // A whole run of breaks is skipped after one separator, so "a\n\n\nb" gives "- a\n\n- b";
        // an empty text still gives a lone "- ".
        if (lineEnd.contains(text.at(i))) {
            result += separator;
            while (i < text.size() && lineEnd.contains(text.at(i)))
                ++i;
        } else {
            result += text.at(i++);
        }
    }
    return result;
}

} // namespace

QString textList(const QString &listText, bool numbered)
{
    // Read before the outer breaks go: in "a\r\n" the only CR LF pair stands at the end and would
    // be lost.
    const QString lineEnd = lineEndOf(listText);
    const QString text = withoutOuterLineBreaks(listText);
    return numbered ? numberedTextList(text, lineEnd) : bulletedTextList(text, lineEnd);
}

QString htmlList(const QString &listText, bool numbered)
{
    const QString lineEnd = lineEndOf(listText);
    QStringList items = listItems(withoutOuterLineBreaks(listText));
    for (QString &item : items)
        item = QStringLiteral("<li>") + item + QStringLiteral("</li>");
    const QString tag = numbered ? QStringLiteral("ol") : QStringLiteral("ul");
    return u'<' + tag + u'>' + lineEnd + items.join(lineEnd) + QStringLiteral("</") + tag + u'>';
}

void addAnswerAsListTxt(const QString &reference, const QString &listText, bool numbered, QString &text)
{
    replaceEveryOccurrence(text, reference, textList(listText, numbered));
}

void addAnswerAsListHtml(const QString &reference, const QString &listText, bool numbered, QString &text)
{
    replaceEveryOccurrence(text, reference, htmlList(listText, numbered));
}

QList<qsizetype> replaceEveryOccurrence(QString &text, const QString &search, const QString &replacement)
{
    QList<qsizetype> starts;
    if (search.isEmpty())
        return starts;
    QString result;
    qsizetype copied = 0;
    for (qsizetype found = text.indexOf(search); found >= 0; found = text.indexOf(search, copied)) {
        result += QStringView(text).mid(copied, found - copied);
        // Counted in the new text: "a[x]b[x]" with "12" for "[x]" gives "a12b12" and the starts 1
        // and 4.
        starts.append(result.size());
        result += replacement;
        // The search goes on behind the occurrence in the old text, so a replacement that contains
        // `search` is not replaced again.
        copied = found + search.size();
    }
    if (starts.isEmpty())
        return starts;
    result += QStringView(text).mid(copied);
    text = result;
    return starts;
}
