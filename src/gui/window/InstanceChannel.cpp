#include "gui/window/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr qsizetype kLengthBytes = 4;
// One try at handing over: connecting, writing and the window's answer.
constexpr int TryMs = 3000;
// Between tries, the window that does not answer yet has time to.
constexpr int PauseBetweenTriesMs = 100;

// The paths that fit, each ended by a NUL, after the length. A command line cannot carry more than
// fits, so none is left out in practice.
QByteArray messageOf(const QStringList &paths)
{
    QByteArray body;
    for (const QString &path : paths) {
        const QByteArray name = QFile::encodeName(path);
        if (name.contains('\0') ||
            body.size() + name.size() + 1 > qsizetype(InstanceChannel::MaxMessageBytes))
            continue;
        body += name;
        body += '\0';
    }
    QByteArray message(kLengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), message.data());
    return message + body;
}

// A message's paths, or nothing when its body is not NUL-ended paths.
std::optional<QStringList> pathsOf(const QByteArray &body)
{
    if (!body.isEmpty() && !body.endsWith('\0'))
        return std::nullopt;
    QStringList paths;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        paths.append(QFile::decodeName(body.mid(start, end - start)));
        start = end + 1;
    }
    return paths;
}

// One connection's message as far as it has come.
struct IncomingMessage {
    QByteArray length;
    qint64 expected = -1; // unknown until the length is complete
    QByteArray body;
};

} // namespace

QString InstanceChannel::socketPathFor(const QString &appDocDir)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    // Socket paths are short (about a hundred bytes): the edition is named by a digest.
    const QByteArray edition =
        QCryptographicHash::hash(QDir::cleanPath(appDocDir).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return runtime + QStringLiteral("/pelko-") + QString::fromLatin1(edition);
}

InstanceChannel::InstanceChannel(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPath)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (m_server.hasPendingConnections())
            takeConnection();
    });
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Role InstanceChannel::handOverOrListen(const QStringList &paths)
{
    if (m_socketPath.isEmpty())
        return Role::Alone;
    QDeadlineTimer deadline(m_handOverWaitMs);
    for (;;) {
        // Free only when no window of this edition runs: the lock goes with its process.
        auto owner = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".owner"));
        owner->setStaleLockTime(0);
        if (owner->tryLock(0)) {
            // A window of an earlier version of the program held no lock, and may still answer.
            if (handOver(paths, TryMs))
                return Role::HandedOver;
            m_owner = std::move(owner);
            return listen() ? Role::Listening : Role::Alone;
        }
        // A window runs: it takes the paths, or it is busy (starting, or serving others) and is
        // tried again. It is never replaced while it runs.
        if (handOver(paths, int(std::min<qint64>(TryMs, std::max<qint64>(deadline.remainingTime(), 1)))))
            return Role::HandedOver;
        if (deadline.hasExpired()) {
            qWarning("Pelko runs already but does not answer; this start opens a window of its own.");
            return Role::Alone;
        }
        QThread::msleep(PauseBetweenTriesMs);
    }
}

bool InstanceChannel::handOver(const QStringList &paths, int waitMs)
{
    // Waited for in an event loop of its own, so that a window in this same thread (as in the
    // tests) serves the connection meanwhile.
    QLocalSocket socket;
    QEventLoop loop;
    bool ended = false;
    bool taken = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    connect(&socket, &QLocalSocket::connected, &loop, [&socket, &paths] { socket.write(messageOf(paths)); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        taken = socket.read(1) == QByteArray(1, Ack);
        end();
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, end);
    connect(&socket, &QLocalSocket::disconnected, &loop, end);
    QTimer::singleShot(waitMs, &loop, end);
    socket.connectToServer(m_socketPath);
    if (!ended)
        loop.exec();
    // The answer may have come with the end of the connection.
    if (!taken && socket.bytesAvailable() > 0)
        taken = socket.read(1) == QByteArray(1, Ack);
    socket.abort();
    return taken;
}

bool InstanceChannel::listen()
{
    if (m_server.listen(m_socketPath))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // This start holds the lock, so the socket there is one a window that ended left behind.
    QLocalServer::removeServer(m_socketPath);
    return m_server.listen(m_socketPath);
}

void InstanceChannel::forget(QLocalSocket *socket)
{
    m_connections.removeOne(socket);
}

void InstanceChannel::takeConnection()
{
    QLocalSocket *socket = m_server.nextPendingConnection();
    if (!socket)
        return;
    m_connections.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto end = [this](QLocalSocket *ended) {
        ended->disconnect(this);
        forget(ended);
        ended->abort();
        ended->deleteLater();
    };
    // Beyond the connections served at once, the oldest goes: idle ones never hold the window.
    if (m_connections.size() > MaxConnections)
        end(m_connections.constFirst());
    QTimer::singleShot(ConnectionTimeoutMs, socket, [socket, end] { end(socket); });
    const auto incoming = std::make_shared<IncomingMessage>();
    const auto refuse = [socket, end] { end(socket); };
    // Each call takes only what came since the last; nothing is read twice.
    auto readMessage = [this, socket, incoming, refuse] {
        while (socket->bytesAvailable() > 0) {
            if (incoming->expected < 0) {
                incoming->length += socket->read(kLengthBytes - incoming->length.size());
                if (incoming->length.size() < kLengthBytes)
                    continue;
                incoming->expected = qFromBigEndian<quint32>(incoming->length.constData());
                if (incoming->expected > qint64(MaxMessageBytes))
                    return refuse();
            } else {
                const qsizetype before = incoming->body.size();
                const qint64 wanted = std::min(incoming->expected - before, socket->bytesAvailable());
                incoming->body.resize(before + qsizetype(wanted));
                const qint64 got = socket->read(incoming->body.data() + before, wanted);
                incoming->body.truncate(before + qsizetype(std::max<qint64>(got, 0)));
                if (got <= 0)
                    return refuse();
            }
            if (incoming->body.size() == incoming->expected)
                break;
        }
        if (incoming->expected < 0 || incoming->body.size() < incoming->expected)
            return; // not all of it yet
        const std::optional<QStringList> paths = pathsOf(incoming->body);
        if (!paths)
            return refuse();
        socket->disconnect(this);
        forget(socket);
        // The start that sent them may end now.
        socket->write(QByteArray(1, Ack));
        socket->disconnectFromServer();
        emit pathsReceived(*paths);
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    // The message may have arrived in full before the connection was taken.
    readMessage();
}
