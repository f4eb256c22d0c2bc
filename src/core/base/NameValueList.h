#pragma once

#include <QString>
#include <QStringList>

// An ordered list of text lines read as name=value pairs: the answers list, the configuration
// and the engine's working list all share it.
//
// The name is the text before the first "=", the value everything after it; neither is trimmed.
// Names compare without regard to letter case and the first matching line wins. Lines without
// "=" are kept but never found by a lookup.
class NameValueList
{
public:
    NameValueList() = default;
    explicit NameValueList(QStringList lines);

    // Splits at CR LF, LF or CR; a final line break starts no further line. A NUL is a character
    // like any other (what is written drops it, see encodeText).
    static NameValueList fromText(const QString &text);
    static QStringList splitLines(const QString &text);

    int count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QStringList &lines() const { return m_lines; }
    const QString &line(int index) const { return m_lines.at(index); }

    // Name and value of one line; a line without "=" has an empty name and value.
    static QString nameOf(const QString &line);
    static QString valueOf(const QString &line);

    // Index of the first line whose name equals `name` (letter case ignored), or -1.
    int indexOfName(const QString &name) const;
    // The value of the first line named `name`; empty when there is none.
    QString value(const QString &name) const;
    // Replaces the first line named `name` in place (written as `name` is spelt now),
    // or appends a new line.
    void setValue(const QString &name, const QString &value);

    void append(const QString &line) { m_lines.append(line); }
    void clear() { m_lines.clear(); }

    // The lines, each followed by LF.
    QString text() const;

    bool operator==(const NameValueList &other) const = default;

private:
    QStringList m_lines;
};
