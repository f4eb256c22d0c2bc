#include "gui/window/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

constexpr int kWaitMsec = 3000;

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
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(kWaitMsec))
        return false;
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
    auto readMessage = [this, socket] {
        QDataStream in(socket);
        in.startTransaction();
        QStringList paths;
        in >> paths;
        if (!in.commitTransaction())
            return; // not all of it yet
        socket->disconnect(this);
        socket->disconnectFromServer();
        emit PathsReceived(paths);
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    // The message may have arrived in full before the connection was taken.
    readMessage();
}
