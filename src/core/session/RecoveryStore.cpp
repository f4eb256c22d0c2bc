#include "core/session/RecoveryStore.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Suffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
// A save writes here first and renames it over the file once it is complete.
const QString WritingSuffix = QStringLiteral(".new");
const QByteArray Magic = QByteArrayLiteral("Pelko recovery 2");
const QByteArray EditionKey = QByteArrayLiteral("edition");
const QByteArray ProjectKey = QByteArrayLiteral("project");
const QByteArray QuestionKey = QByteArrayLiteral("question");
const QByteArray PositionKey = QByteArrayLiteral("position");
const QByteArray WrittenKey = QByteArrayLiteral("written");
// The header is a few short lines; a path may take three bytes a character once encoded.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;
// The header stays well inside what a start reads of each file: a path is at most a few thousand
// bytes, and a name that runs longer than this says no more.
constexpr qsizetype LongestName = 1024;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A lock that counts as stale only when its owner no longer runs: a window may hold its file for
// days, so the lock's age says nothing.
std::unique_ptr<QLockFile> lockFor(const QString &recoveryPath)
{
    auto lock = std::make_unique<QLockFile>(recoveryPath + LockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

// What lstat says of `path`: 0 when there is nothing there.
mode_t kindOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : mode_t(0);
}

bool isRegular(const QString &path)
{
    return S_ISREG(kindOf(path));
}

// The lock of the window that wrote `recoveryPath`, taken when that window no longer runs. A lock
// file that is no regular file is never opened: reading a FIFO there would wait for ever.
std::unique_ptr<QLockFile> takeLockOfEnded(const QString &recoveryPath)
{
    const mode_t lockKind = kindOf(recoveryPath + LockSuffix);
    if (lockKind != 0 && !S_ISREG(lockKind))
        return nullptr;
    std::unique_ptr<QLockFile> lock = lockFor(recoveryPath);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// The first bytes of a regular file that is no link, without waiting on anything else there.
std::optional<QByteArray> readBeginning(const QString &path, qsizetype length)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= RecoveryStore::MaxFileBytes) {
        QByteArray read(std::min<qsizetype>(length, qsizetype(info.st_size)), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < read.size()) {
            const ssize_t got = ::read(fd, read.data() + done, size_t(read.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        read.truncate(done);
        bytes = read;
    }
    ::close(fd);
    return bytes;
}

// Makes `folder` and whatever is missing above it for the user alone, and takes the folder for
// the user alone if it was there already.
void makePrivateFolder(const QString &folder)
{
    QStringList missing;
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(existing)) {
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    for (const QString &path : missing) {
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            throw PelkoError(
                QStringLiteral("Cannot make the folder \"%1\". %2").arg(path, systemError(errno)));
    }
    if (!QFileInfo(folder).isDir())
        throw PelkoError(
            QStringLiteral("Cannot make the folder \"%1\": something else is there.").arg(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

QByteArray headerLine(const QByteArray &key, const QByteArray &value)
{
    return key + '=' + value + '\n';
}

QByteArray encoded(const QString &text)
{
    // Percent-encoded, so that the value keeps to its line: a file name may hold any character
    // but "/" and NUL.
    return QUrl::toPercentEncoding(text, "/");
}

} // namespace

QByteArray encodeRecoveryFile(const QString &edition, const RecoveryPlace &place,
                              const NameValueList &answers)
{
    QByteArray bytes = Magic + '\n';
    bytes += headerLine(EditionKey, encoded(edition.left(LongestName)));
    bytes += headerLine(ProjectKey, encoded(place.projectPath));
    bytes +=
        headerLine(QuestionKey, encoded(place.variable.size() > LongestName ? QString() : place.variable));
    bytes += headerLine(PositionKey, QByteArray::number(std::max(place.queuePosition, -1)));
    bytes += headerLine(WrittenKey, place.written.toUTC().toString(Qt::ISODateWithMs).toLatin1());
    bytes += '\n';
    bytes += answers.text().toUtf8();
    return bytes;
}

std::optional<RecoveryFileContent> decodeRecoveryFile(const QByteArray &bytes, bool headerOnly)
{
    const qsizetype headerEnd = bytes.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> header = bytes.left(headerEnd).split('\n');
    if (header.constFirst() != Magic)
        return std::nullopt;
    RecoveryFileContent content;
    QSet<QByteArray> seen;
    for (qsizetype i = 1; i < header.size(); ++i) {
        const QByteArray &line = header.at(i);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        if (key == EditionKey) {
            content.edition = QUrl::fromPercentEncoding(value);
        } else if (key == ProjectKey) {
            content.place.projectPath = QUrl::fromPercentEncoding(value);
        } else if (key == QuestionKey) {
            content.place.variable = QUrl::fromPercentEncoding(value);
        } else if (key == PositionKey) {
            bool ok = false;
            content.place.queuePosition = value.toInt(&ok);
            if (!ok || content.place.queuePosition < -1 ||
                value != QByteArray::number(content.place.queuePosition))
                return std::nullopt;
        } else if (key == WrittenKey) {
            content.place.written = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
            // Only what a save writes: a time it can write again.
            const int year = content.place.written.toUTC().date().year();
            if (!content.place.written.isValid() || year < 1 || year > 9999)
                return std::nullopt;
            content.place.written = content.place.written.toUTC();
        } else {
            return std::nullopt;
        }
    }
    if (!seen.contains(ProjectKey) || !seen.contains(WrittenKey) || content.edition.size() > LongestName ||
        content.place.variable.size() > LongestName)
        return std::nullopt;
    if (!headerOnly)
        content.answers = NameValueList::fromText(QString::fromUtf8(bytes.mid(headerEnd + 2)));
    return content;
}

RecoveryStore::RecoveryStore(QString folder, QString edition)
    : m_folder(std::move(folder))
    , m_edition(std::move(edition))
{
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::folderFor(const QString &userDataFolder, const QString &appDocDir)
{
    // The edition is its data folder, named by a digest: the same one the running window's socket
    // is named by.
    const QByteArray edition =
        QCryptographicHash::hash(QDir::cleanPath(appDocDir).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return userDataFolder + QStringLiteral("/recovery/") + QString::fromLatin1(edition);
}

void RecoveryStore::setEdition(const QString &edition)
{
    const QMutexLocker locker(&m_mutex);
    m_edition = edition;
}

QString RecoveryStore::filePath() const
{
    const QMutexLocker locker(&m_mutex);
    return m_path;
}

void RecoveryStore::prepareOwnFile()
{
    if (m_lock)
        return;
    makePrivateFolder(m_folder);
    const QString path = QDir(m_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + Suffix);
    std::unique_ptr<QLockFile> lock = lockFor(path);
    if (!lock->tryLock(0))
        throw PelkoError(QStringLiteral("Cannot lock \"%1\".").arg(path + LockSuffix));
    m_path = path;
    m_lock = std::move(lock);
}

quint64 RecoveryStore::removals() const
{
    const QMutexLocker locker(&m_mutex);
    return m_removals;
}

void RecoveryStore::save(const NameValueList &answers, const RecoveryPlace &place,
                         std::optional<quint64> removalsSeen)
{
    QString path;
    QString edition;
    quint64 removals = 0;
    {
        const QMutexLocker locker(&m_mutex);
        // The answers were safe before this save began: it would bring them back.
        if (removalsSeen && *removalsSeen != m_removals)
            return;
        prepareOwnFile();
        path = m_path;
        edition = m_edition;
        removals = m_removals;
    }
    const QByteArray bytes = encodeRecoveryFile(edition, place, answers);
    if (bytes.size() > MaxFileBytes)
        throw PelkoError(QStringLiteral("The answers are too large for a recovery file: %1 MB, where it "
                                        "holds at most %2 MB.")
                             .arg((bytes.size() + (1 << 20) - 1) >> 20)
                             .arg(MaxFileBytes >> 20));
    const QByteArray writing = QFile::encodeName(path + WritingSuffix);
    const auto fail = [&](int error) {
        ::unlink(writing.constData());
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, systemError(error)));
    };
    // Left by an earlier save of this window that failed midway.
    ::unlink(writing.constData());
    // For the user alone from the first byte on: the answers may be private.
    const int fd = ::open(writing.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, systemError(errno)));
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        data += written;
        left -= written;
    }
    // On disk before it replaces the version before: a power cut must not leave an empty file.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    if (::close(fd) != 0)
        fail(errno);
    const QMutexLocker locker(&m_mutex);
    // Removed meanwhile: the answers are safe, and this version must not come back.
    if (removals != m_removals) {
        ::unlink(writing.constData());
        return;
    }
    if (::rename(writing.constData(), QFile::encodeName(path).constData()) != 0)
        fail(errno);
}

void RecoveryStore::remove()
{
    const QMutexLocker locker(&m_mutex);
    ++m_removals;
    if (!m_lock)
        return;
    // The file goes before its lock, so that no other start takes it for one left behind.
    QFile::remove(m_path);
    m_lock.reset();
    m_path.clear();
}

std::optional<RecoveredAnswers> RecoveryStore::nextLeftBehind()
{
    m_offeredLock.reset();
    m_offeredPath.clear();
    const QString own = filePath();
    const QDir folder(m_folder);
    // Newest first, so that the cap leaves out only the oldest.
    const QFileInfoList entries =
        folder.entryInfoList({u'*' + Suffix, u'*' + Suffix + WritingSuffix, u'*' + Suffix + LockSuffix},
                             QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    QList<RecoveredAnswers> found;
    int scanned = 0;
    for (const QFileInfo &entry : entries) {
        if (++scanned > MaxFilesScanned)
            break;
        const QString path = entry.filePath();
        if (path.endsWith(Suffix)) {
            if (path == own || m_given.contains(path) || !isRegular(path))
                continue;
            // Looked at only when the window that wrote it is gone, and locked only meanwhile.
            std::unique_ptr<QLockFile> lock = takeLockOfEnded(path);
            if (!lock)
                continue;
            const std::optional<QByteArray> beginning = readBeginning(path, MaxHeaderBytes);
            const std::optional<RecoveryFileContent> header =
                beginning ? decodeRecoveryFile(*beginning, true) : std::nullopt;
            if (header)
                found.append({path, header->edition, header->place});
            else
                m_given.insert(path);
            continue;
        }
        const bool writing = path.endsWith(WritingSuffix);
        const QString recoveryPath = path.chopped(writing ? WritingSuffix.size() : LockSuffix.size());
        if (recoveryPath == own)
            continue;
        if (writing) {
            // A save that its window did not live to finish.
            if (isRegular(path) && takeLockOfEnded(recoveryPath))
                ::unlink(QFile::encodeName(path).constData());
        } else if (kindOf(recoveryPath) == 0 && kindOf(recoveryPath + WritingSuffix) == 0) {
            // A lock without its file: a window ended between taking the lock and writing. Taking
            // the lock of a window gone, and letting it go, removes it.
            takeLockOfEnded(recoveryPath);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const RecoveredAnswers &a, const RecoveredAnswers &b) {
        return a.place.written > b.place.written;
    });
    for (const RecoveredAnswers &recovered : found) {
        // Another start may have taken it since.
        std::unique_ptr<QLockFile> lock = takeLockOfEnded(recovered.filePath);
        if (!lock)
            continue;
        m_offeredLock = std::move(lock);
        m_offeredPath = recovered.filePath;
        m_given.insert(recovered.filePath);
        return recovered;
    }
    return std::nullopt;
}

void RecoveryStore::discard(const RecoveredAnswers &recovered)
{
    if (!m_offeredLock || recovered.filePath != m_offeredPath)
        return;
    QFile::remove(recovered.filePath);
    m_offeredLock.reset();
    m_offeredPath.clear();
}

void RecoveryStore::keep(const RecoveredAnswers &recovered)
{
    if (recovered.filePath != m_offeredPath)
        return;
    m_offeredLock.reset();
    m_offeredPath.clear();
}

RecoveryFileContent RecoveryStore::readAnswers(const QString &filePath)
{
    if (S_ISLNK(kindOf(filePath)))
        throw PelkoError(QStringLiteral("Cannot read \"%1\": it is a symbolic link.").arg(filePath));
    const std::optional<RecoveryFileContent> content =
        decodeRecoveryFile(readRegularFile(filePath, MaxFileBytes));
    if (!content)
        throw PelkoError(QStringLiteral("\"%1\" is no recovery file.").arg(filePath));
    return *content;
}
