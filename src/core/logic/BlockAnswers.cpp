#include "core/logic/BlockAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"

namespace {

bool IsRowFieldName(QStringView name)
{
    qsizetype digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    return digits > 0 && digits < name.size() && name.at(name.size() - 1 - digits) == u'.';
}

} // namespace

BlockAnswers::BlockAnswers(const NameValueList &answers, const EditionLocale &locale, QDate today)
    : m_answers(answers)
    , m_locale(locale)
    , m_today(today)
{
    m_lineOfName.reserve(m_answers.count());
    // From the last line to the first, so that the first line of a name is the one kept, as in
    // the engine.
    for (int index = m_answers.count() - 1; index >= 0; --index) {
        const QString &line = m_answers.line(index);
        if (!line.contains(u'='))
            continue;
        const QString name = TrimControl(NameValueList::nameOf(line));
        if (name.isEmpty())
            continue;
        if (IsRowFieldName(name))
            m_rowAnswersSize += line.size();
        m_lineOfName.insert(LowerEachCodeUnit(name), index);
    }
}

std::optional<QString> BlockAnswers::answer(QStringView name) const
{
    const auto found = m_lineOfName.constFind(LowerEachCodeUnit(TrimControl(name.toString())));
    if (found == m_lineOfName.cend())
        return std::nullopt;
    return UnescapeAnswer(NameValueList::valueOf(m_answers.line(*found)));
}

bool BlockAnswers::has(QStringView name) const
{
    return m_lineOfName.contains(LowerEachCodeUnit(TrimControl(name.toString())));
}

QString RowFieldName(QStringView name, qint64 row)
{
    return name.toString() + u'.' + QString::number(row);
}

QString NameInRows(const BlockAnswers &answers, QStringView name, const RowScope *rows)
{
    for (const RowScope *scope = rows; scope; scope = scope->outer) {
        QString field = RowFieldName(name, scope->row);
        if (answers.has(field))
            return field;
    }
    return name.toString();
}

void AppendRowReferences(QString &out, QStringView stretch, const BlockAnswers &answers, const RowScope *rows)
{
    if (!rows) {
        out += stretch;
        return;
    }
    qsizetype copied = 0;
    QString key;
    for (qsizetype open = stretch.indexOf(u'['); open >= 0; open = stretch.indexOf(u'[', open + 1)) {
        qsizetype end = open + 1;
        while (end < stretch.size() && stretch.at(end) != u' ' && stretch.at(end) != u'\t' &&
               stretch.at(end) != u']' && stretch.at(end) != u'[')
            ++end;
        if (end == open + 1 || end == stretch.size() || stretch.at(end) == u'[' ||
            stretch.at(open + 1) == u'#')
            continue;
        const QString lowered = LowerEachCodeUnit(stretch.mid(open + 1, end - open - 1));
        for (const RowScope *scope = rows; scope; scope = scope->outer) {
            key = lowered;
            key += u'.';
            key += QString::number(scope->row);
            if (answers.hasLowered(key)) {
                out += stretch.mid(copied, end - copied);
                out += u'.';
                out += QString::number(scope->row);
                copied = end;
                break;
            }
        }
    }
    out += stretch.mid(copied);
}
