/*
 * Holds text as a list of lines and finds name=value pairs by scanning them from the top at each
 * call. Lines without "=" keep their place and pass from fromText through setValue to text()
 * unchanged. Line breaks do not: text() ends every line with "\n".
 */
#include "core/base/NameValueList.h"

NameValueList::NameValueList(QStringList lines)
    : m_lines(std::move(lines))
{
}

QStringList NameValueList::splitLines(const QString &text)
{
    QStringList lines;
    lines.reserve(text.count(u'\n') + 1);
    const qsizetype end = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const QChar c = text.at(i);
        // CR LF, a lone CR and a lone LF each end one line: "a\r\n\nb" gives "a", "" and "b".
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < end && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // A break at the very end starts no further line, so "a\n" gives just "a".
    if (start < end)
        lines.append(text.mid(start, end - start));
    return lines;
}

NameValueList NameValueList::fromText(const QString &text)
{
    return NameValueList(splitLines(text));
}

QString NameValueList::nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

QString NameValueList::valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int NameValueList::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Of several lines with the name, the first counts, for reading and replacing alike.
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NameValueList::value(const QString &name) const
{
    // A missing name and an empty value both give an empty string; indexOfName tells them apart.
    const int index = indexOfName(name);
    return index < 0 ? QString() : valueOf(m_lines.at(index));
}

void NameValueList::setValue(const QString &name, const QString &value)
{
    const QString line = name + u'=' + value;
    const int index = indexOfName(name);
    if (index < 0)
        m_lines.append(line);
    else
        m_lines[index] = line;
}

QString NameValueList::text() const
{
    QString result;
    for (const QString &line : m_lines) {
        result += line;
        result += u'\n';
    }
    return result;
}
