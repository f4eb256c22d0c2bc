#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalSocket;
class QLockFile;

// One running window per user and edition. The first start of the program listens on a local
// socket in the user's own runtime folder, and holds a lock beside it for as long as it runs; a
// later start hands its project paths (or none, to bring the window forward) to it and ends
// instead of opening a second window.
//
// A window is taken for gone only when its lock is free: a window that is busy, or whose socket
// refuses for a moment, is tried again for a few seconds and never replaced. The window answers
// each message it takes, so that a start knows its paths arrived. It serves a few connections at
// once, a new one ending the oldest beyond them, and ends one whose message has not come whole
// within a few seconds: idle connections never shut it off.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // The socket for the edition whose data folder is `appDocDir`, in the user's runtime folder
    // (a folder only the user may enter); empty when there is none.
    static QString socketPathFor(const QString &appDocDir);

    explicit InstanceChannel(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Either hands `paths` to the window already running, or, when none runs, starts listening
    // as the running window itself (a socket left behind by a window that crashed is replaced).
    // Two starts at the same moment are taken one after the other. Alone when there is no runtime
    // folder, when listening fails, or when a window runs but took nothing within
    // handOverWaitMs().
    enum class Role { HandedOver, Listening, Alone };
    Role handOverOrListen(const QStringList &paths);

    // A message is its length (4 bytes, most significant first), then each path's bytes in the
    // file system's encoding followed by a NUL. The longest taken is far more than a command line
    // can carry; a longer one is refused before it is read, and a message is read as it comes,
    // never from its start again. The window answers a message it took with the byte Ack.
    static constexpr quint32 MaxMessageBytes = 4 * 1024 * 1024;
    static constexpr char Ack = '\x06';
    // So many connections are served at once; one more ends the oldest.
    static constexpr int MaxConnections = 16;
    // A connection whose message has not come whole by then is ended.
    static constexpr int ConnectionTimeoutMs = 3000;

    // How long a start keeps trying to reach a window that runs but does not take its paths;
    // 10 seconds unless set (tests set less).
    int handOverWaitMs() const { return m_handOverWaitMs; }
    void setHandOverWaitMs(int milliseconds) { m_handOverWaitMs = milliseconds; }

signals:
    // Another start of the program handed over these paths (absolute, possibly none).
    void pathsReceived(const QStringList &paths);

private:
    bool handOver(const QStringList &paths, int waitMs);
    bool listen();
    void takeConnection();
    void forget(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer m_server;
    // Held while this start is the running window.
    std::unique_ptr<QLockFile> m_owner;
    // The connections being served, oldest first.
    QList<QLocalSocket *> m_connections;
    int m_handOverWaitMs = 10000;
};
