#include "gui/window/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kWaitMsec = 3000;
constexpr qsizetype kLengthBytes = 4;

// The paths that fit, each ended by a NUL, after the length. A command line cannot carry more than
// fits, so none is left out in practice.
QByteArray MessageOf(const QStringList &paths)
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
std::optional<QStringList> PathsOf(const QByteArray &body)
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

QString InstanceChannel::SocketPathFor(const QString &appDocDir)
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
            TakeConnection();
    });
}

InstanceChannel::Role InstanceChannel::HandOverOrListen(const QStringList &paths)
{
    if (m_socketPath.isEmpty())
        return Role::Alone;
    // Between finding no one and listening, another start could find no one too.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(kWaitMsec * 2);
    if (!lock.tryLock(kWaitMsec * 2))
        return Role::Alone;
    if (HandOver(paths))
        return Role::HandedOver;
    return Listen() ? Role::Listening : Role::Alone;
}

bool InstanceChannel::HandOver(const QStringList &paths)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kWaitMsec))
        return false;
    socket.write(MessageOf(paths));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWaitMsec))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMsec);
    return true;
}

bool InstanceChannel::Listen()
{
    if (m_server.listen(m_socketPath))
        return true;
    // No one answered, so the socket there is one a crashed instance left behind.
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(m_socketPath);
    return m_server.listen(m_socketPath);
}

void InstanceChannel::TakeConnection()
{
    QLocalSocket *socket = m_server.nextPendingConnection();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto incoming = std::make_shared<IncomingMessage>();
    auto refuse = [this, socket] {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    };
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
        const std::optional<QStringList> paths = PathsOf(incoming->body);
        if (!paths)
            return refuse();
        socket->disconnect(this);
        socket->disconnectFromServer();
        emit PathsReceived(*paths);
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    // The message may have arrived in full before the connection was taken.
    readMessage();
}
