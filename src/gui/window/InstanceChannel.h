#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

// One running window per user and edition. The first start of the program listens on a local
// socket in the user's own runtime folder; a later start hands its project paths (or none, to
// bring the window forward) to it and ends instead of opening a second window.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // The socket for the edition whose data folder is `appDocDir`, in the user's runtime folder
    // (a folder only the user may enter); empty when there is none.
    static QString SocketPathFor(const QString &appDocDir);

    explicit InstanceChannel(const QString &socketPath, QObject *parent = nullptr);

    // Either hands `paths` to the instance already running, or, when there is none, starts
    // listening as the running instance itself (a socket left behind by an instance that
    // crashed is replaced). Two starts at the same moment are taken one after the other.
    enum class Role { HandedOver, Listening, Alone };
    Role HandOverOrListen(const QStringList &paths);

    // A message is its length (4 bytes, most significant first), then each path's bytes in the
    // file system's encoding followed by a NUL. The longest taken is far more than a command line
    // can carry; a longer one is refused before it is read, and a message is read as it comes,
    // never from its start again.
    static constexpr quint32 MaxMessageBytes = 4 * 1024 * 1024;

signals:
    // Another start of the program handed over these paths (absolute, possibly none).
    void PathsReceived(const QStringList &paths);

private:
    bool HandOver(const QStringList &paths);
    bool Listen();
    void TakeConnection();

    QString m_socketPath;
    QLocalServer m_server;
};
