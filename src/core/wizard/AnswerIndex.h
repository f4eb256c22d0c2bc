#pragma once

#include "core/base/NameValueList.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Answers found by name in constant time, as NameValueList finds them (letter case ignored, the
// first line of a name wins), for code that looks up and sets an answer for every cell of a
// group's rows. Values stay escaped, as the list holds them.
class AnswerIndex
{
public:
    explicit AnswerIndex(const NameValueList &answers);

    // The line with the name; -1 for none.
    int indexOf(const QString &name) const;
    // The value of the first line named `name`; empty when there is none.
    QString value(const QString &name) const;
    // Whether the answer has a character other than blanks and controls, read in place.
    bool hasNonBlank(const QString &name) const;
    // Replaces the first line named `name` (written as `name` is spelt now), or appends one.
    void setValue(const QString &name, const QString &value);

    const QStringList &lines() const { return m_lines; }
    NameValueList list() const { return NameValueList(m_lines); }

private:
    QStringList m_lines;
    QHash<QString, int> m_lineOfName; // case-folded name -> first line
};
