/*
 * Checks that answers saved by one RecoveryStore are offered to a later one when the first ended
 * without removing them, and not while it still runs. Some tests let a store go out of scope to
 * leave its file behind; one starts a separate process and kills it, which no destructor can
 * soften. A found file stays claimed by the store that found it until it is discarded or that
 * store ends.
 */
#include "core/session/RecoveryStore.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Reads the offset and any milliseconds, so one moment can be written in two time zones.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Hidden files are included, so a leftover whose name starts with a dot would be noticed too.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class RecoveryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // The second row has an empty line and one without an equals sign, and the third a project
    // path with a line break. Those would upset a file format that trusted lines to be well
    // formed, yet they must come back unchanged.
    void answersComeBackWithTheirProjectAndTime_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("project");
        QTest::newRow("new project, no answers") << QStringList() << QString();
        QTest::newRow("answers as a project holds them")
            << QStringList{QStringLiteral("clientname=Zoë"), QStringLiteral("notes=two\\nlines \\ kept"),
                           QString(), QStringLiteral("a line without an equals sign"),
                           QStringLiteral("plan=")}
            << QStringLiteral("/home/ann/Offers/Glass 100%.pelq");
        QTest::newRow("a file name with a line break")
            << QStringList{QStringLiteral("q=1")} << QStringLiteral("/tmp/odd\nname=x.pelq");
    }

    void answersComeBackWithTheirProjectAndTime()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, project);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("made on the first save"));
        QString written;
        {
            RecoveryStore window(folder);
            QCOMPARE(window.filePath(), QString());
            window.save(NameValueList({QStringLiteral("older=answers")}), QString(),
                        at("2026-12-14T14:00:00Z"));
            written = window.filePath();
            // A store keeps to one file: the second save replaces the first, so the older answers
            // must not be found later and the path stays the same.
            window.save(NameValueList(lines), project, at("2026-12-14T14:32:05.250+01:00"));
            QCOMPARE(window.filePath(), written);
            // The answers may be private: for no one else to read.
            const QFile::Permissions permissions = QFile::permissions(written);
            QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
            QVERIFY(!(permissions &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
        } // ended without removing, as a crash would leave it

        RecoveryStore nextStart(folder);
        const QList<RecoveredAnswers> found = nextStart.findLeftBehind();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).FilePath, written);
        QCOMPARE(found.at(0).Answers.lines(), lines);
        QCOMPARE(found.at(0).ProjectPath, project);
        // Saved as 14:32:05.250 at one hour ahead of UTC, which is 13:32:05.250 in UTC. The moment
        // has to survive to the millisecond, whatever zone it is given in.
        QCOMPARE(found.at(0).Written, at("2026-12-14T13:32:05.250Z"));
    }

    void aLiveWindowsFileIsNeverOffered()
    {
        QTemporaryDir dir;
        RecoveryStore window(dir.path());
        window.save(NameValueList({QStringLiteral("q=1")}), QString(), at("2026-12-14T14:32:00Z"));
        RecoveryStore secondWindow(dir.path());
        QCOMPARE(secondWindow.findLeftBehind().size(), 0);
        QCOMPARE(window.findLeftBehind().size(), 0); // nor its own

        // Removed once the answers are safe: nothing stays behind, not even the lock.
        window.remove();
        QCOMPARE(window.filePath(), QString());
        QCOMPARE(filesIn(dir.path()), QStringList());
        // Removing when there is nothing left must do no harm.
        window.remove();
    }

    void killedWindowsAnswersAreFoundByTheNextStart()
    {
        QTemporaryDir dir;
        QProcess writer;
        // The arguments are the folder, the project path, the time and then the answer lines, in
        // the order the writer reads them.
        writer.start(QStringLiteral(PELKO_RECOVERY_WRITER),
                     {dir.path(), QStringLiteral("/home/ann/Offer.pelq"),
                      QStringLiteral("2026-12-14T14:32:00Z"), QStringLiteral("clientname=Ann Lee"),
                      QStringLiteral("notes=first\\nsecond")});
        QVERIFY(writer.waitForStarted());
        QByteArray said;
        // Output may arrive in pieces, so it is gathered until the whole word is there. The loop
        // also ends when nothing comes for 30 seconds or the process stops, and the next check
        // then shows its error output.
        while (!said.contains("saved\n") && writer.waitForReadyRead(30000))
            said += writer.readAllStandardOutput();
        QVERIFY2(said.contains("saved\n"), writer.readAllStandardError().constData());

        RecoveryStore whileItRuns(dir.path());
        QCOMPARE(whileItRuns.findLeftBehind().size(), 0);

        // SIGKILL cannot be caught, so the writer gets no chance to tidy up its file or lock.
        // Waiting for its end makes sure that it is gone before the next start looks.
        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        RecoveryStore nextStart(dir.path());
        const QList<RecoveredAnswers> found = nextStart.findLeftBehind();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).Answers.lines(),
                 (QStringList{QStringLiteral("clientname=Ann Lee"), QStringLiteral("notes=first\\nsecond")}));
        QCOMPARE(found.at(0).ProjectPath, QStringLiteral("/home/ann/Offer.pelq"));
        QCOMPARE(found.at(0).Written, at("2026-12-14T14:32:00Z"));
        // Asked again, the same start still offers it; a third start does not while it does.
        QCOMPARE(nextStart.findLeftBehind().size(), 1);
        RecoveryStore thirdStart(dir.path());
        QCOMPARE(thirdStart.findLeftBehind().size(), 0);

        // Discarding takes away the file and its lock together, leaving the folder empty, so no
        // other start can find them.
        nextStart.discard(found.at(0));
        QCOMPARE(filesIn(dir.path()), QStringList());
        QCOMPARE(thirdStart.findLeftBehind().size(), 0);
    }

    void newestFirstAndUnreadableFilesLeftAlone()
    {
        QTemporaryDir dir;
        // The times are written neither rising nor falling, so the expected order cannot come
        // about by the order of writing alone. Each store ends with its turn of the loop and
        // leaves a file of its own.
        for (const char *time : {"2026-12-14T09:00:00Z", "2026-12-14T11:00:00Z", "2026-12-14T10:00:00Z"}) {
            RecoveryStore window(dir.path());
            window.save(NameValueList({QStringLiteral("time=") + QString::fromLatin1(time)}), QString(),
                        at(time));
        }
        const QString foreign = dir.filePath(QStringLiteral("foreign.recovery"));
        {
            QFile file(foreign);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not written by a window\n\nq=1\n");
        }
        RecoveryStore nextStart(dir.path());
        QStringList times;
        for (const RecoveredAnswers &found : nextStart.findLeftBehind())
            times.append(found.Answers.value(QStringLiteral("time")));
        QCOMPARE(times,
                 (QStringList{"2026-12-14T11:00:00Z", "2026-12-14T10:00:00Z", "2026-12-14T09:00:00Z"}));
        // A file that cannot be understood is not listed, but it is not deleted either, since it
        // may belong to something else.
        QVERIFY(QFileInfo::exists(foreign));
        // Its lock is not kept: another start may look at it again.
        RecoveryStore other(dir.path());
        QCOMPARE(other.findLeftBehind().size(), 0);
        QVERIFY(!QFileInfo::exists(foreign + QStringLiteral(".lock")));
    }
};

PELKO_TEST(RecoveryStoreTest)
#include "RecoveryStoreTest.moc"
