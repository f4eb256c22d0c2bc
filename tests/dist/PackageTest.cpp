// The Debian package of this build, installed into the machine with apt-get, used from /usr/bin,
// and removed again. It changes the machine, so it runs only as root in continuous integration
// (CI set); elsewhere it is skipped.
#include "common/TestRegistry.h"
#include "dist/RunProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Both dpkg-query and apt-get get this name, but the package file name and the paths checked below
// spell it out again, so a rename has to change those too.
const QString kPackage = QStringLiteral("pelko");

// apt-get, waiting for the package database while another apt-get or dpkg holds it.
int aptGet(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    return run(QStringLiteral("apt-get"),
               QStringList{QStringLiteral("-o"), QStringLiteral("DPkg::Lock::Timeout=600")} + arguments,
               environment, nullptr, 900000);
}

bool installed()
{
    QProcess query;
    query.start(QStringLiteral("dpkg-query"),
                {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), kPackage});
    query.waitForFinished(60000);
    return query.readAllStandardOutput().contains("install ok installed");
}

} // namespace

class PackageTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Full path inside m_folder, set near the end of initTestCase; the file goes when the folder
    // does.
    QString m_deb;
    // Stays false until apt-get has reported success, which keeps cleanupTestCase from purging a
    // package that was there before.
    bool m_installedHere = false;

private slots:
    void initTestCase()
    {
#ifdef PELKO_SANITIZED
        QSKIP("The package is made from the normal build, not the sanitized one.");
#endif
        if (qEnvironmentVariableIsEmpty("CI") || geteuid() != 0)
            QSKIP("Installs the package into this machine: runs only as root with CI set.");
        if (installed())
            QSKIP("A pelko package is installed already; it is left as it is.");
        QVERIFY(m_folder.isValid());

        // CPack on this build, as scripts/package runs it: nothing is compiled again.
        QProcess cpack;
        cpack.setWorkingDirectory(QStringLiteral(PELKO_BUILD_DIR));
        cpack.setProcessChannelMode(QProcess::MergedChannels);
        cpack.start(QStringLiteral(PELKO_CPACK_COMMAND),
                    {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_folder.path()});
        QVERIFY(cpack.waitForFinished(600000));
        QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());
        m_deb = m_folder.filePath(QStringLiteral("pelko_" PELKO_VERSION "_amd64.deb"));
        QVERIFY2(QFileInfo::exists(m_deb), qPrintable(QDir(m_folder.path()).entryList().join(u' ')));
    }

    void cleanupTestCase()
    {
        // Whatever failed, the machine is left without the package.
        if (m_installedHere && installed())
            aptGet({QStringLiteral("purge"), QStringLiteral("-y"), kPackage});
    }

    void packageDeclaresWhatItNeeds()
    {
        QString depends;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")},
                     &depends),
                 0);
        // Read from the libraries the programs link, with their versions.
        QVERIFY2(depends.contains(QStringLiteral("libqt6widgets6 (>=")), qPrintable(depends));
        QVERIFY2(depends.contains(QStringLiteral("libdeflate0 (>=")), qPrintable(depends));
        QString suggests;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Suggests")},
                     &suggests),
                 0);
        QVERIFY2(suggests.contains(QStringLiteral("libreoffice-writer")), qPrintable(suggests));
    }

    void lintianFindsNoError()
    {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        QVERIFY2(!lintian.isEmpty(), "lintian is missing");
        QString report;
        // Exit code 0: no error (warnings and notes are listed, and allowed).
        const int code = run(lintian,
                             {QStringLiteral("--tag-display-limit"), QStringLiteral("0"),
                              QStringLiteral("--display-info"), m_deb},
                             &report, 600000);
        QVERIFY2(code == 0, qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral("\nE: ")) && !report.startsWith(QStringLiteral("E: ")),
                 qPrintable(report));
        // The programs are hardened as Debian asks (HardeningTest looks at them in the build).
        QVERIFY2(!report.contains(QStringLiteral(": hardening-")), qPrintable(report));
    }

    void installedUsedAndRemoved()
    {
        QCOMPARE(aptGet({QStringLiteral("install"), QStringLiteral("-y"), m_deb}), 0);
        m_installedHere = true;
        QVERIFY(installed());

        QString listing;
        QCOMPARE(run(QStringLiteral("dpkg"), {QStringLiteral("-L"), kPackage}, &listing), 0);
        const QStringList files = listing.split(u'\n', Qt::SkipEmptyParts);
        for (const char *path :
             {"/usr/bin/pelko", "/usr/bin/pelko-build", "/usr/lib/pelko/pelko", "/usr/lib/pelko/pelko-build",
              "/usr/lib/pelko/Contents", "/usr/share/pelko/Contents/Resources/Dorvapp/config.txt",
              "/usr/share/pelko/Contents/Resources/Dorvapp/Templates/Offer letter.docx",
              "/usr/share/applications/pelko.desktop", "/usr/share/mime/packages/pelko.xml",
              "/usr/share/icons/hicolor/scalable/apps/pelko.svg",
              "/usr/share/icons/hicolor/16x16/apps/pelko.png",
              "/usr/share/icons/hicolor/256x256/apps/pelko.png", "/usr/share/man/man1/pelko.1.gz",
              "/usr/share/man/man1/pelko-build.1.gz", "/usr/share/bash-completion/completions/pelko-build",
              "/usr/share/doc/pelko/copyright", "/usr/share/doc/pelko/changelog.gz"})
            QVERIFY2(files.contains(QString::fromLatin1(path)), path);
        QVERIFY(!files.filter(QRegularExpression(QStringLiteral("^/usr/share/metainfo/.+\\.metainfo\\.xml$")))
                     .isEmpty());

        // The programs are stripped: no symbols, no debug information.
        for (const QString &program :
             {QStringLiteral("/usr/lib/pelko/pelko"), QStringLiteral("/usr/lib/pelko/pelko-build")}) {
            QString sections;
            QCOMPARE(run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), program},
                         &sections),
                     0);
            QVERIFY2(!sections.contains(QStringLiteral(".debug_info")) &&
                         !sections.contains(QStringLiteral(".symtab")),
                     qPrintable(program));
        }

        // From the shell's path, with the sample edition found beside the real program.
        QString version;
        QCOMPARE(run(QStringLiteral("/usr/bin/pelko-build"), {QStringLiteral("--version")}, &version), 0);
        QVERIFY2(version.contains(QStringLiteral(PELKO_VERSION)), qPrintable(version));
        const QString letter = m_folder.filePath(QStringLiteral("letter.txt"));
        QCOMPARE(
            run(QStringLiteral("/usr/bin/pelko-build"),
                {QStringLiteral("--project"), QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"),
                 QStringLiteral("--template"), QStringLiteral("Offer letter.txt"), QStringLiteral("--output"),
                 letter}),
            0);
        QVERIFY(readText(letter).contains(QStringLiteral("Marta Kowalski")));

        // The manual page, as `man pelko-build` shows it.
        QProcessEnvironment manEnvironment = QProcessEnvironment::systemEnvironment();
        manEnvironment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        QString page;
        QCOMPARE(run(QStringLiteral("man"),
                     {QStringLiteral("-P"), QStringLiteral("cat"), QStringLiteral("pelko-build")},
                     manEnvironment, &page),
                 0);
        QVERIFY2(page.contains(QStringLiteral("EXIT STATUS")) &&
                     page.contains(QStringLiteral("/usr/lib/pelko/Contents/Resources/Dorvapp/")),
                 qPrintable(page));

        // The shell loads the completion on demand, from where the package put it.
        QString completion;
        QCOMPARE(run(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("source /usr/share/bash-completion/bash_completion; "
                                     "__load_completion pelko-build; complete -p pelko-build")},
                     &completion),
                 0);
        QVERIFY2(completion.contains(QStringLiteral("-F _pelko_build pelko-build")), qPrintable(completion));

        // Removed, it leaves none of its files behind.
        QCOMPARE(aptGet({QStringLiteral("purge"), QStringLiteral("-y"), kPackage}), 0);
        QVERIFY(!installed());
        for (const QString &path : files) {
            const QFileInfo entry(path);
            // Folders such as /usr/share/man/man1 are shared with other packages and stay.
            if (entry.isDir() && !entry.isSymLink())
                continue;
            QVERIFY2(!entry.exists() && !entry.isSymLink(), qPrintable(path));
        }
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/lib/pelko")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/share/pelko")));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
PELKO_TEST(PackageTest)
#include "PackageTest.moc"
