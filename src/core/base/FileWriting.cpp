#include "core/base/FileWriting.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Writes the whole of `bytes`; false with errno set when the system refuses.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool writeNewFile(const QString &path, const QByteArray &bytes)
{
#ifdef O_TMPFILE
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return false;
    const int fd = ::open(folderOf(name).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    char unnamed[64];
    std::snprintf(unnamed, sizeof unnamed, "/proc/self/fd/%d", fd);
    // Refused where anything has the name (a link too, even one that leads nowhere): what the
    // caller then writes replaces it as before. The file without a name goes with its descriptor.
    const bool named = ::linkat(AT_FDCWD, unnamed, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    if (::close(fd) != 0 && named) {
        const int error = errno;
        ::unlink(name.constData());
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    return named;
#else
    Q_UNUSED(path);
    Q_UNUSED(bytes);
    return false;
#endif
}

void writeFileAtOnce(const QString &path, const QByteArray &bytes)
{
    if (!writeNewFile(path, bytes))
        writeFileReplacing(path, bytes);
}
