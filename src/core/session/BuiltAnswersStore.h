#pragma once

#include "core/base/NameValueList.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The answers one document was built from, as the store lists them.
struct BuiltAnswers {
    QString filePath;     // where the store keeps them, for BuiltAnswersStore::answersOf
    QString documentPath; // the document built from them
    QDateTime built;      // when, in UTC
};

// The answers of the last builds, kept in a folder handed in (the window passes one in its
// application data folder), so that a document built from answers never saved can be built
// again: a build counts as saving its answers, and the user may close without a question.
//
// Each build's answers are a file of their own, written whole before it replaces anything and
// readable by the owner alone; the oldest go once there are more than MaxCount.
class BuiltAnswersStore
{
public:
    static constexpr int MaxCount = 50;

    explicit BuiltAnswersStore(QString folder);

    const QString &folder() const { return m_folder; }

    // Keeps `answers` (lines as a project file holds them) with the document's path and the time
    // it was built, then lets the oldest beyond MaxCount go. Makes the folder when it is missing.
    // Throws PelkoError when the answers cannot be written; nothing else changes then.
    void keep(const NameValueList &answers, const QString &documentPath, const QDateTime &built) const;
    // Newest first. Reads only the head of each file; a file that is not the store's is left out.
    QList<BuiltAnswers> list() const;
    // The answers kept in `entry`'s file. Throws PelkoError when they cannot be read.
    NameValueList answersOf(const BuiltAnswers &entry) const;

private:
    QString m_folder;
};
