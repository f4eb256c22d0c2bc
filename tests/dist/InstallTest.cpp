// `cmake --install` of this build into a staging folder: everything lands where a Linux desktop
// and the shell find it, and the installed programs find their edition.
#include "common/TestRegistry.h"
#include "dist/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The space shows whether paths are quoted where they need to be, as in the menu entry's Exec
// line.
const QString kPrefix = QStringLiteral("/opt/pelko test");

// The width and height a PNG file's header gives, or 0 x 0 when it is no PNG.
QSize pngSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // 24 bytes are enough: the signature fills 0 to 7, the first chunk's length 8 to 11, its type
    // IHDR 12 to 15, then come width and height with four bytes each.
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    // PNG stores numbers with the highest byte first: 00 00 01 00 is 256. Without the uchar casts
    // a byte such as 0x80, the low byte of 128, could turn negative where char is signed.
    const auto big = [&head](int at) {
        return int((uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) |
                   uchar(head[at + 3]));
    };
    return {big(16), big(20)};
}

} // namespace

// initTestCase() installs once into m_stage, and the other tests look at the result under m_root.
// What they add themselves, a built letter and the type database, also stays in the staging folder
// and goes with it.
class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_stage;
    QString m_root; // the prefix inside the staging folder

private slots:
    void initTestCase()
    {
        QVERIFY(m_stage.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the paths it installs to, so the real /opt isn't touched,
        // while the prefix written into installed files stays free of the staging folder.
        environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
        QCOMPARE(run(QStringLiteral(PELKO_CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(PELKO_BUILD_DIR),
                      QStringLiteral("--prefix"), kPrefix},
                     environment),
                 0);
        // Plain joining works because kPrefix starts with a slash.
        m_root = m_stage.path() + kPrefix;
    }

    void programsLinkedIntoBinFindTheirEdition()
    {
        const QString app = m_root + QStringLiteral("/lib/pelko/");
        for (const QString &entry : {QStringLiteral("pelko"), QStringLiteral("pelko-build"),
                                     QStringLiteral("Contents/Resources/Dorvapp/config.txt"),
                                     QStringLiteral("Contents/Resources/Dorvapp/vars.txt"),
                                     QStringLiteral("Contents/Resources/Dorvapp/Images/top_banner.png"),
                                     QStringLiteral("Contents/Resources/Dorvapp/Templates/Offer letter.docx"),
                                     QStringLiteral("Contents/Resources/translations/pelko_de.qm"),
                                     QStringLiteral("Contents/Resources/translations/pelko_fr.qm")})
            QVERIFY2(QFileInfo::exists(app + entry), qPrintable(entry));
        // The edition itself lies with the other shared data, linked from the program folder.
        const QFileInfo edition(app + QStringLiteral("Contents"));
        QVERIFY(edition.isSymLink());
        // Both sides are resolved through their links. A link to the bare prefix would lead out of
        // the staging folder and not match, so it has to work from wherever the tree lies.
        QCOMPARE(edition.canonicalFilePath(),
                 QFileInfo(m_root + QStringLiteral("/share/pelko/Contents")).canonicalFilePath());
        for (const QString &program : {QStringLiteral("pelko"), QStringLiteral("pelko-build")}) {
            const QFileInfo link(m_root + QStringLiteral("/bin/") + program);
            QVERIFY(link.isSymLink());
            QCOMPARE(link.canonicalFilePath(), QFileInfo(app + program).canonicalFilePath());
        }

        // Started through its link, pelko-build builds from the installed edition.
        const QString output = m_stage.filePath(QStringLiteral("letter.txt"));
        // The template is given by name alone, so the program has to find the edition from its
        // real place in lib/pelko although it was started through bin.
        QCOMPARE(
            run(m_root + QStringLiteral("/bin/pelko-build"),
                {QStringLiteral("--project"), QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"),
                 QStringLiteral("--template"), QStringLiteral("Offer letter.txt"), QStringLiteral("--output"),
                 output},
                QProcessEnvironment::systemEnvironment()),
            0);
        // Exit status 0 doesn't show what was written, so the text itself is checked.
        QVERIFY(readText(output).contains(QStringLiteral("Marta Kowalski")));
    }

    void menuEntryOpensProjectFilesWithTheInstalledProgram()
    {
        const QString entryPath = m_root + QStringLiteral("/share/applications/pelko.desktop");
        const QStringList lines = readText(entryPath).split(u'\n');
        // Whole lines are compared. The path is the prefix without the staging folder, quoted
        // because of its space, and %F lets the desktop hand over several files at once.
        QVERIFY(
            lines.contains(QStringLiteral("Exec=\"") + kPrefix + QStringLiteral("/lib/pelko/pelko\" %F")));
        QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-pelko-project;")));
        QVERIFY(lines.contains(QStringLiteral("Icon=pelko")));
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/share/icons/hicolor/scalable/apps/pelko.svg")));

        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing tool fails the test instead of skipping it, here and in the tests below.
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
        QString complaints;
        QCOMPARE(run(validate, {entryPath}, QProcessEnvironment::systemEnvironment(), &complaints), 0);
        // The validator can print warnings and still exit with 0, so its output has to be empty
        // too.
        QCOMPARE(complaints.trimmed(), QString());
    }

    void iconInTheSizesDesktopsAskFor()
    {
        const QString hicolor = m_root + QStringLiteral("/share/icons/hicolor/");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // One arg() call fills both %1 marks: 16 gives "16x16/apps/pelko.png".
            const QString icon = hicolor + QStringLiteral("%1x%1/apps/pelko.png").arg(size);
            // The size comes from the picture's own header, so an icon put in the wrong size's
            // folder fails.
            QCOMPARE(pngSize(icon), QSize(size, size));
        }
    }

    void softwareCentreMetadataIsValid()
    {
        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        QVERIFY2(!appstream.isEmpty(), "appstreamcli (appstream) is missing");
        const QStringList found = QDir(m_root + QStringLiteral("/share/metainfo"))
                                      .entryList({QStringLiteral("*.metainfo.xml")}, QDir::Files);
        // Has to come before first(), which needs a list that isn't empty.
        QCOMPARE(found.size(), 1);
        const QString metainfo = m_root + QStringLiteral("/share/metainfo/") + found.first();
        QString report;
        // --no-net keeps the validator from checking web addresses, so the test also works
        // offline.
        QCOMPARE(run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &report),
                 0);

        // It names the menu entry installed beside it and the project files' type.
        const QString text = readText(metainfo);
        // The id must be the file name of the menu entry, whose presence the next line checks. The
        // media type further down is the same one the entry lists under MimeType.
        QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">pelko.desktop</launchable>")));
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/share/applications/pelko.desktop")));
        QVERIFY(text.contains(QStringLiteral("<mediatype>application/x-pelko-project</mediatype>")));
        QVERIFY(text.contains(QStringLiteral("<screenshot type=\"default\">")));
        QVERIFY(QFileInfo(m_root + QStringLiteral("/share/doc/pelko/copyright")).size() > 0);
    }

    void manualPagesReadWithoutWarnings_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("pelko") << QStringLiteral("pelko.1.gz");
        QTest::newRow("pelko-build") << QStringLiteral("pelko-build.1.gz");
    }

    void manualPagesReadWithoutWarnings()
    {
        QFETCH(QString, page);
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        QVERIFY2(!man.isEmpty(), "man (man-db) is missing");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A fixed width and locale make the output independent of the terminal and the user's
        // language; translated headings wouldn't be found below.
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QProcess process;
        process.setProcessEnvironment(environment);
        // -l formats the given file instead of searching the system's manual pages, and --warnings
        // makes the formatter report problems on standard error, which must stay empty.
        process.start(man, {QStringLiteral("--warnings"), QStringLiteral("-l"),
                            m_root + QStringLiteral("/share/man/man1/") + page});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // The newlines on both sides demand a heading alone on its line and not indented, so the
        // same word in running text doesn't count.
        for (const char *section :
             {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"})
            QVERIFY2(text.contains(u'\n' + QLatin1String(section) + u'\n'), section);
        // The data folder the page names is the one this install put the edition in.
        QVERIFY(text.contains(kPrefix + QStringLiteral("/lib/pelko/Contents/Resources/Dorvapp/")));
    }

    void projectTypeIsKnownByItsExtension()
    {
        // The database the desktop reads is built from the installed type, as after a real install.
        const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        QVERIFY2(!update.isEmpty(), "update-mime-database (shared-mime-info) is missing");
        const QString mime = m_root + QStringLiteral("/share/mime");
        // The tool reads the type descriptions in the packages folder under mime and writes its
        // index files, globs2 among them, beside it. It has to run before the check below.
        QCOMPARE(run(update, {mime}, QProcessEnvironment::systemEnvironment()), 0);
        // A globs2 line is weight, type and pattern, and 50 is the weight a pattern gets when its
        // description sets none. Comparing a whole line rules out a longer pattern that only
        // starts the same.
        QVERIFY(readText(mime + QStringLiteral("/globs2"))
                    .split(u'\n')
                    .contains(QStringLiteral("50:application/x-pelko-project:*.pelq")));
    }
};

PELKO_TEST(InstallTest)
#include "InstallTest.moc"
