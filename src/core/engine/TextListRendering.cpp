/*
 * Turns a multi-line answer into a numbered or bulleted list, as plain text or HTML, and puts it
 * in place of a reference. TextList and HtmlList take the line end from the raw answer before its
 * outer line breaks are cut off, since that cut can remove the only CR LF pair. The two Add
 * functions render the list once and pass it to ReplaceEveryOccurrence, which builds the new text
 * in a single walk.
 */
#include "core/engine/TextListRendering.h"

namespace {

QString LineEndOf(const QString &listText)
{
    return listText.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

QString WithoutOuterLineBreaks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsLineBreak(text.at(start)))
        ++start;
    while (end > start && IsLineBreak(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The lines of the list, empty ones included; an empty text has none.
QStringList ListItems(const QString &text)
{
    // Splitting an empty text would still give one empty item, and a numbered list would then show
    // "1. " for an empty answer.
    if (text.isEmpty())
        return {};
    QString withoutCR = text;
    withoutCR.remove(u'\r');
    return withoutCR.split(u'\n');
}

QString NumberedTextList(const QString &text, const QString &lineEnd)
{
    const QStringList items = ListItems(text);
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i)
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + items.at(i));
    return lines.join(lineEnd);
}

QString BulletedTextList(const QString &text, const QString &lineEnd)
{
    const QString separator = lineEnd + lineEnd + QStringLiteral("- ");
    QString result = QStringLiteral("- ");
    // A whole run of breaks is skipped after one separator: with CR LF, "a\r\n\r\nb" becomes "-
    // a\r\n\r\n- b". Unlike the numbered form, an empty text still gives "- ".
    for (qsizetype i = 0; i < text.size();) {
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

QString TextList(const QString &listText, bool numbered)
{
    const QString lineEnd = LineEndOf(listText);
    const QString text = WithoutOuterLineBreaks(listText);
    return numbered ? NumberedTextList(text, lineEnd) : BulletedTextList(text, lineEnd);
}

QString HtmlList(const QString &listText, bool numbered)
{
    const QString lineEnd = LineEndOf(listText);
    QStringList items = ListItems(WithoutOuterLineBreaks(listText));
    for (QString &item : items)
        item = QStringLiteral("<li>") + item + QStringLiteral("</li>");
    const QString tag = numbered ? QStringLiteral("ol") : QStringLiteral("ul");
    return u'<' + tag + u'>' + lineEnd + items.join(lineEnd) + QStringLiteral("</") + tag + u'>';
}

void AddAnswerAsList_TXT(const QString &reference, const QString &listText, bool numbered, QString &text)
{
    ReplaceEveryOccurrence(text, reference, TextList(listText, numbered));
}

void AddAnswerAsList_HTML(const QString &reference, const QString &listText, bool numbered, QString &text)
{
    ReplaceEveryOccurrence(text, reference, HtmlList(listText, numbered));
}

QList<qsizetype> ReplaceEveryOccurrence(QString &text, const QString &search, const QString &replacement)
{
    QList<qsizetype> starts;
    // An empty search matches without moving `copied` forward, so the loop below would never end.
    if (search.isEmpty())
        return starts;
    QString result;
    qsizetype copied = 0;
    // The search goes on in the old text behind the match, so a replacement that itself holds
    // `search` is not replaced again.
    for (qsizetype found = text.indexOf(search); found >= 0; found = text.indexOf(search, copied)) {
        result += QStringView(text).mid(copied, found - copied);
        // Counted in the new text: replacing "[a]" by "12345" in "x[a]y[a]" gives 1 and 7, not 1
        // and 5.
        starts.append(result.size());
        result += replacement;
        copied = found + search.size();
    }
    if (starts.isEmpty())
        return starts;
    result += QStringView(text).mid(copied);
    text = result;
    return starts;
}
