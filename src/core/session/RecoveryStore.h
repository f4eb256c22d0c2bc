#pragma once

#include "core/base/NameValueList.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class QLockFile;

// The answers a window left behind when it ended without saving them.
struct RecoveredAnswers {
    QString FilePath;      // the recovery file, for RecoveryStore::discard
    NameValueList Answers; // lines as the project file holds them
    QString ProjectPath;   // the project the answers belong to; empty for one never saved
    QDateTime Written;     // when they were written, in UTC
};

// Answers kept safe from a crash, a kill or a power cut: one recovery file per running window
// in a folder handed in (the window passes its application data folder). A window's file is
// locked while the window lives, so no other start ever offers it; once its owner is gone the
// lock is stale and the next start finds the file.
//
// The window saves after changes of the answers and removes the file once they are safe (saved,
// or given up on purpose). Ending the store leaves the file where it is, as a crash would: what
// was not removed on purpose is offered again.
class RecoveryStore
{
public:
    explicit RecoveryStore(QString folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // Writes the answers, the project's path (empty for none) and the time to this window's
    // file; the earlier version is replaced only once the new one is complete. The first save
    // makes the folder and the file, named afresh, and locks it. Throws PelkoError.
    void save(const NameValueList &answers, const QString &projectPath, const QDateTime &written);
    // Removes this window's file; nothing when there is none.
    void remove();
    // This window's file; empty before the first save and after remove().
    QString filePath() const { return m_path; }

    // The recovery files of windows that no longer run, newest first. Each one found stays
    // locked by this store until it is discarded or the store ends, so that two starts never
    // offer the same answers. A file that cannot be read is skipped and left as it is.
    QList<RecoveredAnswers> findLeftBehind();
    // Removes a file findLeftBehind gave, once its answers were restored or declined.
    void discard(const RecoveredAnswers &recovered);

private:
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::map<QString, std::unique_ptr<QLockFile>> m_found;
};
