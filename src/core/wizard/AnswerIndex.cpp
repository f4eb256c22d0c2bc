/*
 * Keeps a copy of the answer lines beside a hash from case-folded name to line position, so that a
 * look-up needs no scan. Lines are replaced in place or appended, which keeps the stored positions
 * right; anything that removed or moved a line would have to rebuild the hash.
 */
#include "core/wizard/AnswerIndex.h"

AnswerIndex::AnswerIndex(const NameValueList &answers)
    : m_lines(answers.lines())
{
    m_lineOfName.reserve(m_lines.size());
    // From the last line up: insert() replaces, so the first line of a name is the one kept.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const QString &line = m_lines.at(i);
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" stays in the list but has no name to be found by.
        if (equals >= 0)
            m_lineOfName.insert(QStringView(line).left(equals).toString().toCaseFolded(), int(i));
    }
}

int AnswerIndex::indexOf(const QString &name) const
{
    return m_lineOfName.value(name.toCaseFolded(), -1);
}

QString AnswerIndex::value(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? QString() : NameValueList::valueOf(m_lines.at(index));
}

bool AnswerIndex::hasNonBlank(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    const QString &line = m_lines.at(index);
    for (qsizetype i = line.indexOf(u'=') + 1; i < line.size(); ++i) {
        if (line.at(i).unicode() > 32)
            return true;
    }
    return false;
}

void AnswerIndex::setValue(const QString &name, const QString &value)
{
    const int index = indexOf(name);
    if (index >= 0) {
        m_lines[index] = name + u'=' + value;
        return;
    }
    // The size before the append is the position the new line gets.
    m_lineOfName.insert(name.toCaseFolded(), int(m_lines.size()));
    m_lines.append(name + u'=' + value);
}
