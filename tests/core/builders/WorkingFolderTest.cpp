/*
 * Checks where temporary working folders are created, what they are named and how they are
 * removed. The code under test reads TMP, TMPDIR and TEMP, so init saves and unsets them before
 * each test and cleanup puts them back; a test then sets only what it needs. WorkingFolder is
 * exercised through its lifetime, with the folder made on construction and gone after destruction,
 * while DeleteDirRecursive is called directly on a prepared tree.
 */
#include "core/builders/WorkingFolder.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class WorkingFolderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The variables' values from before the test, by name. An empty value means unset, since
    // qgetenv returns an empty array for both cases.
    QMap<QByteArray, QByteArray> m_saved;

    static bool writeFile(const QString &path, const QByteArray &bytes = "x")
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void init()
    {
        for (const char *name : {"TMP", "TMPDIR", "TEMP"}) {
            m_saved[name] = qgetenv(name);
            qunsetenv(name);
        }
    }

    // Runs after a failed test too, so a changed TMP does not leak into later tests in the same
    // process.
    void cleanup()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isEmpty())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

    void temporaryFolderFollowsTheEnvironmentInOrder_data()
    {
        QTest::addColumn<QString>("tmp");
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none set") << QString() << QString() << QString() << QStringLiteral("/tmp");
        QTest::newRow("TMP first") << QStringLiteral("/a") << QStringLiteral("/b") << QStringLiteral("/c")
                                   << QStringLiteral("/a");
        QTest::newRow("then TMPDIR") << QString() << QStringLiteral("/b") << QStringLiteral("/c")
                                     << QStringLiteral("/b");
        QTest::newRow("then TEMP") << QString() << QString() << QStringLiteral("/c") << QStringLiteral("/c");
    }

    void temporaryFolderFollowsTheEnvironmentInOrder()
    {
        QFETCH(QString, tmp);
        QFETCH(QString, tmpdir);
        QFETCH(QString, temp);
        QFETCH(QString, chosen);
        const QList<QPair<const char *, QString>> values = {{"TMP", tmp}, {"TMPDIR", tmpdir}, {"TEMP", temp}};
        for (const auto &[name, value] : values) {
            // An empty cell leaves the variable unset, as init left it, so the rows test missing
            // variables and not ones set to an empty string.
            if (!value.isEmpty())
                qputenv(name, value.toLocal8Bit());
        }
        QCOMPARE(TemporaryFolderPath(), chosen);
    }

    void folderIsAFreshGuidInTmpWhenNothingIsSet()
    {
        // Declared outside the inner block so that the path can still be checked after both
        // folders have been destroyed.
        QString path;
        {
            WorkingFolder folder;
            path = folder.path();
            // The name is 32 uppercase hex digits, a GUID without its braces and dashes.
            QVERIFY2(QRegularExpression(QStringLiteral("^/tmp/[0-9A-F]{32}$")).match(path).hasMatch(),
                     qPrintable(path));
            QVERIFY(QFileInfo(path).isDir());
            // Puts a file in the folder, so the destructor has to remove content and not just an
            // empty directory.
            QVERIFY(writeFile(path + QStringLiteral("/part.xml")));
            WorkingFolder other;
            QVERIFY(other.path() != path);
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    void folderIsMadeInsideAPathEndingWithASeparator()
    {
        // With TMP as "/x/", the folder must come out as "/x/<name>", whose parent is "/x"; the
        // comparison is with the path without the separator.
        qputenv("TMP", (m_dir.path() + u'/').toLocal8Bit());
        WorkingFolder folder;
        QCOMPARE(QFileInfo(folder.path()).path(), m_dir.path());
    }

    void folderThatCannotBeMadeIsAnError()
    {
        // "missing" does not exist either, so this also shows that absent parent folders are not
        // created on the way.
        qputenv("TMP", m_dir.filePath(QStringLiteral("missing/deeper")).toLocal8Bit());
        QVERIFY_THROWS_EXCEPTION(PelkoError, WorkingFolder());
    }

    void deleteDirRecursiveRemovesReadOnlyContentButNothingALinkPointsTo()
    {
        const QString outside = m_dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeFile(outside + QStringLiteral("/keep.txt")));

        const QString root = m_dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/a/b")));
        // Qt directory listings leave out dot files unless asked for them, and one left behind
        // would keep the root from being removed.
        QVERIFY(writeFile(root + QStringLiteral("/.hidden")));
        QVERIFY(writeFile(root + QStringLiteral("/a/b/part.xml")));
        QVERIFY(QFile::link(outside, root + QStringLiteral("/a/link")));
        QFile::setPermissions(root + QStringLiteral("/a/b/part.xml"), QFile::ReadOwner);
        // Permissions change last, because no file can be added to a/b once it is read-only. On
        // Unix, removing part.xml needs write permission on a/b rather than on the file, so the
        // deletion must restore that first.
        QFile::setPermissions(root + QStringLiteral("/a/b"), QFile::ReadOwner | QFile::ExeOwner);

        DeleteDirRecursive(root + u'/');
        QVERIFY(!QFileInfo::exists(root));
        // The link goes, its target stays: following a/link as if it were a subfolder would have
        // deleted keep.txt.
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    }

    void deleteDirRecursiveOfAMissingFolderDoesNothing()
    {
        DeleteDirRecursive(m_dir.filePath(QStringLiteral("never")));
        QVERIFY(QFileInfo(m_dir.path()).isDir());
    }
};

PELKO_TEST(WorkingFolderTest)
#include "WorkingFolderTest.moc"
