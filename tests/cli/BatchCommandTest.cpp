/*
 * Starts pelko-build on small CSV tables and on the sample templates, then judges it by exit code,
 * error text and the files on disk. Batch output is checked against a second way of making the
 * same documents, either single runs or several partial batches. Other tests cover rows that fail,
 * arguments refused up front, a batch killed halfway, and PDF output. All of them share one
 * temporary folder but write to subfolders or names of their own, because several checks depend on
 * a complete folder listing or on a file being absent.
 */
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageFixture.h"
#include "core/session/ProjectSession.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

// pelko-build --batch, and PDF output, run as a script would run them.
class BatchCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    static QString sampleProject() { return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"); }

    // Three clients laid over the sample project; the second's name needs cleaning for a file name
    // (a quote and a slash).
    static QByteArray clientTable()
    {
        // Three records on five lines: Ann's quoted field holds a line break and a comma, and the
        // doubled quotes around B stand for single ones. Cutting the text at each line break or
        // comma would give wrong rows. rowsEqualSingleRuns repeats these values in parsed form, so
        // change both together.
        return "clientname,clientcity,deliverables\n"
               "Ann Lee,Oslo,\"Design\r\nShop, and more\"\n"
               "\"Bob \"\"B\"\" Roe/Jr\",Bergen,Code\n"
               "Cy Ode,\"Porto, Portugal\",Tests\n";
    }

    // The sample project with one row's fields in place, as a project file of its own.
    QString rowProject(int row, const QStringList &header, const QStringList &fields)
    {
        // Loads the sample project and replaces the answers named in the header, leaving the
        // others as they are, which is what the batch should do with a table row. There must be a
        // field for each header column.
        ProjectSession session;
        session.loadProject(sampleProject());
        NameValueList answers = session.answers();
        // Line breaks are written as the two characters \r or \n, so that an answer such as Ann's
        // two-line deliverables stays on one line of the project file.
        for (int column = 0; column < header.size(); ++column)
            answers.setValue(header.at(column),
                             QString(fields.at(column)).replace("\r", "\\r").replace("\n", "\\n"));
        const QString file = path(QStringLiteral("row-%1.pelq").arg(row));
        writeTestFile(file, "\xEF\xBB\xBF" + answers.text().toUtf8());
        return file;
    }

    // Every entry of an office document, or the text document itself.
    static PackageEntries contents(const QString &file)
    {
        // Office files are packages, so they are compared entry by entry. Any other file becomes a
        // single entry named "text", which lets the caller compare both kinds in the same way.
        if (file.endsWith(u".docx") || file.endsWith(u".pptx"))
            return readPackage(file);
        return {{QStringLiteral("text"), readTestFile(file)}};
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each row of a batch is the document a single run gives for the row's answers with the seed
    // plus the row's number.
    void rowsEqualSingleRuns_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("docx") << QStringLiteral("Offer letter.docx");
        QTest::newRow("pptx") << QStringLiteral("Project kick-off.pptx");
        QTest::newRow("html") << QStringLiteral("Offer letter.html");
    }

    void rowsEqualSingleRuns()
    {
        QFETCH(QString, templateName);
        const QString extension = QFileInfo(templateName).suffix();
        const QString table = path("clients.csv");
        writeTestFile(table, clientTable());
        // The extension is part of the folder name, so the listing below holds the documents of
        // one data row only.
        const QString folder = path("batch-" + extension);
        // With seed 700, row 1 is built with 701, row 2 with 702 and row 3 with 703. Two jobs work
        // at once, so the result must not depend on which row is finished first.
        const PelkoBuildRun batch = runPelkoBuild(
            {"--batch", table, "--template", templateName, "--project", sampleProject(), "--output-pattern",
             folder + "/{row}-{clientname}." + extension, "--seed", "700", "--jobs", "2"},
            m_dir.path());
        QCOMPARE(batch.exitCode, 0);
        QCOMPARE(batch.err, QStringLiteral("Built 3 of 3 documents.\n"));
        // Sorting by name gives table order because the names begin with the row number. The loop
        // below relies on it when it takes files.at(row - 1); from ten rows on, "10-" would sort
        // before "2-".
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        // In the second name both quotes and the slash have become underscores. Only the file name
        // is cleaned: the document must still equal one built from the name with its quotes and
        // slash.
        QCOMPARE(files, (QStringList{"1-Ann Lee." + extension, "2-Bob _B_ Roe_Jr." + extension,
                                     "3-Cy Ode." + extension}));

        const QStringList header{"clientname", "clientcity", "deliverables"};
        const QList<QStringList> rows{{"Ann Lee", "Oslo", "Design\r\nShop, and more"},
                                      {"Bob \"B\" Roe/Jr", "Bergen", "Code"},
                                      {"Cy Ode", "Porto, Portugal", "Tests"}};
        for (int row = 1; row <= 3; ++row) {
            const QString single = path(QStringLiteral("single-%1.%2").arg(row).arg(extension));
            // The seed has to follow the batch's rule of base plus row number, or the single
            // document may differ from the batch's.
            const PelkoBuildRun run =
                runPelkoBuild({"--project", rowProject(row, header, rows.at(row - 1)), "--template",
                               templateName, "--output", single, "--seed", QString::number(700 + row)},
                              m_dir.path());
            QCOMPARE(run.exitCode, 0);
            const PackageEntries fromBatch = contents(folder + u'/' + files.at(row - 1));
            // Two empty lists would compare equal, so the comparison below proves something only
            // once there are entries.
            QVERIFY(!fromBatch.isEmpty());
            QCOMPARE(fromBatch, contents(single));
        }
    }

    // Failing rows are named with their reason; the others are built; the exit code tells.
    void failingRowsAreReportedAndTheOthersBuilt()
    {
        const QString edition = path("edition");
        writeTestFile(edition + "/vars.txt", "(Client)\nclientname=Name?\nclientcity=City?\n");
        writeTestFile(edition + "/Templates/Note.txt", "To [clientname] in [clientcity].\n");
        const QString table = path("failing.csv");
        // Ann's row is complete, Bob's lacks the city, and Cy's city is itself written like a
        // reference. The plain run fails Bob alone; the strict run further down fails Cy alone.
        writeTestFile(table, "clientname,clientcity\nAnn,Oslo\nBob,\nCy,[nowhere]\n");
        QDir().mkpath(path("failing"));
        const PelkoBuildRun run =
            runPelkoBuild({"--batch", table, "--data-dir", edition, "--template", "Note.txt",
                           "--output-pattern", path("failing/{clientname}.txt")},
                          m_dir.path());
        // 6 is the exit code when some rows failed, even though the others were built.
        QCOMPARE(run.exitCode, 6);
        QVERIFY2(
            run.err.contains("Row 2 (" + path("failing/Bob.txt") +
                             "): The answers are incomplete. These questions have no answer: clientcity\n"),
            qPrintable(run.err));
        QVERIFY2(run.err.endsWith("Built 2 of 3 documents; 1 row failed.\n"), qPrintable(run.err));
        QVERIFY2(!run.err.contains(u'\r'), "no progress bar when stderr is no terminal");
        // The text document starts with a UTF-8 byte order mark, which the expected bytes have to
        // include.
        QCOMPARE(readTestFile(path("failing/Ann.txt")), QByteArray("\xEF\xBB\xBFTo Ann in Oslo.\n"));
        QVERIFY(!QFile::exists(path("failing/Bob.txt")));

        // --strict refuses the row whose answer leaves a reference in its document.
        const PelkoBuildRun strict =
            runPelkoBuild({"--batch", table, "--data-dir", edition, "--template", "Note.txt",
                           "--output-pattern", path("strict/{row}.txt"), "--strict", "--allow-incomplete"},
                          m_dir.path());
        // --allow-incomplete lets Bob's row pass despite its missing city, so the one refusal left
        // is that of row 3, where [nowhere] would remain in the document.
        QCOMPARE(strict.exitCode, 6);
        QVERIFY2(strict.err.contains("Row 3 (" + path("strict/3.txt") + "): Refused (--strict)"),
                 qPrintable(strict.err));
        QVERIFY(QFile::exists(path("strict/1.txt")) && QFile::exists(path("strict/2.txt")));
        QVERIFY(!QFile::exists(path("strict/3.txt")));
    }

    void refusedBeforeAnythingIsBuilt_data()
    {
        // Each row adds its arguments to the same batch over a table of two clients who share a
        // city. Wrong arguments end with exit code 2, a PDF asked of a text template with 7.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Both clients live in Oslo, so the pattern gives refused/Oslo.txt twice.
        QTest::newRow("two rows, one file") << QStringList{"--output-pattern", "refused/{clientcity}.txt"}
                                            << 2 << "Rows 1 and 2 would both write";
        QTest::newRow("--output instead of a pattern")
            << QStringList{"--output", "refused/x.txt"} << 2 << "--output-pattern";
        QTest::newRow("rows beyond the table")
            << QStringList{"--output-pattern", "refused/{row}.txt", "--rows", "2-5"} << 2 << "has 2 rows";
        QTest::newRow("bad --jobs") << QStringList{"--output-pattern", "refused/{row}.txt", "--jobs", "0"}
                                    << 2 << "--jobs";
        QTest::newRow("PDF from a text template")
            << QStringList{"--output-pattern", "refused/{row}.pdf"} << 7 << "Word or PowerPoint";
    }

    void refusedBeforeAnythingIsBuilt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString table = path("same-city.csv");
        writeTestFile(table, "clientname,clientcity\nAnn,Oslo\nBob,Oslo\n");
        // The patterns of the data rows are relative paths, while the last check looks for them
        // inside the temporary folder. The change holds for the whole test process, so the tests
        // that run later start from this folder too.
        QDir::setCurrent(m_dir.path());
        const PelkoBuildRun run = runPelkoBuild(
            QStringList{"--batch", table, "--template", "Offer letter.txt", "--allow-incomplete"} + arguments,
            m_dir.path());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Not even the output folder may exist, which shows that the refusal came before any
        // writing.
        QVERIFY(!QFileInfo::exists(path("refused")));
    }

    // A signal in the middle of a batch of many jobs: no worker makes a file after it, and every
    // file written beside a document (the row's answers) is gone when the program has ended.
    void interruptedBatchLeavesNoTemporaryFile()
    {
        const QString edition = path("interrupt-edition");
        writeTestFile(edition + "/vars.txt", "(Client)\nclientname=Name?\n");
        writeTestFile(edition + "/Templates/Note.txt", "To [clientname].\n");
        QByteArray csv = "clientname\n";
        // The number of rows is large so that the batch is still busy when the signal arrives.
        for (int row = 1; row <= 4000; ++row)
            csv += "Client " + QByteArray::number(row) + '\n';
        const QString table = path("interrupt.csv");
        writeTestFile(table, csv);
        int interrupted = 0;
        // Whether the signal hits a running batch is a matter of timing, so up to twelve attempts
        // are made to get five real interruptions. Each attempt has its own folder, which keeps
        // one attempt's remains from being counted in another.
        for (int attempt = 0; attempt < 12 && interrupted < 5; ++attempt) {
            const QString folder = path(QStringLiteral("interrupted-%1").arg(attempt));
            QVERIFY(QDir().mkpath(folder));
            const int watch = ::inotify_init1(IN_CLOEXEC);
            QVERIFY(watch >= 0);
            // The watch is in place before the program starts, so that the first files are counted
            // too. It reports every file created in the folder, whether a document or a temporary
            // one.
            QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) >= 0);
            QProcess process;
            process.start(QStringLiteral(PELKO_BUILD_PROGRAM),
                          {"--batch", table, "--data-dir", edition, "--template", "Note.txt", "--jobs", "16",
                           "--output-pattern", folder + "/{row}.txt"});
            QVERIFY(process.waitForStarted());
            // Once some dozens of files were begun, every worker is writing.
            int created = 0;
            // Waits for 64 new files, an average of four for each of the 16 jobs.
            while (created < 64) {
                pollfd ready{watch, POLLIN, 0};
                // After a minute without a new file, or on an error, the loop ends and the check
                // of the count below fails the test instead of letting it hang.
                if (::poll(&ready, 1, 60000) != 1)
                    break;
                // The buffer is read through a pointer to inotify_event, so it needs that type's
                // alignment.
                alignas(inotify_event) char events[8192];
                const ssize_t got = ::read(watch, events, sizeof events);
                // One read can return several events. A failed read gives -1, and the loop body is
                // then skipped.
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                    ++created;
                    // Events differ in length: a fixed head is followed by len bytes for the name,
                    // padding included. Stepping by the size of the head alone would land inside a
                    // name.
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
            ::close(watch);
            QVERIFY2(created >= 64, "the batch made too few files to be interrupted in the middle");
            ::kill(pid_t(process.processId()), SIGTERM);
            QVERIFY(process.waitForFinished(60000));
            // A process ended by a signal counts as a crash for QProcess, so a normal exit means
            // the batch was not interrupted and the attempt does not count.
            if (process.exitStatus() == QProcess::NormalExit)
                continue; // every row was built before the signal came
            ++interrupted;
            // For a process killed by a signal, exitCode() holds the signal's number here.
            // Comparing it with SIGTERM rules out a real crash, such as one by SIGSEGV.
            QCOMPARE(process.exitCode(), SIGTERM);
            // The temporary names begin with a dot, so they are listed only with QDir::Hidden.
            // Finished documents may stay; they do not match the filter.
            const QStringList left = QDir(folder).entryList({".pelko-*"}, QDir::Files | QDir::Hidden);
            QVERIFY2(
                left.isEmpty(),
                qPrintable(
                    QStringLiteral("attempt %1 left %2").arg(attempt).arg(left.join(QStringLiteral(", ")))));
        }
        QVERIFY2(interrupted == 5, "the signal came too late to interrupt the batches");
    }

    // The parts of a table built apart by GNU parallel give what one batch run gives.
    void splitAndMergeWithGnuParallel()
    {
        const QString parallel = QStandardPaths::findExecutable("parallel");
        if (parallel.isEmpty())
            QSKIP("GNU parallel is not installed (scripts/setup installs it)");
        QByteArray csv = "clientname,clientcity\n";
        for (int row = 1; row <= 7; ++row)
            csv += "Client " + QByteArray::number(row) + ",City " + QByteArray::number(row % 3) + '\n';
        const QString table = path("split.csv");
        writeTestFile(table, csv);
        // Both ways share these arguments, the seed included. One job in each run leaves the
        // parallel work to GNU parallel.
        const QStringList common{"--batch",       table,    "--template", "Offer letter.txt", "--project",
                                 sampleProject(), "--seed", "9",          "--jobs",           "1"};
        // The whole table in one run gives the documents that the parts are measured against.
        QCOMPARE(runPelkoBuild(common + QStringList{"--output-pattern", path("whole/{row}-{clientname}.txt")},
                               m_dir.path())
                     .exitCode,
                 0);
        QProcess run;
        // GNU parallel puts 1-3, 4-6 and 7 in place of {} and so starts pelko-build three times.
        // Rows must keep their number in the full table: the second part has to write "4-Client
        // 4.txt", not "1-Client 4.txt", and use the seed that belongs to row 4. With --halt
        // now,fail=1 the first failing part stops the others and shows in the exit code below.
        run.setProgram(parallel);
        // -q: the arguments go to pelko-build as they are, spaces included.
        run.setArguments(
            QStringList{"--will-cite", "-q", "--halt", "now,fail=1", QStringLiteral(PELKO_BUILD_PROGRAM)} +
            common +
            QStringList{"--output-pattern", path("parts/{row}-{clientname}.txt"), "--rows", "{}",
                        ":::", "1-3", "4-6", "7"});
        run.start();
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        const QStringList whole = QDir(path("whole")).entryList(QDir::Files, QDir::Name);
        // Without the fixed count, two empty folders would pass the comparisons that follow.
        QCOMPARE(whole.size(), 7);
        QCOMPARE(QDir(path("parts")).entryList(QDir::Files, QDir::Name), whole);
        for (const QString &file : whole)
            QCOMPARE(readTestFile(path("parts/") + file), readTestFile(path("whole/") + file));
    }

    // The sample letter and slides as PDF: LibreOffice converts them, the text holds the answers.
    void pdfOfTheSampleTemplates_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QStringList>("expected");
        // The expected texts are matched without regard to case, since a template may change the
        // case of an answer.
        QTest::newRow("letter") << QStringLiteral("Offer letter.docx")
                                << QStringList{"Northwind Glassworks", "Shop pages", "Jonas Berg"};
        QTest::newRow("slides") << QStringLiteral("Project kick-off.pptx")
                                << QStringList{"Northwind Glassworks", "Shop pages", "Hand-over"};
    }

    void pdfOfTheSampleTemplates()
    {
        QFETCH(QString, templateName);
        QFETCH(QStringList, expected);
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (QStandardPaths::findExecutable("soffice").isEmpty() || pdftotext.isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed (scripts/setup installs them)");
        // Each data row gets a folder of its own, docx or pptx, so that the listing below sees one
        // conversion only.
        const QString folder = path("pdf-" + QFileInfo(templateName).suffix());
        const QString pdf = folder + "/" + QFileInfo(templateName).completeBaseName() + ".pdf";
        QDir().mkpath(folder);
        const PelkoBuildRun run = runPelkoBuild(
            {"--project", sampleProject(), "--template", templateName, "--output", pdf, "--seed", "3"},
            m_dir.path());
        // The error text is compared before the exit code, so that a failed conversion shows its
        // message in the test log.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(pdf).startsWith("%PDF-"));
        // Only the PDF is left: no intermediate document, no profile.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(pdf).fileName()});
        QProcess text;
        // The dash makes pdftotext write to standard output instead of a file.
        text.start(pdftotext, {pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        // A PDF breaks lines where the layout does. simplified() turns each run of white space
        // into one space, so an answer split over two lines is still found.
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const QString &answer : expected)
            QVERIFY2(extracted.contains(answer, Qt::CaseInsensitive), qPrintable(extracted));
    }

    void pdfWithoutLibreOfficeSaysWhatToInstall()
    {
        // The process is set up by hand because this test has to change the environment the
        // program sees.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The folder does not exist, so a search along PATH finds no program, even where
        // LibreOffice is installed.
        environment.insert("PATH", path("no-programs-here"));
        // Replaces whatever value the environment of the test run has for this variable, so the
        // outcome does not depend on the machine.
        environment.insert("PELKO_SOFFICE", "");
        process.setProcessEnvironment(environment);
        process.start(
            QStringLiteral(PELKO_BUILD_PROGRAM),
            {"--project", sampleProject(), "--template", "Offer letter.docx", "--output", path("none.pdf")});
        QVERIFY(process.waitForFinished(60000));
        // The same exit code as for a PDF asked of a text template: in both cases no PDF can be
        // made.
        QCOMPARE(process.exitCode(), 7);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains("libreoffice-writer-nogui"));
        QVERIFY(!QFile::exists(path("none.pdf")));
    }
};

PELKO_TEST(BatchCommandTest)
#include "BatchCommandTest.moc"
