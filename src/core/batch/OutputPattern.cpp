/*
 * Turns an output pattern into one path per row. The constructor cuts the pattern once into
 * literal, column and row-number pieces and takes the folder from the text before the first field.
 * pathFor then joins the pieces for a row, passing column fields through fileNameSafe, and checks
 * the result against that folder last, since only the whole path shows where a ".." leads.
 */
#include "core/batch/OutputPattern.h"

#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"

#include <QDir>

namespace {

// Both are negative so that neither can be taken for a column index, which counts from 0.
constexpr int RowNumber = -2;
constexpr int Literal = -1;

bool unsafeInFileName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

// Whether `path` names something below `folder` (both cleaned; "." the current folder).
bool inside(const QString &folder, const QString &path)
{
    QStringView rest(path);
    if (folder == u".") {
        // Not QDir::isAbsolutePath: it takes ":name" for one of Qt's resources.
        if (path.startsWith(u'/'))
            return false;
    } else if (folder == u"/") {
        if (!path.startsWith(u'/'))
            return false;
        rest = rest.sliced(1);
    } else {
        // The character after the folder must be a slash: for the folder "out", "out/1.txt"
        // passes, while "output/1.txt" only shares the prefix and does not.
        if (!path.startsWith(folder) || path.size() <= folder.size() || path.at(folder.size()) != u'/')
            return false;
        rest = rest.sliced(folder.size() + 1);
    }
    // A cleaned path keeps ".." only at its start.
    return !rest.isEmpty() && rest != u"." && rest != u".." && !rest.startsWith(u"../");
}

} // namespace

QString fileNameSafe(const QString &field)
{
    QString safe = field.trimmed();
    for (QChar &c : safe) {
        if (unsafeInFileName(c))
            c = u'_';
    }
    // Trimming comes first, so a field of blanks alone ends here too.
    if (safe.isEmpty())
        return QStringLiteral("_");
    // Dots pass the loop above, but a field ".." between two slashes would step up a folder; it
    // becomes "__".
    if (std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; }))
        safe.fill(u'_');
    return safe;
}

OutputPattern::OutputPattern(const QString &pattern, const QStringList &columns)
{
    qsizetype at = 0;
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', at);
        if (open < 0) {
            m_pieces.append({pattern.mid(at), Literal});
            break;
        }
        if (open > at)
            m_pieces.append({pattern.mid(at, open - at), Literal});
        const qsizetype close = pattern.indexOf(u'}', open + 1);
        if (close < 0)
            throw PelkoError(
                QStringLiteral("The output pattern \"%1\" has a \"{\" without its \"}\".").arg(pattern));
        const QString name = trimControl(pattern.mid(open + 1, close - open - 1));
        // Literal means "not found yet" here: a match on row skips the search, and among columns
        // of equal name the first wins.
        int column = name.compare(u"row", Qt::CaseInsensitive) == 0 ? RowNumber : Literal;
        for (int index = 0; column == Literal && index < columns.size(); ++index) {
            if (trimControl(columns.at(index)).compare(name, Qt::CaseInsensitive) == 0) {
                column = index;
                break;
            }
        }
        if (column == Literal)
            throw PelkoError(QStringLiteral("The output pattern names \"{%1}\", which is not a column of the "
                                            "table (its columns: %2), nor {row}.")
                                 .arg(name, columns.join(QStringLiteral(", "))));
        m_pieces.append({QString(), column});
        at = close + 1;
    }
    // Only a leading literal fixes the folder: "out/a{row}.txt" has the lead "out/a", cut at its
    // last slash to "out". A slash at 0 is kept as "/", since left(0) would be empty.
    const QString lead =
        !m_pieces.isEmpty() && m_pieces.first().column == Literal ? m_pieces.first().literal : QString();
    const qsizetype slash = lead.lastIndexOf(u'/');
    m_folder = slash < 0 ? QStringLiteral(".")
                         : QDir::cleanPath(slash == 0 ? QStringLiteral("/") : lead.left(slash));
}

QString OutputPattern::pathFor(int row, const QStringList &fields) const
{
    QString path;
    // A row with fewer fields than the header gives an empty string from value(), which is then
    // written as "_".
    for (const Piece &piece : m_pieces) {
        if (piece.column == Literal)
            path += piece.literal;
        else if (piece.column == RowNumber)
            path += QString::number(row);
        else
            path += fileNameSafe(fields.value(piece.column));
    }
    // Cleaning serves the check alone; the path is returned as joined. "{a}/../../x.txt" cleans to
    // "../x.txt" and is refused whatever the field holds.
    if (!inside(m_folder, QDir::cleanPath(path)))
        throw PelkoError(
            QStringLiteral("Row %1 would write \"%2\", which is not inside the folder \"%3\" that the "
                           "output pattern names: a pattern's \"..\" may not lead out of it.")
                .arg(row)
                .arg(path, m_folder));
    return path;
}
