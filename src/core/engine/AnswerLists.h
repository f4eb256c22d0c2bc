#pragma once

#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Answer lists: files of alternatives in the lists folder, one entry per line. A reference to
// a list is replaced by an entry picked at random; "same" and "groupX" share one pick.

// The working-list value that stands for "this name is an answer list".
inline constexpr QStringView AnswerListMarker = u"$:%LIST%:$";

// List name to entries. Sorted by name, so that a seeded build repeats exactly.
using AnswerListTable = QMap<QString, QStringList>;

// The file name lowered, without ".txt", trimmed: "Opening Lines.txt" gives "opening lines".
QString answerListName(const QString &fileName);

// Fills `lists` from the "*.txt" files directly in `folder`; no folder, no lists. Throws
// PelkoError "Duplicates not allowed" when two files give one name, or the reading error of a
// file that cannot be read.
void loadAnswerLists(const QString &folder, AnswerListTable &lists);
// The same, read once and then only read: builds on several threads may share it.
std::shared_ptr<const AnswerListTable> readAnswerLists(const QString &folder);

// The group key one modifier item sets: "same" for "same" (any letter case), the trimmed item
// as written when it begins with "group" (any letter case); nothing for any other item.
std::optional<QString> answerListKeyOf(const QString &item);

// The group key of a reference: the last item that is "same" (any letter case) or begins with
// "group" (as written); empty when there is none.
QString answerListGroupKey(const QStringList &modifiers);

// The picks shared by references with a group key, for one substitution call. Kept per list, so
// references to two lists never receive each other's entry.
class AnswerListPicks
{
public:
    explicit AnswerListPicks(QRandomGenerator &random);

    // A random entry, or the one already picked for the same list and key. A list without
    // entries gives the empty text.
    QString pick(const QString &listName, const QStringList &entries, const QString &groupKey);

private:
    QRandomGenerator &m_random;
    QHash<QString, QHash<QString, QString>> m_groupPicks; // list name, group key, entry
};
