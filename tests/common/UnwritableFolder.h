#pragma once

// A folder in which no file can be created for a while, also for root (who ignores permission
// bits): the folder is made read-only and, where the file system allows it, immutable.

#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &path)
        : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        setImmutable(true);
    }
    ~UnwritableFolder()
    {
        setImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    // False where neither way works here; the test cannot show anything then.
    bool holds() const
    {
        QFile probe(QDir(m_path).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

    // What the system says when a file is made in the folder ("Permission denied", "Operation not
    // permitted", "Read-only file system"): the reason a failed write there must give.
    QString reason() const
    {
        const QByteArray probe = QFile::encodeName(QDir(m_path).filePath(QStringLiteral("probe")));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        ::unlink(probe.constData());
        return QStringLiteral("<the folder can be written>");
    }

private:
    void setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QString m_path;
};

// The text a failed save of `path` shows: the save message, then the file and the system's reason.
inline QString cannotSaveText(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot save to the specified file. Please choose another file.\r\n\r\n"
                          "Cannot write \"%1\". %2")
        .arg(path, reason);
}

// Saves `document` over an existing file in a folder made unwritable: the save must fail with
// the save message, the file's name and the system's reason, and leave that file as it was. Ends
// the calling test.
inline void expectFailedSaveKeepsTheOldFile(PreparedDocument &document, const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    const QString output = folder + QStringLiteral("/document");
    {
        QFile old(output);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old document");
    }
    {
        UnwritableFolder locked(folder);
        if (!locked.holds())
            QSKIP("no way to make a folder unwritable here");
        try {
            document.saveTo(output);
            QFAIL("the save went through");
        } catch (const BuildError &error) {
            QCOMPARE(error.stage(), BuildError::Stage::Save);
            QCOMPARE(error.message(), cannotSaveText(output, locked.reason()));
        }
    }
    QFile kept(output);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old document"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("document")});
}
