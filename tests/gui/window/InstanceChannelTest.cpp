/*
 * Tests the channel by which a later start of the program passes its project paths over a Unix
 * socket to the window that is already running. handOverOrListen settles the role of each start:
 * Listening for the first, HandedOver for one that reached it, Alone for one that could do
 * neither. What arrives at the listener is caught from its pathsReceived signal. Most tests keep
 * both ends in this one process, so the listener needs the event loop to run before it can answer;
 * one test starts the real program instead. Each test has a temporary folder of its own for the
 * socket.
 */
#include "gui/window/InstanceChannel.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket file that no one listens on: a connection to it is refused.
void bindWithoutListening(const QString &socketPath)
{
    // Binding creates the socket file, and closing the descriptor does not remove it, so the path
    // stays behind and connections to it are refused. A failed check in here ends only this
    // helper, not the test that called it, which is why the callers look at the file themselves
    // afterwards.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    // The zeroed address leaves a NUL after the copied path, which ends it even though the whole
    // structure's size is passed to bind.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

} // namespace

// The tests wait for signals with `count() > 0 || wait(...)`. QSignalSpy::wait sees only signals
// sent after it begins, so a signal that came during an earlier call would otherwise run into the
// timeout and fail the test.
class InstanceChannelTest : public QObject
{
    Q_OBJECT

private slots:
    void laterStartsHandTheirPathsToTheFirst()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        InstanceChannel first(socketPath);
        QCOMPARE(first.handOverOrListen({}), InstanceChannel::Role::Listening);
        // Only this user may reach the window.
        QCOMPARE(QFileInfo(socketPath).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QSignalSpy received(&first, &InstanceChannel::pathsReceived);

        // The space, the non-ASCII letter, the semicolon and the quotes must all arrive unchanged,
        // so the paths may not be split or quoted by any of these characters on the way.
        const QStringList paths{QStringLiteral("/home/ann/Client one.pelq"),
                                QStringLiteral("/tmp/ü;\"x\".pelq")};
        InstanceChannel second(socketPath);
        QCOMPARE(second.handOverOrListen(paths), InstanceChannel::Role::HandedOver);
        // Taken while the second start waited for the window's answer.
        QVERIFY(received.count() > 0 || received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), paths);

        // A start without a path only brings the window forward.
        InstanceChannel third(socketPath);
        // Unlike the first start's empty list, this one finds a listener, so it is handed over and
        // arrives as a signal with an empty list.
        QCOMPARE(third.handOverOrListen({}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.count() > 0 || received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), QStringList());
    }

    // Messages as another start (or anything else of the user's) may send them: in pieces, at the
    // longest allowed, too long, or not made of paths. The window takes the good ones whole and
    // refuses the others without reading them, and goes on listening.
    void messagesAreBoundedAndReadAsTheyCome_data()
    {
        // `chunk` is the number of bytes given to the socket in one write, so the same format can
        // be tried in many small pieces or in one go.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QStringList>("expected"); // empty with `refused`
        QTest::addColumn<bool>("refused");
        // A message is a length of four bytes, most significant first, followed by the body, in
        // which each path ends with a NUL. The two short paths of the first row make a body of 10
        // + 9 = 19 bytes, so its header is 00 00 00 13 and the row sends 23 single bytes.
        const auto frame = [](const QByteArray &body) {
            QByteArray length(4, Qt::Uninitialized);
            qToBigEndian(quint32(body.size()), length.data());
            return length + body;
        };
        QStringList many;
        QByteArray manyBody;
        // Each path takes 92 bytes with its NUL: 19 for the folders, 6 for the number, 1 for the
        // slash, 60 for the filler, 5 for the suffix and 1 for the NUL. The margin of 100
        // therefore keeps the body within the limit and leaves between 8 and 99 bytes free when
        // the loop ends.
        for (int index = 0; manyBody.size() + 100 <= qsizetype(InstanceChannel::MaxMessageBytes); ++index) {
            many.append(QStringLiteral("/home/ann/projects/%1/").arg(index, 6, 10, QChar(u'0')) +
                        QString(60, u'x') + QStringLiteral(".pelq"));
            manyBody += QFile::encodeName(many.last()) + '\0';
        }
        QByteArray longest = manyBody;
        QStringList longestPaths = many;
        // One last path fills the free bytes exactly: `room - 1` letters and the NUL. With 40
        // bytes free it has 39 letters, and the body is then precisely MaxMessageBytes long, the
        // largest that must still be accepted.
        const qsizetype room = qsizetype(InstanceChannel::MaxMessageBytes) - longest.size();
        longestPaths.append(QString(room - 1, u'y'));
        longest += QByteArray(room - 1, 'y') + '\0';
        QTest::newRow("a byte at a time") << frame(QByteArray("/a b.pelq") + '\0' + "/\xC3\xBC.pelq" + '\0')
                                          << 1 << QStringList{"/a b.pelq", "/ü.pelq"} << false;
        // The header alone, with a length of zero, is a complete message and must be reported as
        // an empty list, not taken for a message still to come.
        QTest::newRow("no path") << frame(QByteArray()) << 1 << QStringList() << false;
        QTest::newRow("thousands of paths in pieces") << frame(manyBody) << 65536 << many << false;
        QTest::newRow("the longest allowed") << frame(longest) << 1000000 << longestPaths << false;
        QByteArray tooLong(4, Qt::Uninitialized);
        qToBigEndian(InstanceChannel::MaxMessageBytes + 1, tooLong.data());
        QTest::newRow("one byte too long")
            << tooLong + QByteArray(4096, 'z') << 4096 << QStringList() << true;
        // No body follows, so the window has to refuse on the strength of the length alone.
        QTest::newRow("announcing 4 GB") << QByteArray("\xFF\xFF\xFF\xFF") << 4 << QStringList() << true;
        QTest::newRow("a path without its NUL")
            << frame(QByteArray("/a.pelq\0/b.pelq")) << 3 << QStringList() << true;
    }

    void messagesAreBoundedAndReadAsTheyCome()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, chunk);
        QFETCH(QStringList, expected);
        QFETCH(bool, refused);
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        InstanceChannel window(socketPath);
        QCOMPARE(window.handOverOrListen({}), InstanceChannel::Role::Listening);
        QSignalSpy received(&window, &InstanceChannel::pathsReceived);

        QLocalSocket sender;
        sender.connectToServer(socketPath);
        QVERIFY(sender.waitForConnected(5000));
        // Watched before the first byte is sent, because a refusal may already close the
        // connection inside the sending loop. The loop's check of the socket's state stops the
        // writing in that case.
        QSignalSpy closed(&sender, &QLocalSocket::disconnected);
        // Small pieces each wait for the window to take them; large ones go as the socket takes them.
        for (qsizetype at = 0; at < message.size() && sender.state() == QLocalSocket::ConnectedState;
             at += chunk) {
            sender.write(message.mid(at, chunk));
            sender.flush();
            if (chunk < 16 || at + chunk >= message.size())
                QCoreApplication::processEvents();
        }
        if (refused) {
            QVERIFY(closed.count() > 0 || closed.wait(5000));
            QCOMPARE(received.count(), 0);
        } else {
            QVERIFY(received.count() > 0 || received.wait(5000));
            QCOMPARE(received.takeFirst().at(0).toStringList(), expected);
        }

        // The window still takes the next start's paths.
        InstanceChannel later(socketPath);
        QCOMPARE(later.handOverOrListen({QStringLiteral("/next.pelq")}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.count() > 0 || received.wait(5000));
        // Both the refused and the accepted messages end here, so each row also proves that its
        // message left the listener working.
        QCOMPARE(received.takeLast().at(0).toStringList(), QStringList{"/next.pelq"});
    }

    void socketLeftByACrashedInstanceIsTakenOver()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        // A socket file that no one listens on any more.
        bindWithoutListening(socketPath);
        QVERIFY(QFileInfo::exists(socketPath));
        InstanceChannel restarted(socketPath);
        // The refused connection shows that no one is there to take the path, so this start
        // becomes the listener although it was given one. The leftover file must not stop it from
        // binding the same path.
        QCOMPARE(restarted.handOverOrListen({QStringLiteral("/x.pelq")}), InstanceChannel::Role::Listening);
        QSignalSpy received(&restarted, &InstanceChannel::pathsReceived);
        InstanceChannel later(socketPath);
        QCOMPARE(later.handOverOrListen({QStringLiteral("/y.pelq")}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.count() > 0 || received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), QStringList{"/y.pelq"});
    }

    // A window whose socket refuses for a moment (its queue of connections full, say) still runs:
    // a later start tries again, and opens a window of its own rather than take the socket.
    void aRunningWindowIsNeverReplaced()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        InstanceChannel window(socketPath);
        QCOMPARE(window.handOverOrListen({}), InstanceChannel::Role::Listening);
        // Swaps the file under the living window for one that refuses connections. On disk this
        // looks just like the crashed instance of the test before; the difference is that `window`
        // still exists, so the outcome must be Alone and not Listening.
        QVERIFY(QFile::remove(socketPath));
        bindWithoutListening(socketPath);
        // The inode number identifies the socket file, so comparing it before and after shows
        // whether the later start put a file of its own in its place.
        struct stat refusing;
        QCOMPARE(::lstat(QFile::encodeName(socketPath).constData(), &refusing), 0);

        InstanceChannel later(socketPath);
        // Limits how long the later start goes on trying, since the socket here refuses it
        // throughout.
        later.setHandOverWaitMs(1000);
        QCOMPARE(later.handOverOrListen({QStringLiteral("/x.pelq")}), InstanceChannel::Role::Alone);
        struct stat after;
        QCOMPARE(::lstat(QFile::encodeName(socketPath).constData(), &after), 0);
        QCOMPARE(after.st_ino, refusing.st_ino);
    }

    // Connections that send nothing are ended: beyond the few served at once the oldest at once,
    // the others after a few seconds. The window goes on taking hand-overs.
    void idleConnectionsAreCappedAndTimedOut()
    {
        QTemporaryDir runtime;
        const QString socketPath = runtime.filePath(QStringLiteral("pelko-test"));
        InstanceChannel window(socketPath);
        QCOMPARE(window.handOverOrListen({}), InstanceChannel::Role::Listening);
        constexpr int beyond = 4;
        QObject holder;
        QList<QLocalSocket *> idle;
        QList<bool> ended;
        // Opens four connections more than are served at once. The list grows while the sockets
        // are alive, so each handler keeps its index rather than a pointer to its entry.
        for (int i = 0; i < InstanceChannel::MaxConnections + beyond; ++i) {
            auto *socket = new QLocalSocket(&holder);
            ended.append(false);
            connect(socket, &QLocalSocket::disconnected, &holder, [&ended, i] { ended[i] = true; });
            socket->connectToServer(socketPath);
            QVERIFY(socket->waitForConnected(5000));
            idle.append(socket);
            // The window takes each as it comes.
            QTest::qWait(5);
        }
        const QList<bool> oldestOnly =
            QList<bool>(beyond, true) + QList<bool>(InstanceChannel::MaxConnections, false);
        // Half the idle timeout is too short for the timer to have ended the connections, so the
        // four that are closed by then were pushed out by newer ones. The exact comparison also
        // demands that the newer ones are still open.
        QTRY_COMPARE_WITH_TIMEOUT(ended, oldestOnly, InstanceChannel::ConnectionTimeoutMs / 2);
        QTRY_COMPARE_WITH_TIMEOUT(ended, QList<bool>(ended.size(), true),
                                  InstanceChannel::ConnectionTimeoutMs * 3);

        QSignalSpy received(&window, &InstanceChannel::pathsReceived);
        InstanceChannel later(socketPath);
        QCOMPARE(later.handOverOrListen({QStringLiteral("/next.pelq")}), InstanceChannel::Role::HandedOver);
        QVERIFY(received.count() > 0 || received.wait(5000));
        QCOMPARE(received.takeFirst().at(0).toStringList(), QStringList{"/next.pelq"});
    }

    // The real program, its file descriptors few, under hundreds of idle connections: it never
    // runs out of them, and a later start still hands its project over instead of taking the
    // socket for its own.
    void idleConnectionsNeverShutTheRunningWindowOff()
    {
        QTemporaryDir home;
        const QString run = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(run));
        // The XDG base directory specification wants the runtime folder open to its owner only.
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        // socketPathFor reads this process's environment, so the variable is set for the call to
        // get the same path the started program will use with `env`.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        const QString socketPath = InstanceChannel::socketPathFor(
            QStringLiteral(PELKO_SAMPLE_BASE_DIR "/Contents/Resources/Dorvapp/"));
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        QVERIFY(!socketPath.isEmpty());

        QProcess window;
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs in the child between fork and exec, so the lower limit binds the started window and
        // not this test, which holds the other ends of the connections. Only the soft limit is
        // changed.
        window.setChildProcessModifier([] {
            rlimit few{};
            ::getrlimit(RLIMIT_NOFILE, &few);
            few.rlim_cur = 256;
            ::setrlimit(RLIMIT_NOFILE, &few);
        });
        window.start(QStringLiteral(PELKO_PROGRAM), {});
        QVERIFY(window.waitForStarted());
        // A failed check returns from the test at once; the guard still ends the program then.
        const auto stop = qScopeGuard([&window] {
            window.kill();
            window.waitForFinished(10000);
        });
        // The socket file appearing is the sign that the program has started and can be connected
        // to.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), 60000);
        struct stat listening;
        QCOMPARE(::lstat(QFile::encodeName(socketPath).constData(), &listening), 0);

        std::vector<std::unique_ptr<QLocalSocket>> idle;
        // 300 connections are more than the 256 descriptors the window may have, so it could not
        // keep them all open even if it tried. Whether each one connects is not checked, as the
        // window may be busy or already closing some.
        for (int i = 0; i < 300; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(socketPath);
            idle.back()->waitForConnected(1000);
        }
        QProcess later;
        later.setProcessEnvironment(env);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(PELKO_PROGRAM), {home.filePath(QStringLiteral("handed over.pelq"))});
        // A start that hands its project over exits by itself. One that opened a window of its own
        // would keep running and fail here after a minute.
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        struct stat after;
        QCOMPARE(::lstat(QFile::encodeName(socketPath).constData(), &after), 0);
        // The same inode and a running first process together show that the window kept its socket
        // throughout.
        QCOMPARE(after.st_ino, listening.st_ino);
        QCOMPARE(window.state(), QProcess::Running);
    }

    void socketIsPerEditionInTheUsersRuntimeFolder()
    {
        QTemporaryDir runtime;
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // qgetenv gives a null array for a variable that is not set, which keeps "unset" apart
        // from "set but empty" when the old state is put back.
        const auto restore = qScopeGuard([&previous] {
            if (previous.isNull())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", previous);
        });
        const QString letters =
            InstanceChannel::socketPathFor(QStringLiteral("/opt/letters/Contents/Resources/Dorvapp/"));
        const QString offers =
            InstanceChannel::socketPathFor(QStringLiteral("/opt/offers/Contents/Resources/Dorvapp/"));
        QVERIFY(!letters.isEmpty());
        // Two editions installed side by side must not receive each other's projects, so their
        // data folders have to lead to different sockets.
        QVERIFY(letters != offers);
        QCOMPARE(QFileInfo(letters).absolutePath(), runtime.path());
        // Unix socket addresses hold about a hundred bytes.
        QVERIFY(QFile::encodeName(letters).size() < 100);
    }
};

PELKO_TEST(InstanceChannelTest)
#include "InstanceChannelTest.moc"
