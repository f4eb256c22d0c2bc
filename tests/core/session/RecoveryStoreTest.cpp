#include "core/session/RecoveryStore.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Reads the offset and any milliseconds, so one moment can be written in two time zones.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A window that saved its answers and ended without removing them, as a crash leaves them.
QString leaveBehind(const QString &folder, const QStringList &lines, const char *written,
                    const QString &project = QString())
{
    RecoveryStore window(folder, QStringLiteral("Letters"));
    window.save(NameValueList(lines), {project, QString(), -1, at(written)});
    return window.filePath();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sees whether anything waits to read the FIFO at `path`, which would wait for ever for a writer:
// opened for writing without blocking, a FIFO succeeds only while someone reads it. A waiting
// reader is let go, so that nothing hangs.
class BlockedReaderWatch
{
public:
    explicit BlockedReaderWatch(QByteArray path)
        : m_path(std::move(path))
        , m_thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_seen = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~BlockedReaderWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool seen() const { return m_seen; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};

} // namespace

class RecoveryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void answersComeBackWithTheirPlace_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("position");
        QTest::newRow("new project, no answers") << QStringList() << QString() << QString() << -1;
        QTest::newRow("answers as a project holds them")
            << QStringList{QStringLiteral("clientname=Zoë"), QStringLiteral("notes=two\\nlines \\ kept"),
                           QString(), QStringLiteral("a line without an equals sign"),
                           QStringLiteral("plan=")}
            << QStringLiteral("/home/ann/Offers/Glass 100%.pelq") << QStringLiteral("notes") << 7;
        QTest::newRow("a file name with a line break")
            << QStringList{QStringLiteral("q=1")} << QStringLiteral("/tmp/odd\nname=x.pelq")
            << QStringLiteral("odd\n=name") << 0;
    }

    void answersComeBackWithTheirPlace()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, project);
        QFETCH(QString, variable);
        QFETCH(int, position);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("made/on the first save"));
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        QString written;
        {
            RecoveryStore window(folder, QStringLiteral("Lettres d'Anne"));
            QCOMPARE(window.filePath(), QString());
            window.save(NameValueList({QStringLiteral("older=answers")}),
                        {QString(), {}, -1, at("2026-12-14T14:00:00Z")});
            written = window.filePath();
            window.save(NameValueList(lines),
                        {project, variable, position, at("2026-12-14T14:32:05.250+01:00")});
            QCOMPARE(window.filePath(), written);
            // The answers may be private: for no one else to read, nor to find, whatever the umask.
            QCOMPARE(modeOf(written), 0600);
            QCOMPARE(modeOf(folder), 0700);
            QCOMPARE(modeOf(QFileInfo(folder).path()), 0700);
        } // ended without removing, as a crash would leave it

        RecoveryStore nextStart(folder);
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        QVERIFY(found);
        QCOMPARE(found->filePath, written);
        QCOMPARE(found->edition, QStringLiteral("Lettres d'Anne"));
        QCOMPARE(found->place.projectPath, project);
        QCOMPARE(found->place.variable, variable);
        QCOMPARE(found->place.queuePosition, position);
        QCOMPARE(found->place.written, at("2026-12-14T13:32:05.250Z"));
        QCOMPARE(RecoveryStore::readAnswers(found->filePath).answers.lines(), lines);
        QVERIFY(!nextStart.nextLeftBehind());
    }

    // An edition's name or a variable of thousands of characters never pushes the header beyond
    // what a start reads of each file: the answers are still found, the name cut short, the
    // variable left out and the place kept.
    void longNamesKeepTheHeaderShort()
    {
        QTemporaryDir dir;
        const QString name(10000, u'é');
        {
            RecoveryStore window(dir.path(), name);
            window.save(NameValueList({QStringLiteral("q=1")}),
                        {QString(), name, 3, at("2026-12-14T09:00:00Z")});
        }
        RecoveryStore nextStart(dir.path());
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        QVERIFY(found);
        QVERIFY(name.startsWith(found->edition) && !found->edition.isEmpty() && found->edition.size() < 2000);
        QCOMPARE(found->place.variable, QString());
        QCOMPARE(found->place.queuePosition, 3);
    }

    void aLiveWindowsFileIsNeverOffered()
    {
        QTemporaryDir dir;
        RecoveryStore window(dir.path());
        window.save(NameValueList({QStringLiteral("q=1")}), {QString(), {}, -1, at("2026-12-14T14:32:00Z")});
        RecoveryStore secondWindow(dir.path());
        QVERIFY(!secondWindow.nextLeftBehind());
        QVERIFY(!window.nextLeftBehind()); // nor its own

        // Removed once the answers are safe: nothing stays behind, not even the lock.
        window.remove();
        QCOMPARE(window.filePath(), QString());
        QCOMPARE(filesIn(dir.path()), QStringList());
        window.remove();
    }

    void killedWindowsAnswersAreFoundByTheNextStart()
    {
        QTemporaryDir dir;
        QProcess writer;
        writer.start(QStringLiteral(PELKO_RECOVERY_WRITER),
                     {dir.path(), QStringLiteral("/home/ann/Offer.pelq"),
                      QStringLiteral("2026-12-14T14:32:00Z"), QStringLiteral("clientname=Ann Lee"),
                      QStringLiteral("notes=first\\nsecond")});
        QVERIFY(writer.waitForStarted());
        QByteArray said;
        while (!said.contains("saved\n") && writer.waitForReadyRead(30000))
            said += writer.readAllStandardOutput();
        QVERIFY2(said.contains("saved\n"), writer.readAllStandardError().constData());

        RecoveryStore whileItRuns(dir.path());
        QVERIFY(!whileItRuns.nextLeftBehind());

        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        RecoveryStore nextStart(dir.path());
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        QVERIFY(found);
        QCOMPARE(RecoveryStore::readAnswers(found->filePath).answers.lines(),
                 (QStringList{QStringLiteral("clientname=Ann Lee"), QStringLiteral("notes=first\\nsecond")}));
        QCOMPARE(found->place.projectPath, QStringLiteral("/home/ann/Offer.pelq"));
        QCOMPARE(found->place.written, at("2026-12-14T14:32:00Z"));
        // While one start offers it, another does not; kept, the next start offers it again.
        RecoveryStore thirdStart(dir.path());
        QVERIFY(!thirdStart.nextLeftBehind());
        nextStart.keep(*found);
        RecoveryStore fourthStart(dir.path());
        const std::optional<RecoveredAnswers> again = fourthStart.nextLeftBehind();
        QVERIFY(again);
        QCOMPARE(again->filePath, found->filePath);

        fourthStart.discard(*again);
        QCOMPARE(filesIn(dir.path()), QStringList());
        QVERIFY(!thirdStart.nextLeftBehind());
    }

    // Killed inside a save: whatever the moment, every file the save made was the user's alone, the
    // version before is offered whole, and the half-written one goes.
    void killedInsideASaveLeavesNoStrayFile()
    {
        QTemporaryDir dir;
        QProcess writer;
        writer.start(QStringLiteral(PELKO_RECOVERY_WRITER),
                     {QStringLiteral("--again"), QStringLiteral("32"), dir.path(), QString(),
                      QStringLiteral("2026-12-14T14:32:00Z"), QStringLiteral("clientname=Ann Lee")});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(30000));
        const auto writing = [&dir] { return filesIn(dir.path()).filter(QStringLiteral(".new")); };
        QTRY_VERIFY_WITH_TIMEOUT(!writing().isEmpty(), 30000);
        for (const QString &name : filesIn(dir.path()))
            if (!name.endsWith(QLatin1String(".lock")))
                QVERIFY2(modeOf(dir.filePath(name)) == 0600, qPrintable(name));
        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(30000));

        RecoveryStore nextStart(dir.path());
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        QVERIFY(found);
        QCOMPARE(RecoveryStore::readAnswers(found->filePath).answers.value(QStringLiteral("clientname")),
                 QStringLiteral("Ann Lee"));
        QCOMPARE(filesIn(dir.path()),
                 (QStringList{QFileInfo(found->filePath).fileName(),
                              QFileInfo(found->filePath).fileName() + QStringLiteral(".lock")}));
    }

    void newestFirstAndUnreadableFilesLeftAlone()
    {
        QTemporaryDir dir;
        for (const char *time : {"2026-12-14T09:00:00Z", "2026-12-14T11:00:00Z", "2026-12-14T10:00:00Z"})
            leaveBehind(dir.path(), {QStringLiteral("time=") + QString::fromLatin1(time)}, time);
        const QString foreign = dir.filePath(QStringLiteral("foreign.recovery"));
        writeFile(foreign, "not written by a window\n\nq=1\n");
        RecoveryStore nextStart(dir.path());
        QStringList times;
        while (const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind())
            times.append(found->place.written.toString(Qt::ISODate));
        QCOMPARE(times,
                 (QStringList{"2026-12-14T11:00:00Z", "2026-12-14T10:00:00Z", "2026-12-14T09:00:00Z"}));
        QVERIFY(QFileInfo::exists(foreign));
        // Its lock is not kept: another start may look at it again.
        QVERIFY(!QFileInfo::exists(foreign + QStringLiteral(".lock")));
    }

    // An entry in the folder that is no regular file, or one too large, is passed over at once and
    // left as it is: a FIFO would hold every start up for ever, a device might never end.
    void whatIsNoRegularFileIsPassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link to fifo";
        QTest::newRow("lock that is a FIFO") << "fifo lock";
        QTest::newRow("device") << "device";
        QTest::newRow("link to a recovery file") << "link to file";
        QTest::newRow("larger than a recovery file may be") << "huge";
    }

    void whatIsNoRegularFileIsPassedOver()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString good = leaveBehind(dir.path(), {QStringLiteral("q=kept")}, "2026-12-14T09:00:00Z");
        const QString odd = dir.filePath(QStringLiteral("odd.recovery"));
        const QByteArray fifo = QFile::encodeName(elsewhere.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Newer than the good file, so that it is looked at first.
        const QByteArray header =
            encodeRecoveryFile(QString(), {QString(), QString(), -1, at("2026-12-14T12:00:00Z")},
                               NameValueList({QStringLiteral("q=odd")}));
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        } else if (kind == u"link to fifo") {
            QVERIFY(QFile::link(QFile::decodeName(fifo), odd));
        } else if (kind == u"fifo lock") {
            writeFile(odd, header);
            QVERIFY(QFile::link(QFile::decodeName(fifo), odd + QStringLiteral(".lock")));
        } else if (kind == u"device") {
            if (::mknod(QFile::encodeName(odd).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no permission to make a device node here");
        } else if (kind == u"link to file") {
            writeFile(elsewhere.filePath(QStringLiteral("real")), header);
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("real")), odd));
        } else {
            writeFile(odd, header);
            QVERIFY(QFile::resize(odd, RecoveryStore::MaxFileBytes + 1));
        }
        const QByteArray watched = kind == u"fifo" ? QFile::encodeName(odd) : fifo;
        std::optional<RecoveredAnswers> found;
        {
            const BlockedReaderWatch watch(watched);
            RecoveryStore nextStart(dir.path());
            found = nextStart.nextLeftBehind();
            QVERIFY(!watch.seen());
            QVERIFY(found);
            QCOMPARE(found->filePath, good);
            QVERIFY(!nextStart.nextLeftBehind());
        }
        QVERIFY(QFileInfo(odd).isSymLink() || QFileInfo::exists(odd));
        // Nor would the answers be read from it, asked for all the same.
        if (kind != u"fifo lock")
            QVERIFY_THROWS_EXCEPTION(PelkoError, RecoveryStore::readAnswers(odd));
    }

    // Each edition has a folder of its own: its questions are its own.
    void eachEditionKeepsItsAnswersApart()
    {
        const QString user = QStringLiteral("/home/ann/.local/share/Pelko");
        const QString letters =
            RecoveryStore::folderFor(user, QStringLiteral("/opt/letters/Contents/Resources/Dorvapp/"));
        QCOMPARE(RecoveryStore::folderFor(user, QStringLiteral("/opt/letters//Contents/Resources/Dorvapp")),
                 letters);
        QVERIFY(letters !=
                RecoveryStore::folderFor(user, QStringLiteral("/opt/offers/Contents/Resources/Dorvapp/")));
        QVERIFY(letters.startsWith(user + u'/'));
    }

    // Thousands of files left behind: only the file offered is locked, so the start keeps its file
    // descriptors; only the newest are looked at.
    void onlyTheFileOfferedIsLocked()
    {
        QTemporaryDir dir;
        constexpr int leftBehind = 300;
        QString newest;
        for (int i = 0; i < leftBehind; ++i) {
            const QString path = dir.filePath(QStringLiteral("%1.recovery").arg(i, 4, 10, QChar(u'0')));
            const QDateTime written = at("2026-12-14T09:00:00Z").addSecs(i);
            writeFile(path, encodeRecoveryFile(QString(), {QString(), QString(), -1, written},
                                               NameValueList({QStringLiteral("i=%1").arg(i)})));
            // Older files are older on disk too.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
            newest = path;
        }
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
        int open = 0;
        for (int fd = 0; fd < 4096; ++fd)
            open += ::fcntl(fd, F_GETFD) != -1;
        rlimit tight = before;
        tight.rlim_cur = rlim_t(open + leftBehind / 2);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        const auto restore = qScopeGuard([&before] { ::setrlimit(RLIMIT_NOFILE, &before); });

        RecoveryStore nextStart(dir.path());
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        QVERIFY(found);
        QCOMPARE(found->filePath, newest);
        // The window goes on: files open as before.
        QList<int> opened;
        for (int i = 0; i < leftBehind / 4; ++i)
            opened.append(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        for (const int fd : opened)
            if (fd >= 0)
                ::close(fd);
        QVERIFY(!opened.contains(-1));
        QCOMPARE(filesIn(dir.path()).filter(QStringLiteral(".lock")).size(), 1);
    }

    // A write that fails (the disk full, the file size limit) never costs the version before, and
    // leaves nothing of its own.
    void failedSaveKeepsTheFileBefore()
    {
        QTemporaryDir dir;
        RecoveryStore window(dir.path());
        window.save(NameValueList({QStringLiteral("q=kept")}),
                    {QString(), QString(), -1, at("2026-12-14T09:00:00Z")});
        QFile kept(window.filePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray before = kept.readAll();
        kept.close();
        {
            // The file size limit refuses every byte, as a full disk does.
            rlimit limit{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
            const rlimit unlimited = limit;
            limit.rlim_cur = 0;
            const auto signal = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            const auto restore = qScopeGuard([&unlimited, signal] {
                ::setrlimit(RLIMIT_FSIZE, &unlimited);
                std::signal(SIGXFSZ, signal);
            });
            try {
                window.save(NameValueList({QStringLiteral("q=lost")}),
                            {QString(), QString(), -1, at("2026-12-14T10:00:00Z")});
                QFAIL("the save went through");
            } catch (const PelkoError &error) {
                QVERIFY2(error.message().contains(window.filePath()), qPrintable(error.message()));
            }
        }
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        QCOMPARE(filesIn(dir.path()),
                 (QStringList{QFileInfo(window.filePath()).fileName(),
                              QFileInfo(window.filePath()).fileName() + QStringLiteral(".lock")}));
    }

    // The window saves on a worker and removes on its own thread: a save that a removal overtook,
    // before it began or while it ran, brings nothing back.
    void removalOvertakesASave()
    {
        QTemporaryDir dir;
        RecoveryStore window(dir.path());
        const RecoveryPlace place{QString(), QString(), -1, at("2026-12-14T09:00:00Z")};
        const quint64 seen = window.removals();
        window.remove();
        window.save(NameValueList({QStringLiteral("q=saved meanwhile")}), place, seen);
        QCOMPARE(filesIn(dir.path()), QStringList());

        // Removed while the save runs (or, on a fast disk, just after): nothing either way.
        const NameValueList large({QStringLiteral("q=") + QString(32 * 1024 * 1024, u'x')});
        const quint64 beforeSaving = window.removals();
        std::atomic<bool> saved{false};
        std::thread saving([&] {
            window.save(large, place, beforeSaving);
            saved = true;
        });
        while (!saved && filesIn(dir.path()).filter(QStringLiteral(".new")).isEmpty()) {
        }
        window.remove();
        saving.join();
        QCOMPARE(filesIn(dir.path()), QStringList());
    }
};

PELKO_TEST(RecoveryStoreTest)
#include "RecoveryStoreTest.moc"
