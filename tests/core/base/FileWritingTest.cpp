/*
 * Runs writeFileAtOnce and writeNewFile against real files, links and folders, then looks at the
 * bytes, the mode and the names left behind. writeNewFile answers false when the name is taken,
 * while writeFileAtOnce replaces what is there, follows links and throws PelkoError when it cannot
 * write. Every test function works in a temporary folder of its own, so an exact listing of that
 * folder shows whatever a write left over.
 */
#include "core/base/FileWriting.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>
#include <vector>

// Documents written with one entry made in their folder: a new file appears only complete and
// with the permissions a new file gets, an existing one is replaced as before, and nothing else
// is ever left in the folder.
class FileWritingTest : public QObject
{
    Q_OBJECT

    static QByteArray readBytes(const QString &path)
    {
        // A file that cannot be opened gives a text no test writes, so it is not mistaken for an
        // empty file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static QStringList entries(const QString &folder)
    {
        // Hidden shows names that begin with a dot, and System shows links that lead nowhere and
        // special files. Without these two a leftover could go unseen. The names are sorted
        // because callers compare them with a fixed list.
        QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

private slots:
    // A name that anything has is left as it is: the caller replaces it the careful way.
    void aNewFileOnlyWhereNothingHasTheName_data()
    {
        QTest::addColumn<QString>("there"); // what has the name first
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a file") << "file" << false;
        // The name is taken although QFileInfo::exists would say no for it, since that looks at
        // the target of a link.
        QTest::newRow("a link that leads nowhere") << "link" << false;
        QTest::newRow("a folder") << "folder" << false;
    }

    void aNewFileOnlyWhereNothingHasTheName()
    {
        QFETCH(QString, there);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("letter.docx"));
        if (there == u"file")
            writeFileAtOnce(path, "kept");
        else if (there == u"link")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.docx")), path));
        else if (there == u"folder")
            QVERIFY(QDir().mkdir(path));
        QCOMPARE(writeNewFile(path, "new"), written);
        // Only where a regular file is expected is there something to read: the new bytes, or the
        // old ones untouched. The rows with a link and a folder are judged by the listing and the
        // returned value.
        if (written || there == u"file")
            QCOMPARE(readBytes(path), written ? QByteArray("new") : QByteArray("kept"));
        // In the link row a write that followed the link would have made its target.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.docx"))));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("letter.docx")});
    }

    void filesGetTheModeOfANewOrOfTheReplacedFile_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("existingMode"); // -1: no file there
        QTest::addColumn<int>("expectedMode");
        // A new file asks for 0666 and the umask takes bits away: 0666 without 022 is 0644,
        // without 077 it is 0600, without 002 it is 0664.
        QTest::newRow("new, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new, umask 077") << 077 << -1 << 0600;
        QTest::newRow("new, umask 002") << 002 << -1 << 0664;
        QTest::newRow("replaced 0640, umask 022") << 022 << 0640 << 0640;
    }

    void filesGetTheModeOfANewOrOfTheReplacedFile()
    {
        QFETCH(int, umask);
        QFETCH(int, existingMode);
        QFETCH(int, expectedMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("letter.docx"));
        if (existingMode >= 0) {
            // The old content is longer than the new, so writing over it without cutting it off
            // would leave a tail that the comparison of bytes finds. chmod then sets the exact
            // mode, whatever the umask of the run.
            writeFileAtOnce(path, "old and longer");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)) == 0);
        }
        // The umask belongs to the whole process, so it is changed for the one call and put back
        // before the checks, which leave the function as soon as one fails.
        const mode_t before = ::umask(mode_t(umask));
        writeFileAtOnce(path, "new");
        ::umask(before);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask keeps the permission, set-id and sticky bits and drops the file type that
        // st_mode also holds.
        QCOMPARE(int(info.st_mode & 07777), expectedMode);
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("letter.docx")});
    }

    void linksAreFollowedAsWhenReplacing()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.docx"));
        const QString link = dir.filePath(QStringLiteral("link.docx"));
        writeFileAtOnce(target, "old");
        // The target is relative, so it has to be resolved from the folder of the link, not from
        // the working directory.
        QVERIFY(QFile::link(QStringLiteral("real.docx"), link));
        writeFileAtOnce(link, "through the link");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("through the link"));
        // A link to a file not made yet makes it.
        const QString dangling = dir.filePath(QStringLiteral("dangling.docx"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("later.docx")), dangling));
        writeFileAtOnce(dangling, "made");
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("later.docx"))), QByteArray("made"));
    }

    void whatCannotBeWrittenIsRefusedWithTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder there") << "folder"
                                        << "it is a folder";
        QTest::newRow("no such folder") << "missing/letter.docx"
                                        << "No such file or directory";
    }

    void whatCannotBeWrittenIsRefusedWithTheReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        try {
            writeFileAtOnce(dir.filePath(name), "document");
            QFAIL("it was written");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        // The refused write must leave neither a part of the document nor a helper file; only the
        // folder made above remains.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("folder")});
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }

    // Threads writing into one folder at once, as a batch's rows do: every file whole.
    void threadsWritingIntoOneFolderEachWriteTheirFilesWhole()
    {
        QTemporaryDir dir;
        constexpr int threads = 6;
        constexpr int files = 40;
        std::vector<std::thread> writers;
        for (int thread = 0; thread < threads; ++thread) {
            // The number is captured by value because the loop goes on changing it while threads
            // run. The folder is captured by reference and outlives them, as they are joined
            // below.
            writers.emplace_back([&dir, thread] {
                // Length and letter tell the files apart: file 5 of thread 2 is 1005 times the
                // letter c. A file cut short or mixed with another thread's bytes cannot match.
                for (int file = 0; file < files; ++file)
                    writeFileAtOnce(dir.filePath(QStringLiteral("%1-%2.docx").arg(thread).arg(file)),
                                    QByteArray(1000 + file, char('a' + thread)));
            });
        }
        // The checks start only after all writers have ended, so they see finished files and run
        // in the test's own thread.
        for (std::thread &writer : writers)
            writer.join();
        QCOMPARE(entries(dir.path()).size(), qsizetype(threads * files));
        for (int thread = 0; thread < threads; ++thread) {
            for (int file = 0; file < files; ++file)
                QCOMPARE(readBytes(dir.filePath(QStringLiteral("%1-%2.docx").arg(thread).arg(file))),
                         QByteArray(1000 + file, char('a' + thread)));
        }
    }
};

PELKO_TEST(FileWritingTest)
#include "FileWritingTest.moc"
