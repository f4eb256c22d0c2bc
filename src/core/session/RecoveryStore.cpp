#include "core/session/RecoveryStore.h"

#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace {

const QString Suffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
const QByteArray Magic = QByteArrayLiteral("Pelko recovery 1");
const QByteArray ProjectKey = QByteArrayLiteral("project=");
const QByteArray WrittenKey = QByteArrayLiteral("written=");

// A lock that counts as stale only when its owner no longer runs: a window may hold its file for
// days, so the lock's age says nothing.
std::unique_ptr<QLockFile> lockFor(const QString &recoveryPath)
{
    auto lock = std::make_unique<QLockFile>(recoveryPath + LockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

// A few header lines, a blank line, then the answers as the project file holds them (each line
// is one answer, line breaks escaped). The path is percent-encoded, since a file name may hold
// any character but "/" and NUL.
QByteArray encode(const NameValueList &answers, const QString &projectPath, const QDateTime &written)
{
    QByteArray bytes = Magic + '\n';
    bytes += ProjectKey + QUrl::toPercentEncoding(projectPath, "/") + '\n';
    bytes += WrittenKey + written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    bytes += '\n';
    bytes += answers.text().toUtf8();
    return bytes;
}

std::optional<RecoveredAnswers> decode(const QString &path, const QByteArray &bytes)
{
    const qsizetype headerEnd = bytes.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> header = bytes.left(headerEnd).split('\n');
    if (header.size() != 3 || header.at(0) != Magic || !header.at(1).startsWith(ProjectKey) ||
        !header.at(2).startsWith(WrittenKey))
        return std::nullopt;
    RecoveredAnswers recovered;
    recovered.FilePath = path;
    recovered.ProjectPath = QUrl::fromPercentEncoding(header.at(1).mid(ProjectKey.size()));
    recovered.Written =
        QDateTime::fromString(QString::fromLatin1(header.at(2).mid(WrittenKey.size())), Qt::ISODateWithMs);
    if (!recovered.Written.isValid())
        return std::nullopt;
    recovered.Answers = NameValueList::fromText(QString::fromUtf8(bytes.mid(headerEnd + 2)));
    return recovered;
}

} // namespace

RecoveryStore::RecoveryStore(QString folder)
    : m_folder(std::move(folder))
{
}

RecoveryStore::~RecoveryStore() = default;

void RecoveryStore::save(const NameValueList &answers, const QString &projectPath, const QDateTime &written)
{
    if (!m_lock) {
        if (!QDir().mkpath(m_folder))
            throw PelkoError(QStringLiteral("Cannot make the folder \"%1\".").arg(m_folder));
        const QString path =
            QDir(m_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + Suffix);
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (!lock->tryLock(0))
            throw PelkoError(QStringLiteral("Cannot lock \"%1\".").arg(path + LockSuffix));
        m_path = path;
        m_lock = std::move(lock);
    }
    QSaveFile file(m_path);
    const QByteArray bytes = encode(answers, projectPath, written);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(m_path, file.errorString()));
    // The answers may be private; a later save keeps these permissions.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

void RecoveryStore::remove()
{
    if (!m_lock)
        return;
    // The file goes before its lock, so that no other start takes it for one left behind.
    QFile::remove(m_path);
    m_lock.reset();
    m_path.clear();
}

QList<RecoveredAnswers> RecoveryStore::findLeftBehind()
{
    QList<RecoveredAnswers> found;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({u'*' + Suffix}, QDir::Files)) {
        const QString path = folder.filePath(name);
        if (path == m_path)
            continue;
        std::unique_ptr<QLockFile> lock;
        if (const auto held = m_found.find(path); held != m_found.end())
            lock = std::move(held->second);
        else
            lock = lockFor(path);
        // Taken only when the window that wrote it is gone.
        if (!lock->isLocked() && !lock->tryLock(0))
            continue;
        QFile file(path);
        const std::optional<RecoveredAnswers> recovered =
            file.open(QIODevice::ReadOnly) ? decode(path, file.readAll()) : std::nullopt;
        if (!recovered) {
            m_found.erase(path);
            continue;
        }
        m_found[path] = std::move(lock);
        found.append(*recovered);
    }
    // A lock without its file: a window ended between taking the lock and writing.
    for (const QString &name : folder.entryList({u'*' + Suffix + LockSuffix}, QDir::Files)) {
        const QString path = folder.filePath(name).chopped(LockSuffix.size());
        if (path == m_path || QFile::exists(path))
            continue;
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (lock->tryLock(0))
            lock->unlock();
    }
    std::stable_sort(found.begin(), found.end(), [](const RecoveredAnswers &a, const RecoveredAnswers &b) {
        return a.Written > b.Written;
    });
    return found;
}

void RecoveryStore::discard(const RecoveredAnswers &recovered)
{
    const auto held = m_found.find(recovered.FilePath);
    if (held == m_found.end())
        return;
    QFile::remove(recovered.FilePath);
    m_found.erase(held);
}
