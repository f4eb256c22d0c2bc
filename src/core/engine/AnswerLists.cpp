/*
 * Loads a folder of text files into a table of entries by list name, and draws entries from such
 * lists. Modifier items are reduced to one group key, which decides whether AnswerListPicks draws
 * freely or gives back an earlier pick.
 */
#include "core/engine/AnswerLists.h"

#include "core/base/NameValueList.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"

#include <QDir>

QString answerListName(const QString &fileName)
{
    // Lowered before the suffix test, so "Names.TXT" loses its ending too and gives "names".
    QString name = fileName.toLower();
    if (name.endsWith(u".txt"))
        name.chop(4);
    return trimControl(name);
}

void loadAnswerLists(const QString &folder, AnswerListTable &lists)
{
    // Cleared before the folder is looked for, so a missing folder leaves no entries from an
    // earlier load.
    lists.clear();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Filtered here rather than by a name filter, which Qt matches through a regular expression
    // compiled for every build.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.endsWith(u".txt", Qt::CaseInsensitive))
            continue;
        const QString name = answerListName(file);
        // Tested first because QMap::insert would silently replace the entries already there.
        if (lists.contains(name))
            throw PelkoError(QStringLiteral("Duplicates not allowed"));
        lists.insert(name, NameValueList::splitLines(getFileToString(dir.filePath(file))));
    }
}

std::shared_ptr<const AnswerListTable> readAnswerLists(const QString &folder)
{
    auto lists = std::make_shared<AnswerListTable>();
    loadAnswerLists(folder, *lists);
    return lists;
}

std::optional<QString> answerListKeyOf(const QString &item)
{
    const QString trimmed = trimControl(item);
    if (trimmed.startsWith(u"group", Qt::CaseInsensitive))
        return trimmed;
    if (trimmed.compare(u"same", Qt::CaseInsensitive) == 0)
        return QStringLiteral("same");
    return std::nullopt;
}

QString answerListGroupKey(const QStringList &modifiers)
{
    QString key;
    for (const QString &item : modifiers) {
        // No break here: a later key replaces an earlier one, so "groupA", "same" gives "same".
        if (std::optional<QString> itemKey = answerListKeyOf(item))
            key = std::move(*itemKey);
    }
    return key;
}

AnswerListPicks::AnswerListPicks(QRandomGenerator &random)
    : m_random(random)
{
}

QString AnswerListPicks::pick(const QString &listName, const QStringList &entries, const QString &groupKey)
{
    // Drawn even when an earlier pick is then returned: the generator advances either way, and
    // moving this below the lookup would change the later picks of a seeded build.
    const QString drawn = entries.isEmpty() ? QString() : entries.at(m_random.bounded(int(entries.size())));
    if (groupKey.isEmpty())
        return drawn;
    QHash<QString, QString> &picks = m_groupPicks[listName];
    const auto known = picks.constFind(groupKey);
    if (known != picks.constEnd())
        return *known;
    picks.insert(groupKey, drawn);
    return drawn;
}
