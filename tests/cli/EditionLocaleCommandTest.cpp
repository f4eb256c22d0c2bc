/*
 * Runs the pelko-build program as a separate process and compares its exit code, messages and
 * documents with what an edition's locale calls for. Answers go in as project files or CSV rows,
 * and the finished text is read back through textOf, which takes a text file or one part of an
 * office package alike. All output lands in one temporary folder that the test functions share,
 * and initTestCase has to prepare it before a build can write there.
 */
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageFixture.h"

#include <QTemporaryDir>
#include <QTest>

// pelko-build on editions with and without a locale: the German sample edition of the fixtures
// (locale=de-DE) and the sample edition beside the program (no locale), whose documents must stay
// exactly what they were before editions had locales.
class EditionLocaleCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString german() { return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/german-edition"); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The German project: the answers as the wizard records them in that edition.
    QString germanProject(const QByteArray &date = "14.12.2026", const QByteArray &rate = "95,50") const
    {
        // The date goes into the file name as hex because "12/14/2026" would otherwise be taken
        // for nested folders; "14.12.2026" becomes "31342e31322e32303236". The rate is not part of
        // the name, so a second call with the same date overwrites the first project.
        const QString project = path(QStringLiteral("angebot-%1.pelq").arg(QString::fromUtf8(date.toHex())));
        WriteTestFile(project, "kundenname=erika mustermann\ndatebeginn=" + date +
                                   "\nnumberofstundensatz=" + rate + "\nnumberofstunden=40\n");
        return project;
    }

    // The document's text: a text file whole, or an office package's part.
    static QString textOf(const QString &file, const QString &part)
    {
        // An empty part means the whole file. A text file that cannot be opened yields
        // "<unreadable>", so the caller's search fails and no crash follows.
        return QString::fromUtf8(part.isEmpty() ? ReadTestFile(file) : EntryBytes(ReadPackage(file), part));
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs no test function once initTestCase has failed, so a program that was not
        // built shows up here a single time.
        QVERIFY2(QFileInfo(QStringLiteral(PELKO_BUILD_PROGRAM)).isExecutable(), PELKO_BUILD_PROGRAM);
        for (const char *folder : {"out", "sample"})
            QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
    }

    void buildsGermanDatesAndNumbers_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part");
        // The empty part tells textOf to read the output as plain text.
        QTest::newRow("txt") << "Angebot.txt" << QString();
        QTest::newRow("docx") << "Angebot.docx"
                              << "word/document.xml";
    }

    void buildsGermanDatesAndNumbers()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString output = path(QStringLiteral("out/") + templateName);
        // With --strict an answer the locale cannot read ends the build with an exit code, so a
        // misread date or rate cannot slip through as a mere warning.
        const PelkoBuildRun run =
            RunPelkoBuild({"--data-dir", german(), "--project", germanProject(), "--template", templateName,
                           "--output", output, "--seed", "1", "--strict"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString text = textOf(output, part);
        // The values hang together: 28.12.2026 is 14 days after Monday 14.12.2026 and so a Monday
        // too, and 764,00 is eight times 95,50.
        for (const char *expected : {"beginnt am Montag, 14.12.2026;", "folgt am 28.12.2026 (ein Montag)",
                                     "beträgt 95,50 Euro", "also 764,00 Euro"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void batchReadsTheEditionsLocale()
    {
        const QString table = path(QStringLiteral("rows.csv"));
        // The rate 95,50 needs its quotes, since the decimal comma would otherwise split it into
        // two fields. The second row tries a short date and a rate without decimals.
        WriteTestFile(table, "kundenname,datebeginn,numberofstundensatz,numberofstunden\n"
                             "erika mustermann,14.12.2026,\"95,50\",40\n"
                             "max muster,1.3.27,80,10\n");
        // The batch folder is not created beforehand, so the program has to make it. {row} counts
        // the data rows from 1, without the header line.
        const PelkoBuildRun run = RunPelkoBuild(
            {"--batch", table, "--data-dir", german(), "--template", "Angebot.txt", "--output-pattern",
             path(QStringLiteral("batch/{row}.txt")), "--seed", "1", "--jobs", "2", "--strict"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(
            textOf(path(QStringLiteral("batch/1.txt")), {}).contains(QStringLiteral("Montag, 14.12.2026")));
        // 1.3.27 is read day first with a two-digit year and written in full as Monday,
        // 01.03.2027; the plain 80 gains its two decimals.
        const QString second = textOf(path(QStringLiteral("batch/2.txt")), {});
        QVERIFY2(second.contains(QStringLiteral("Montag, 01.03.2027")), qPrintable(second));
        QVERIFY(second.contains(QStringLiteral("beträgt 80,00 Euro")));
    }

    // Answers written the American way are what the German edition cannot read.
    void checkAndStrictBuildsReadTheEditionsLocale()
    {
        const QString project = germanProject("12/14/2026", "95.50");
        // --check needs neither template nor output, and its findings are expected on standard
        // output, not among the errors.
        const PelkoBuildRun check = RunPelkoBuild({"--check", "--data-dir", german(), "--project", project});
        QCOMPARE(check.exitCode, 5);
        QVERIFY2(
            check.out.contains(QStringLiteral("The answer \"12/14/2026\" to datebeginn names no real day "
                                              "(DD.MM.YYYY, such as 31.12.2024)")),
            qPrintable(check.out));
        QVERIFY(check.out.contains(QStringLiteral("The answer \"95.50\" to numberofstundensatz is no number "
                                                  "(such as 1000 or 12,5)")));

        // The same answers give exit code 5 here as well, and the refusal has to come before an
        // output file exists.
        const PelkoBuildRun strict =
            RunPelkoBuild({"--data-dir", german(), "--project", project, "--template", "Angebot.txt",
                           "--output", path(QStringLiteral("refused.txt")), "--strict"});
        QCOMPARE(strict.exitCode, 5);
        QVERIFY(!QFile::exists(path(QStringLiteral("refused.txt"))));
    }

    void unknownLocaleIsAUsageError()
    {
        const QString edition = path(QStringLiteral("unknown-locale"));
        WriteTestFile(edition + QStringLiteral("/config.txt"), "locale=Deutsch\n");
        WriteTestFile(edition + QStringLiteral("/Templates/A.txt"), "[datebeginn]\n");
        // No project is given, so datebeginn stays unanswered; --allow-incomplete keeps that from
        // being the reason the build fails.
        const PelkoBuildRun run = RunPelkoBuild({"--data-dir", edition, "--template", "A.txt", "--output",
                                                 path(QStringLiteral("unknown.txt")), "--allow-incomplete"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Cannot read the edition's locale. config.txt: The locale "
                                                 "\"Deutsch\" is not known.")),
                 qPrintable(run.err));
    }

    // The sample edition has no locale: its documents are byte for byte those it built before
    // editions had locales (the files in fixtures/sample-built). Office packages are compared by
    // the parts the build writes, since their entries carry the time they were written.
    void sampleEditionBuildsAsBefore_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part");
        QTest::newRow("txt") << "Offer letter.txt" << QString();
        QTest::newRow("html") << "Offer letter.html" << QString();
        QTest::newRow("docx") << "Offer letter.docx"
                              << "word/document.xml";
        QTest::newRow("pptx") << "Project kick-off.pptx"
                              << "ppt/slides/slide4.xml";
    }

    void sampleEditionBuildsAsBefore()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString output = path(QStringLiteral("sample/") + templateName);
        const PelkoBuildRun run =
            RunPelkoBuild({"--project", PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq", "--template",
                           templateName, "--output", output, "--seed", "1"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // A stored part is named after its document and the last piece of the part's path: "Offer
        // letter.docx" with "word/document.xml" is kept as "Offer letter.docx.document.xml". Text
        // documents keep their plain name.
        const QString stored = QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample-built/") +
                               templateName + (part.isEmpty() ? QString() : u'.' + part.section(u'/', -1));
        const QByteArray built =
            part.isEmpty() ? ReadTestFile(output) : EntryBytes(ReadPackage(output), part);
        QCOMPARE(built, ReadTestFile(stored));
    }
};

// The moc file included below needs the complete class, so it has to stay after the definition.
PELKO_TEST(EditionLocaleCommandTest)
#include "EditionLocaleCommandTest.moc"
