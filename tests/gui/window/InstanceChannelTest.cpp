#include "gui/window/InstanceChannel.h"
#include "common/TestRegistry.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class InstanceChannelTest : public QObject
{
    Q_OBJECT

private slots:
    void laterStartsHandTheirPathsToTheFirst()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        InstanceChannel first(socketPath);
        QCOMPARE(first.HandOverOrListen({}), InstanceChannel::Role::Listening);
        // Only this user may reach the window.
        QCOMPARE(QFileInfo(socketPath).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QSignalSpy received(&first, &InstanceChannel::PathsReceived);

        const QStringList paths{QStringLiteral("/home/ann/Client one.pelq"),
                                QStringLiteral("/tmp/ü;\"x\".pelq")};
        InstanceChannel second(socketPath);
        QCOMPARE(second.HandOverOrListen(paths), InstanceChannel::Role::HandedOver);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), paths);

        // A start without a path only brings the window forward.
        InstanceChannel third(socketPath);
        QCOMPARE(third.HandOverOrListen({}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), QStringList());
    }

    void socketLeftByACrashedInstanceIsTakenOver()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        {
            // A socket file that no one listens on any more.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(socketPath);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(socketPath));
        InstanceChannel restarted(socketPath);
        QCOMPARE(restarted.HandOverOrListen({QStringLiteral("/x.pelq")}), InstanceChannel::Role::Listening);
        QSignalSpy received(&restarted, &InstanceChannel::PathsReceived);
        InstanceChannel later(socketPath);
        QCOMPARE(later.HandOverOrListen({QStringLiteral("/y.pelq")}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), QStringList{"/y.pelq"});
    }

    void socketIsPerEditionInTheUsersRuntimeFolder()
    {
        QTemporaryDir runtime;
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const auto restore = qScopeGuard([&previous] {
            if (previous.isNull())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", previous);
        });
        const QString letters =
            InstanceChannel::SocketPathFor(QStringLiteral("/opt/letters/Contents/Resources/Dorvapp/"));
        const QString offers =
            InstanceChannel::SocketPathFor(QStringLiteral("/opt/offers/Contents/Resources/Dorvapp/"));
        QVERIFY(!letters.isEmpty());
        QVERIFY(letters != offers);
        QCOMPARE(QFileInfo(letters).absolutePath(), runtime.path());
        // Unix socket addresses hold about a hundred bytes.
        QVERIFY(QFile::encodeName(letters).size() < 100);
    }
};

PELKO_TEST(InstanceChannelTest)
#include "InstanceChannelTest.moc"
