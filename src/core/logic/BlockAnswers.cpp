/*
 * Finds the answers that template blocks ask for and rewrites references for the copies of a
 * repeated row. Names are trimmed and lowered, then looked up through lineOf, either in a table
 * built by the first constructor or in the index lent to the second. Row fields, named
 * "field.row", are gathered per field on first use and kept for later questions. nameInRows and
 * appendRowReferences climb the RowScope chain from the innermost row outwards and settle for the
 * first row that has an answer of its own.
 */
#include "core/logic/BlockAnswers.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"

#include <algorithm>

namespace {

bool isRowFieldName(QStringView name)
{
    qsizetype digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    // The length is tested before the character in front of the digits is read, so a name of
    // digits alone, such as "12", is refused. "qty.12" passes, "qty12" does not.
    return digits > 0 && digits < name.size() && name.at(name.size() - 1 - digits) == u'.';
}

// What the answers of rows hold, in characters.
qsizetype rowAnswersSizeOf(const NameValueList &answers)
{
    qsizetype size = 0;
    for (const QString &line : answers.lines()) {
        const qsizetype equals = line.indexOf(u'=');
        // The whole line counts, with its name and equals sign; a line without a name is passed
        // over.
        if (equals > 0 && isRowFieldName(QStringView(line).left(equals).trimmed()))
            size += line.size();
    }
    return size;
}

// The line's value, unless it is an answer list's marker.
constexpr QStringView ListMarker = u"$:%LIST%:$";

} // namespace

BlockAnswers::BlockAnswers(const NameValueList &answers, const EditionLocale &locale, QDate today)
    : m_answers(answers)
    , m_locale(locale)
    , m_today(today)
    , m_rowAnswersSize(rowAnswersSizeOf(answers))
{
    m_lineOfName.reserve(m_answers.count());
    // From the last line to the first, so that the first line of a name is the one kept, as in
    // the engine.
    for (int index = m_answers.count() - 1; index >= 0; --index) {
        const QString &line = m_answers.line(index);
        if (!line.contains(u'='))
            continue;
        const QString name = trimControl(NameValueList::nameOf(line));
        if (!name.isEmpty())
            m_lineOfName.insert(lowerEachCodeUnit(name), index);
    }
}

// m_lineOfName stays empty here, so `index` must not be null: lineOf would then turn to the empty
// table and find no name.
BlockAnswers::BlockAnswers(const NameValueList &answers, const EditionLocale &locale, QDate today,
                           const QHash<QString, int> *index, QStringList lines)
    : m_answers(answers)
    , m_index(index)
    , m_lines(std::move(lines))
    , m_locale(locale)
    , m_today(today)
    , m_rowAnswersSize(rowAnswersSizeOf(answers))
{
}

int BlockAnswers::lineOf(const QString &loweredName) const
{
    if (!m_index)
        return m_lineOfName.value(loweredName, -1);
    const int found = m_index->value(loweredName, -1);
    if (found < 0)
        return -1;
    const QString &line = m_lines.at(found);
    // A list's marker line counts as not found, which sends answer() on to the answers themselves.
    return QStringView(line).mid(line.indexOf(u'=') + 1) == ListMarker ? -1 : found;
}

std::optional<QString> BlockAnswers::answer(QStringView name) const
{
    const QString lowered = lowerEachCodeUnit(trimControl(name.toString()));
    const int found = lineOf(lowered);
    if (found >= 0)
        return unescapeAnswer(NameValueList::valueOf(line(found)));
    // An answer hidden by an answer list of its name is still the answer.
    if (m_index) {
        const int answer = m_answers.indexOfName(trimControl(name.toString()));
        if (answer >= 0)
            return unescapeAnswer(NameValueList::valueOf(m_answers.line(answer)));
    }
    return std::nullopt;
}

bool BlockAnswers::hasRowField(const QString &loweredField, qint64 row) const
{
    auto rows = m_rowsOfField.find(loweredField);
    if (rows == m_rowsOfField.end()) {
        QList<qint64> found;
        const qsizetype size = loweredField.size();
        for (const QString &line : m_index ? m_lines : m_answers.lines()) {
            const qsizetype equals = line.indexOf(u'=');
            // Before the equals sign there must be room for the field, a dot and at least one
            // digit. For "qty" that means a position of 5 or more: "qty.3=7" passes, "qty.=7" does
            // not. Trimming may shorten the name, so its length is tested again below.
            if (equals <= size + 1)
                continue;
            const QStringView name = QStringView(line).left(equals).trimmed();
            if (name.size() <= size + 1 || name.at(size) != u'.')
                continue;
            bool same = true;
            for (qsizetype at = 0; at < size && same; ++at)
                same = lowerCodeUnit(name.at(at)) == loweredField.at(at);
            if (!same)
                continue;
            const QStringView digits = name.mid(size + 1);
            bool number =
                std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            // A row number too large for 64 bits clears `number`, and the line is left out.
            const qint64 at = number ? digits.toLongLong(&number) : 0;
            if (number && QStringView(line).mid(equals + 1) != ListMarker)
                found.append(at);
        }
        std::sort(found.begin(), found.end());
        // A field without rows is kept too, as an empty list, so asking again costs no second
        // walk. The list is sorted because the lookup below is a binary search.
        rows = m_rowsOfField.insert(loweredField, found);
    }
    return std::binary_search(rows->cbegin(), rows->cend(), row);
}

// Unlike answer(), this does not fall back to the answers when a list's line hides the name.
bool BlockAnswers::has(QStringView name) const
{
    return lineOf(lowerEachCodeUnit(trimControl(name.toString()))) >= 0;
}

QString rowFieldName(QStringView name, qint64 row)
{
    return name.toString() + u'.' + QString::number(row);
}

QString nameInRows(const BlockAnswers &answers, QStringView name, const RowScope *rows)
{
    // Row numbers are tried one at a time, not joined: in row 2 inside row 5, "qty" tries "qty.2",
    // then "qty.5", then stays "qty".
    for (const RowScope *scope = rows; scope; scope = scope->outer) {
        QString field = rowFieldName(name, scope->row);
        if (answers.has(field))
            return field;
    }
    return name.toString();
}

void appendRowReferences(QString &out, QStringView stretch, const BlockAnswers &answers, const RowScope *rows)
{
    if (!rows) {
        out += stretch;
        return;
    }
    qsizetype copied = 0;
    QString field;
    QString row;
    for (qsizetype open = stretch.indexOf(u'['); open >= 0; open = stretch.indexOf(u'[', open + 1)) {
        qsizetype end = open + 1;
        while (end < stretch.size() && stretch.at(end) != u' ' && stretch.at(end) != u'\t' &&
               stretch.at(end) != u']' && stretch.at(end) != u'[')
            ++end;
        // Left as they stand: a bracket without a name, one whose name runs to the end of the
        // stretch or into another bracket, and a block tag, which begins with "#".
        if (end == open + 1 || end == stretch.size() || stretch.at(end) == u'[' ||
            stretch.at(open + 1) == u'#')
            continue;
        field.resize(0);
        for (qsizetype at = open + 1; at < end; ++at)
            field += lowerCodeUnit(stretch.at(at));
        for (const RowScope *scope = rows; scope; scope = scope->outer) {
            if (answers.hasRowField(field, scope->row)) {
                // Only the name is completed here; what follows it is copied with the next piece.
                // In row 3, "[qty x]" becomes "[qty.3 x]".
                out += stretch.mid(copied, end - copied);
                out += u'.';
                out += row.setNum(scope->row);
                copied = end;
                break;
            }
        }
    }
    out += stretch.mid(copied);
}
