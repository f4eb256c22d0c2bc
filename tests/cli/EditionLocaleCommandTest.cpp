/*
 * Runs pelko-build on a German edition, on editions whose locale must be refused and on the sample
 * edition without one, then reads the documents back from disk. Answers come from small project
 * files or CSV tables in one temporary folder that the whole class shares. The same values appear
 * in two notations: 14.12.2026 and 95,50 must be read, while 12/14/2026 and 95.50 are reported,
 * warned about or refused, depending on the command. Exit codes are 2 for a locale that cannot be
 * used, 5 for findings or a refused strict build and 6 for a refused strict batch.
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
        // The date goes into the file name as hex digits, since the slashes of 12/14/2026 would
        // otherwise be taken for folders: 14.12.2026 gives angebot-31342e31322e32303236.pelq. The
        // rate is not part of the name, so two calls with the same date write the same file.
        const QString project = path(QStringLiteral("angebot-%1.pelq").arg(QString::fromUtf8(date.toHex())));
        writeTestFile(project, "kundenname=erika mustermann\ndatebeginn=" + date +
                                   "\nnumberofstundensatz=" + rate + "\nnumberofstunden=40\n");
        return project;
    }

    // The document's text: a text file whole, or an office package's part.
    static QString textOf(const QString &file, const QString &part)
    {
        // With a part named, the text is the raw XML of that entry, so a phrase is found there
        // just when no tag splits it. An empty part means the file itself.
        return QString::fromUtf8(part.isEmpty() ? readTestFile(file) : entryBytes(readPackage(file), part));
    }

private slots:
    void initTestCase()
    {
        // When initTestCase() fails, Qt Test runs none of the test functions, so a missing program
        // is reported once, with its path, and not by each test.
        QVERIFY2(QFileInfo(QStringLiteral(PELKO_BUILD_PROGRAM)).isExecutable(), PELKO_BUILD_PROGRAM);
        for (const char *folder : {"out", "sample"})
            QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
    }

    void buildsGermanDatesAndNumbers_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part");
        QTest::newRow("txt") << "Angebot.txt" << QString();
        QTest::newRow("docx") << "Angebot.docx"
                              << "word/document.xml";
    }

    void buildsGermanDatesAndNumbers()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString output = path(QStringLiteral("out/") + templateName);
        // With --strict an answer the edition cannot read fails the build, so exit code 0 already
        // shows that 14.12.2026 and 95,50 were understood.
        const PelkoBuildRun run =
            runPelkoBuild({"--data-dir", german(), "--project", germanProject(), "--template", templateName,
                           "--output", output, "--seed", "1", "--strict"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString text = textOf(output, part);
        for (const char *expected : {"beginnt am Montag, 14.12.2026;", "folgt am 28.12.2026 (ein Montag)",
                                     "beträgt 95,50 Euro", "also 764,00 Euro"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void batchReadsTheEditionsLocale()
    {
        const QString table = path(QStringLiteral("rows.csv"));
        // The comma separates cells and is also the German decimal sign, so 95,50 needs quotes;
        // without them the row would have five cells. The second row has a short date, read day
        // first: 1.3.27 is the first of March 2027.
        writeTestFile(table, "kundenname,datebeginn,numberofstundensatz,numberofstunden\n"
                             "erika mustermann,14.12.2026,\"95,50\",40\n"
                             "max muster,1.3.27,80,10\n");
        // {row} becomes the number of the data row, counted from 1 without the header, so the
        // short date is looked for in batch/2.txt.
        const PelkoBuildRun run = runPelkoBuild(
            {"--batch", table, "--data-dir", german(), "--template", "Angebot.txt", "--output-pattern",
             path(QStringLiteral("batch/{row}.txt")), "--seed", "1", "--jobs", "2", "--strict"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(
            textOf(path(QStringLiteral("batch/1.txt")), {}).contains(QStringLiteral("Montag, 14.12.2026")));
        const QString second = textOf(path(QStringLiteral("batch/2.txt")), {});
        QVERIFY2(second.contains(QStringLiteral("Montag, 01.03.2027")), qPrintable(second));
        QVERIFY(second.contains(QStringLiteral("beträgt 80,00 Euro")));
    }

    // A cell is a typed answer: one its question would refuse is named as a single build names
    // such an answer in its project (each cell once, up to 20, the rest counted), and the row is
    // built with it as it is.
    void batchWarnsOfCellsTheQuestionsWouldRefuse_data()
    {
        // Each row has two cells to refuse, which tests the limit of 20 from below, exactly and
        // from above: one row gives 2, ten rows give 20 with nothing left to count, and thirty
        // rows give 60, of which 20 are named and 40 counted.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("named");
        QTest::addColumn<QString>("counted"); // the line of the cells beyond those named
        QTest::newRow("one row") << 1 << 2 << QString();
        QTest::newRow("ten rows") << 10 << 20 << QString();
        QTest::newRow("thirty rows") << 30 << 20
                                     << "Warning: 40 more cells hold answers their questions would refuse.\n";
    }

    void batchWarnsOfCellsTheQuestionsWouldRefuse()
    {
        QFETCH(int, rows);
        QFETCH(int, named);
        QFETCH(QString, counted);
        const QString table = path(QStringLiteral("refused.csv"));
        QByteArray text = "kundenname,datebeginn,numberofstundensatz,numberofstunden\n";
        // Read day first, 12/14/2026 has a month 14, and 95.50 has a point where the edition wants
        // a comma. The name and the 40 are accepted, which leaves two refused cells a row.
        for (int row = 1; row <= rows; ++row)
            text += "erika mustermann,12/14/2026,95.50,40\n";
        writeTestFile(table, text);
        const QStringList arguments{"--batch",          table,
                                    "--data-dir",       german(),
                                    "--template",       "Angebot.txt",
                                    "--output-pattern", path(QStringLiteral("refused/{row}.txt")),
                                    "--seed",           "1"};
        const PelkoBuildRun run = runPelkoBuild(arguments + QStringList{"--jobs", "1"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        // The pattern asks for a row number after "Warning: ", so the line "Warning: 40 more cells
        // ..." is not counted among the named ones.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Warning: row \\d+, "))).size(), named);
        QVERIFY2(
            run.err.startsWith(QStringLiteral(
                "Warning: row 1, datebeginn: \"12/14/2026\" is an answer its question would refuse (Bitte "
                "geben Sie das Datum als TT.MM.JJJJ ein, etwa 14.12.2026.); the row is built with it as it "
                "is, which may read it wrongly.\nWarning: row 1, numberofstundensatz: \"95.50\" is an "
                "answer its question would refuse (Bitte geben Sie eine Zahl ein, etwa 95,50.); ")),
            qPrintable(run.err));
        // Both %1 take the number of rows, as in "Built 1 of 1 document." or "Built 30 of 30
        // documents." The end of the text is compared, so the line that counts the remaining cells
        // must come right before this total.
        QVERIFY2(
            run.err.endsWith(
                counted +
                QStringLiteral("Built %1 of %1 %2.\n").arg(rows).arg(rows == 1 ? "document" : "documents")),
            qPrintable(run.err));
        // This is what reading a cell wrongly means: the refused 95.50 ends up as 0,00 in the
        // document, although the batch exits with 0.
        QVERIFY(
            textOf(path(QStringLiteral("refused/1.txt")), {}).contains(QStringLiteral("beträgt 0,00 Euro")));

        // A strict batch refuses those rows instead, in its own words.
        const PelkoBuildRun strict = runPelkoBuild(arguments + QStringList{"--strict"});
        // A strict batch ends with 6, where a single strict build with the same two answers ends
        // with 5, as checkAndStrictBuildsReadTheEditionsLocale() shows.
        QCOMPARE(strict.exitCode, 6);
        QVERIFY2(!strict.err.contains(QStringLiteral("Warning: ")), qPrintable(strict.err));
    }

    // Answers written the American way are what the German edition cannot read.
    void checkAndStrictBuildsReadTheEditionsLocale()
    {
        const QString project = germanProject("12/14/2026", "95.50");
        const PelkoBuildRun check = runPelkoBuild({"--check", "--data-dir", german(), "--project", project});
        QCOMPARE(check.exitCode, 5);
        QVERIFY2(
            check.out.contains(QStringLiteral("The answer \"12/14/2026\" to datebeginn names no real day "
                                              "(DD.MM.YYYY, such as 31.12.2024)")),
            qPrintable(check.out));
        QVERIFY(check.out.contains(QStringLiteral("The answer \"95.50\" to numberofstundensatz is no number "
                                                  "(such as 1000 or 12,5)")));

        const PelkoBuildRun strict =
            runPelkoBuild({"--data-dir", german(), "--project", project, "--template", "Angebot.txt",
                           "--output", path(QStringLiteral("refused.txt")), "--strict"});
        QCOMPARE(strict.exitCode, 5);
        QVERIFY(!QFile::exists(path(QStringLiteral("refused.txt"))));
    }

    // A name Qt would take for a nearby locale, or a locale whose years are not Gregorian, stops
    // every command before anything is read or built.
    void unknownLocaleIsAUsageError_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("message");
        // The locale column is a QByteArray, and Qt Test would store a plain literal as a QString,
        // so the rows build the type explicitly. The message column takes literals as they are.
        QTest::newRow("no locale at all") << QByteArray("Deutsch")
                                          << "config.txt: The locale \"Deutsch\" is not known. A locale is a "
                                             "language code, optionally followed by a script and a region";
        QTest::newRow("no such region")
            << QByteArray("en-ZZ")
            << "config.txt: The locale \"en-ZZ\" is not known: \"ZZ\" is no region "
               "code.";
        QTest::newRow("no data for it")
            << QByteArray("de-US")
            << "config.txt: The locale \"de-US\" is not known: Qt has no dates and "
               "numbers for it (the nearest it has is de-DE).";
        // The message quotes the first 40 characters of a long value: "de-DE" is 5 of them, 35
        // times x fills the rest, and "..." stands for the other 4965.
        QTest::newRow("letters after it")
            << "de-DE" + QByteArray(5000, 'x')
            << "config.txt: The locale \"de-DE" + QString(35, u'x') + "...\" is not known.";
        QTest::newRow("Buddhist years")
            << QByteArray("th-TH")
            << "config.txt: The locale \"th-TH\" counts years in the Buddhist calendar";
    }

    void unknownLocaleIsAUsageError()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, message);
        const QString edition = path(QStringLiteral("unknown-locale"));
        writeTestFile(edition + QStringLiteral("/config.txt"), "locale=" + locale + "\n");
        writeTestFile(edition + QStringLiteral("/Templates/A.txt"), "[datebeginn]\n");
        const QString output = path(QStringLiteral("unknown.txt"));
        for (const QStringList &command :
             {QStringList{"--template", "A.txt", "--output", output, "--allow-incomplete"},
              QStringList{"--check"},
              QStringList{"--batch", path(QStringLiteral("rows.csv")), "--template", "A.txt",
                          "--output-pattern", path(QStringLiteral("unknown/{row}.txt"))}}) {
            // batchReadsTheEditionsLocale() writes a table of the same name, so the file is
            // written again here and the result does not depend on which test ran before.
            writeTestFile(path(QStringLiteral("rows.csv")), "datebeginn\n1.2.2026\n");
            const PelkoBuildRun run = runPelkoBuild(QStringList{"--data-dir", edition} + command);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(QStringLiteral("Cannot read the edition's locale. ") + message),
                     qPrintable(run.err));
            QVERIFY(!QFileInfo::exists(output));
        }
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
            runPelkoBuild({"--project", PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq", "--template",
                           templateName, "--output", output, "--seed", "1"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // For packages the last section of the part's path is added to the template's name: "Offer
        // letter.docx" with "word/document.xml" gives "Offer letter.docx.document.xml", while
        // "Offer letter.txt" stays as it is.
        const QString stored = QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample-built/") +
                               templateName + (part.isEmpty() ? QString() : u'.' + part.section(u'/', -1));
        // Bytes are kept and compared, not decoded text, so a changed byte order mark, line ending
        // or encoding fails the test too.
        const QByteArray built =
            part.isEmpty() ? readTestFile(output) : entryBytes(readPackage(output), part);
        QCOMPARE(built, readTestFile(stored));
    }
};

PELKO_TEST(EditionLocaleCommandTest)
#include "EditionLocaleCommandTest.moc"
