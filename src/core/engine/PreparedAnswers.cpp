#include "core/engine/PreparedAnswers.h"

#include "core/base/TextUtil.h"
#include "core/engine/VariableKinds.h"

#include <QHash>

namespace {

// A variable that draws from an answer list, or would if there were one of its name (the number
// and date stages turn any value into a number or a date first). Looked at where it lies: a
// table of rows has tens of thousands of answers.
bool holdsListMarker(QStringView name, QStringView value)
{
    // The marker holds no line break, so only an answer written exactly as the marker unescapes
    // to it: no need to unescape every answer.
    return !isNumberVariable(name) && !isDateVariable(name) && value == AnswerListMarker;
}

// trimControl, then lowerEachCodeUnit, in one copy.
QString loweredTrimmedName(QStringView name)
{
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && name.at(start).unicode() <= 32)
        ++start;
    while (end > start && name.at(end - 1).unicode() <= 32)
        --end;
    QString lowered(end - start, Qt::Uninitialized);
    QChar *out = lowered.data();
    for (qsizetype at = start; at < end; ++at)
        *out++ = lowerCodeUnit(name.at(at));
    return lowered;
}

// The answers with every list in place: a list replaces the first answer of its name (letter
// case ignored) where it stands, or comes after the answers. Looked up through a table rather
// than line by line, so that many lists and many answers do not multiply.
QStringList workingLinesOf(const NameValueList &answers, const AnswerListTable &lists)
{
    QStringList lines = answers.lines();
    if (lists.isEmpty())
        return lines;
    QHash<QString, qsizetype> firstWithName;
    // Last to first, so that the first line of a name is the one kept.
    for (qsizetype index = lines.size() - 1; index >= 0; --index) {
        const QString &line = lines.at(index);
        if (line.contains(u'='))
            firstWithName.insert(NameValueList::nameOf(line).toCaseFolded(), index);
    }
    for (auto list = lists.cbegin(); list != lists.cend(); ++list) {
        const QString line = list.key() + u'=' + AnswerListMarker.toString();
        const auto found = firstWithName.constFind(list.key().toCaseFolded());
        if (found != firstWithName.cend()) {
            lines[*found] = line;
        } else {
            firstWithName.insert(list.key().toCaseFolded(), lines.size());
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

PreparedAnswers::PreparedAnswers(NameValueList answers, std::shared_ptr<const AnswerListTable> lists)
    : m_answers(std::move(answers))
    , m_lists(lists ? std::move(lists) : std::make_shared<const AnswerListTable>())
    , m_workingLines(workingLinesOf(m_answers, *m_lists))
{
    m_loweredNames.reserve(m_workingLines.size());
    m_drawsFromList.reserve(m_workingLines.size());
    for (const QString &line : m_workingLines) {
        const qsizetype equals = line.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView() : QStringView(line).left(equals);
        const QStringView value = equals < 0 ? QStringView() : QStringView(line).mid(equals + 1);
        m_drawsFromList.append(holdsListMarker(name, value));
        // A recorded answer that is the marker without a list of its name is never filled in.
        const bool leftAlone = m_drawsFromList.last() && !m_lists->contains(name.toString());
        m_loweredNames.append(leftAlone ? QString() : loweredTrimmedName(name));
        m_longestName = std::max(m_longestName, m_loweredNames.last().size());
    }
    m_referenceNames = VariableNameIndex::make(m_loweredNames);
    m_finishedValues = std::make_shared<FinishedValues>();
}
