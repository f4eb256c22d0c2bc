#pragma once

#include "core/base/NameValueList.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// Where the user was when the answers were kept: written beside them in the recovery file.
struct RecoveryPlace {
    QString projectPath;    // the project the answers belong to; empty for one never saved
    QString variable;       // the question the user was on; empty when none was
    int queuePosition = -1; // its place in the series (QuestionQueue.h); -1 when none was
    QDateTime written;      // when, in UTC
};

// A recovery file of a window that ended without saving its answers, as the offer tells of it.
// The answers themselves are read apart (RecoveryStore::readAnswers): they may run to megabytes.
struct RecoveredAnswers {
    QString filePath; // the recovery file, for RecoveryStore::discard and keep
    QString edition;  // the edition's name when the answers were written
    RecoveryPlace place;
};

// What a recovery file holds, read whole (RecoveryStore::readAnswers, decodeRecoveryFile).
struct RecoveryFileContent {
    QString edition;
    RecoveryPlace place;
    NameValueList answers; // lines as the project file holds them
};

// Answers kept safe from a crash, a kill or a power cut: one recovery file per running window, in
// a folder of the edition's own that only the user may enter (folderFor). A window's file is
// locked while the window lives, so no other start ever offers it; once its owner is gone the
// lock is stale and the next start finds the file. A file is made private (rw for the user alone)
// from its first byte, written beside itself and renamed over the earlier version once complete,
// so a failed or killed write never costs the version before.
//
// The window saves after changes of the answers and removes the file once they are safe (saved,
// or given up on purpose). Ending the store leaves the file where it is, as a crash would: what
// was not removed on purpose is offered again.
//
// save() may run on a worker thread, one save at a time, while the window's thread calls
// remove(): a save that a removal overtook leaves nothing behind.
class RecoveryStore
{
public:
    // A recovery file holds at most so much: a larger one is neither written nor read.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;
    // At most so many entries of the folder are looked at for each file offered: the newest.
    static constexpr int MaxFilesScanned = 100;

    // `folder` is the edition's (folderFor); `edition` its name, written into each file.
    explicit RecoveryStore(QString folder, QString edition = QString());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // The folder for the edition whose data folder is `appDocDir`, below the user's data folder:
    // each edition keeps its answers apart, since its questions are its own.
    static QString folderFor(const QString &userDataFolder, const QString &appDocDir);

    void setEdition(const QString &edition);

    // Writes the answers and where the user was to this window's file; the earlier version is
    // replaced only once the new one is complete. The first save makes the folder (rwx for the
    // user alone) and the file, named afresh, and locks it. Throws PelkoError with the system's
    // reason ("No space left on device"), the earlier version untouched; also for answers beyond
    // MaxFileBytes. With `removalsSeen` (removals() when the answers were taken), a save that a
    // removal overtook, before it began or while it ran, writes nothing.
    void save(const NameValueList &answers, const RecoveryPlace &place,
              std::optional<quint64> removalsSeen = std::nullopt);
    // Removes this window's file; nothing when there is none. A save under way on another
    // thread then leaves nothing behind.
    void remove();
    // How often remove() was called.
    quint64 removals() const;
    // This window's file; empty before the first save and after remove().
    QString filePath() const;

    // The newest recovery file of a window that no longer runs, among the MaxFilesScanned newest
    // entries of the folder, that this store has not given yet. Only the file given stays locked
    // (until it is discarded, kept, the next is asked for or the store ends), so that two starts
    // never offer the same answers. Files that cannot be read, and whatever is no regular file
    // (a link, a FIFO, a device), are passed over and left as they are. Temporary files and locks
    // that windows no longer running left behind are removed on the way.
    std::optional<RecoveredAnswers> nextLeftBehind();
    // Removes the file nextLeftBehind gave, once its answers were restored or declined.
    void discard(const RecoveredAnswers &recovered);
    // Leaves the file nextLeftBehind gave for a later start.
    void keep(const RecoveredAnswers &recovered);

    // The whole of a recovery file: only a regular file of at most MaxFileBytes, not a link.
    // Throws PelkoError when it cannot be read or is no recovery file. Safe on any thread.
    static RecoveryFileContent readAnswers(const QString &filePath);

private:
    // Makes the folder and this window's file name and lock; the caller holds m_mutex.
    void prepareOwnFile();

    QString m_folder;
    QString m_edition;
    mutable QMutex m_mutex;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    // Counts removals: a save that began before one does not put its file in place.
    quint64 m_removals = 0;

    // Found by nextLeftBehind: the one offered now, and those given already.
    QString m_offeredPath;
    std::unique_ptr<QLockFile> m_offeredLock;
    QSet<QString> m_given;
};

// The bytes of a recovery file and back: decodeRecoveryFile gives nothing for bytes that are no
// recovery file. `headerOnly` reads no further than the blank line after the header.
QByteArray encodeRecoveryFile(const QString &edition, const RecoveryPlace &place,
                              const NameValueList &answers);
std::optional<RecoveryFileContent> decodeRecoveryFile(const QByteArray &bytes, bool headerOnly = false);
