// `cmake --install` of this build into a staging folder: everything lands where a Linux desktop
// and the shell find it, and the installed programs find their edition.
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPrefix = QStringLiteral("/opt/pelko test");

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a program to its end; its exit code, or -1 when it did not run.
int Run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
        QString *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (process.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), qPrintable(text));
    return process.exitCode();
}

} // namespace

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
        environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
        QCOMPARE(Run(QStringLiteral(PELKO_CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(PELKO_BUILD_DIR),
                      QStringLiteral("--prefix"), kPrefix},
                     environment),
                 0);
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
        for (const QString &program : {QStringLiteral("pelko"), QStringLiteral("pelko-build")}) {
            const QFileInfo link(m_root + QStringLiteral("/bin/") + program);
            QVERIFY(link.isSymLink());
            QCOMPARE(link.canonicalFilePath(), QFileInfo(app + program).canonicalFilePath());
        }

        // Started through its link, pelko-build builds from the installed edition.
        const QString output = m_stage.filePath(QStringLiteral("letter.txt"));
        QCOMPARE(
            Run(m_root + QStringLiteral("/bin/pelko-build"),
                {QStringLiteral("--project"), QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"),
                 QStringLiteral("--template"), QStringLiteral("Offer letter.txt"), QStringLiteral("--output"),
                 output},
                QProcessEnvironment::systemEnvironment()),
            0);
        QVERIFY(ReadText(output).contains(QStringLiteral("Marta Kowalski")));
    }

    void menuEntryOpensProjectFilesWithTheInstalledProgram()
    {
        const QString entryPath = m_root + QStringLiteral("/share/applications/pelko.desktop");
        const QStringList lines = ReadText(entryPath).split(u'\n');
        QVERIFY(
            lines.contains(QStringLiteral("Exec=\"") + kPrefix + QStringLiteral("/lib/pelko/pelko\" %F")));
        QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-pelko-project;")));
        QVERIFY(lines.contains(QStringLiteral("Icon=pelko")));
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/share/icons/hicolor/scalable/apps/pelko.svg")));

        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
        QString complaints;
        QCOMPARE(Run(validate, {entryPath}, QProcessEnvironment::systemEnvironment(), &complaints), 0);
        QCOMPARE(complaints.trimmed(), QString());
    }

    void projectTypeIsKnownByItsExtension()
    {
        // The database the desktop reads is built from the installed type, as after a real install.
        const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        QVERIFY2(!update.isEmpty(), "update-mime-database (shared-mime-info) is missing");
        const QString mime = m_root + QStringLiteral("/share/mime");
        QCOMPARE(Run(update, {mime}, QProcessEnvironment::systemEnvironment()), 0);
        QVERIFY(ReadText(mime + QStringLiteral("/globs2"))
                    .split(u'\n')
                    .contains(QStringLiteral("50:application/x-pelko-project:*.pelq")));
    }
};

PELKO_TEST(InstallTest)
#include "InstallTest.moc"
