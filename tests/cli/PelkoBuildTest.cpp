/*
 * Starts the built pelko-build program as a child process and checks its exit code, its messages
 * and the files it leaves. The tests share one temporary folder, in which initTestCase first puts
 * a small edition, a complete project and the output folder. Most tests go through run, while
 * those that need signals, an environment, a working directory or raw output drive a QProcess
 * themselves. The expected exit codes are 0 for success, 1 for a template that fails or exhausted
 * memory, 2 for bad arguments or projects, 3 for missing answers, 4 for a failed save and 5 for a
 * strict refusal. Several tests rely on Linux interfaces such as inotify and /proc, and some skip
 * when the machine lacks what they need.
 */
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "core/builders/PackageFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <tuple>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// pelko-build run as a script would run it.
class PelkoBuildTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the files made by writeTemp, so that two calls in one run of the class get different
    // paths.
    int m_temps = 0;

    using Run = PelkoBuildRun;

    // A run that crashes or takes longer than 60 seconds gives exit code -1 with empty output, so
    // a comparison with an expected code fails.
    static Run run(const QStringList &arguments) { return runPelkoBuild(arguments); }
    // Makes missing parent folders and ends the whole test program when the write fails, so
    // callers need no check of their own.
    static void writeFile(const QString &path, const QByteArray &bytes) { writeTestFile(path, bytes); }
    // A file that cannot be opened reads as "<unreadable>" instead of failing here; the PDF test
    // uses that to tell that a process is gone.
    static QByteArray readFile(const QString &path) { return readTestFile(path); }

    // The name has no extension, so this suits projects and packages to read back, not templates,
    // whose kind the program tells by the extension.
    QString writeTemp(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("temp-%1").arg(++m_temps));
        writeFile(path, bytes);
        return path;
    }

    // This file lies in the source tree, so tests may read it but should not write to it.
    QString sampleProject() const { return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"); }
    // Runs that pass this folder as --data-dir see the small edition; runs without the option get
    // the sample edition.
    QString edition() const { return m_dir.filePath(QStringLiteral("edition")); }
    // The program does not make a missing output folder, so paths from here depend on initTestCase
    // having made "out".
    QString out(const QString &name) const { return m_dir.filePath(QStringLiteral("out/") + name); }

private slots:
    // Qt Test calls this once before the other tests and runs none of them if it fails.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(PELKO_BUILD_PROGRAM)).isExecutable(), PELKO_BUILD_PROGRAM);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("out"))));
        // A small edition of its own: two questions, a text template and a list of 40 entries.
        writeFile(edition() + QStringLiteral("/vars.txt"),
                  "(Client)\nclientname=Name?\nclientcity=City?\n(Closing)\nsendername=Your name?\n");
        // The template uses clientname and clientcity but not sendername, which
        // incompleteAnswersAreListed relies on. Four picks from 40 entries give 2,560,000
        // combinations, so that two seeds hardly ever give the same text.
        writeFile(edition() + QStringLiteral("/Templates/Note.txt"),
                  "To [clientname capwords] in [clientcity]: [pick] [pick] [pick] [pick]\n");
        QByteArray entries;
        for (int i = 1; i <= 40; ++i)
            entries += "entry" + QByteArray::number(i) + '\n';
        writeFile(edition() + QStringLiteral("/Lists/Pick.txt"), entries);
        // Answers the three questions of vars.txt. The name is in lower case so that the effect of
        // capwords ("Ann Lee") and caps ("ANN LEE") can be seen.
        writeFile(m_dir.filePath(QStringLiteral("full.pelq")),
                  "clientname=ann lee\nclientcity=Porto\nsendername=Bo\n");
    }

    void buildsEverySampleTemplateByName_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("txt") << QStringLiteral("Offer letter.txt");
        QTest::newRow("html") << QStringLiteral("Offer letter.html");
        QTest::newRow("docx") << QStringLiteral("Offer letter.docx");
        QTest::newRow("pptx") << QStringLiteral("Project kick-off.pptx");
    }

    void buildsEverySampleTemplateByName()
    {
        QFETCH(QString, templateName);
        const QString output = out(templateName);
        // No --data-dir: the sample edition beside the program.
        const Run result =
            run({QStringLiteral("--project"), sampleProject(), QStringLiteral("--template"), templateName,
                 QStringLiteral("--output"), output, QStringLiteral("--seed"), QStringLiteral("1")});
        // The messages are compared before the exit code, so that a failing run shows its reason
        // in the test log.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);

        QByteArray text = readFile(output);
        // Of the four names only the .docx and .pptx ones end in "x". Their entries are compressed
        // in the file, so the XML parts are read out and joined before the search. Other entries
        // are left out, as their bytes might hold a "[" that has nothing to do with a reference.
        if (templateName.endsWith(u"x")) {
            text.clear();
            for (const auto &[name, bytes] : readPackage(output)) {
                if (name.endsWith(u".xml"))
                    text += bytes;
            }
        }
        QVERIFY2(text.contains("Northwind Glassworks"), text.constData());
        QVERIFY2(text.contains("Monday, 04/15/2024"), text.constData());
        QVERIFY2(!text.contains('['), text.constData()); // no reference left
    }

    void buildsATemplateGivenByPath()
    {
        // The template lies outside the edition's Templates folder, while the questions still come
        // from the edition.
        const QString templatePath = m_dir.filePath(QStringLiteral("elsewhere/Card.html"));
        writeFile(templatePath, "<p>[clientname caps]</p>");
        const Run result = run({QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                                m_dir.filePath(QStringLiteral("full.pelq")), QStringLiteral("--template"),
                                templatePath, QStringLiteral("--output"), out(QStringLiteral("card.html"))});
        QCOMPARE(result.exitCode, 0);
        // A built HTML file starts with the UTF-8 byte order mark and ends with a line break,
        // though the template has neither.
        QCOMPARE(readFile(out(QStringLiteral("card.html"))), QByteArray("\xEF\xBB\xBF<p>ANN LEE</p>\n"));
    }

    // A NUL in a template is dropped where a document cannot hold it; nothing after it is lost. A
    // project holding one is refused, never read up to it.
    void nulNeverCutsADocument_data()
    {
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QString>("extension");
        // The NUL is added as a char of its own, because a QByteArray made from a plain literal
        // would end at it.
        const QByteArray nulAnswer =
            QByteArray("clientname=ann") + '\0' + "lee\nclientcity=Porto\nsendername=Bo\n";
        const QByteArray plain("To [clientname] in [clientcity].\nSigned [sendername]\n");
        const QByteArray nulTemplate =
            QByteArray("To [clientname]") + '\0' + " in [clientcity].\nSigned [sendername]\n";
        // Little-endian UTF-16 with its byte order mark, low byte first: "c" becomes 63 00, and
        // the NUL becomes 00 00.
        QByteArray utf16("\xFF\xFE");
        for (const QChar unit : QString::fromUtf8(nulAnswer)) {
            utf16.append(char(unit.unicode() & 0xFF));
            utf16.append(char(unit.unicode() >> 8));
        }
        // A project holding a NUL is no project file: it is refused whole, and nothing is built.
        QTest::newRow("an answer, txt") << nulAnswer << plain << "txt";
        QTest::newRow("an answer, html") << nulAnswer << plain << "html";
        QTest::newRow("an answer, docx") << nulAnswer << plain << "docx";
        QTest::newRow("an answer in a UTF-16 project") << utf16 << plain << "txt";
        // The project is clean in this row and the next, so the NUL comes from the template alone.
        QTest::newRow("the template, txt")
            << QByteArray("clientname=annlee\nclientcity=Porto\nsendername=Bo\n") << nulTemplate << "txt";
        QTest::newRow("the template, docx")
            << QByteArray("clientname=annlee\nclientcity=Porto\nsendername=Bo\n") << nulTemplate << "docx";
    }

    void nulNeverCutsADocument()
    {
        QFETCH(QByteArray, project);
        QFETCH(QByteArray, templateText);
        QFETCH(QString, extension);
        const QString projectPath = writeTemp(project);
        const QString templatePath = m_dir.filePath(QStringLiteral("nul/Letter.") + extension);
        QDir().mkpath(QFileInfo(templatePath).path());
        if (extension == u"docx") {
            // Two entries are enough of a package for this test: the content types and the
            // document part.
            QVERIFY(writePackage(templatePath,
                                 {{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                  {QStringLiteral("word/document.xml"), "<w:t>" + templateText + "</w:t>"}}));
        } else {
            writeFile(templatePath, templateText);
        }
        const QString output = out(QStringLiteral("nul.") + extension);
        const Run result =
            run({QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"), projectPath,
                 QStringLiteral("--template"), templatePath, QStringLiteral("--output"), output});
        // The UTF-16 row takes this branch too, since its plain letters already carry zero bytes.
        // Those alone are no ground for refusal: loneSurrogateInAProjectIsNamed builds from a
        // UTF-16 project.
        if (project.contains('\0')) {
            QCOMPARE(result.exitCode, 2);
            QVERIFY2(result.err.contains(QStringLiteral("it holds NUL characters")), qPrintable(result.err));
            // Rows with the same extension share an output path, so the refused rows must come
            // before the ones that build; a document left by an earlier row would fail this check.
            QVERIFY(!QFileInfo::exists(output));
            return;
        }
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QByteArray document = extension == u"docx"
                                        ? entryBytes(readPackage(output), QStringLiteral("word/document.xml"))
                                        : readFile(output);
        // The NUL stood between "[clientname]" and " in", so the text after it must follow without
        // a gap, down to the signature on the next line.
        QVERIFY2(document.contains("To annlee in Porto.\nSigned Bo"), document.constData());
        QVERIFY(!document.contains('\0'));
    }

    // A UTF-16 project with half a surrogate pair keeps its other answers; the warning names the line.
    void loneSurrogateInAProjectIsNamed()
    {
        const QString text = QStringLiteral("clientname=ann lee\nclientcity=Por") + QChar(0xD800) +
                             QStringLiteral("to\nsendername=Bo\n");
        QByteArray bytes("\xFF\xFE");
        for (const QChar unit : text) {
            bytes += char(unit.unicode() & 0xFF);
            bytes += char(unit.unicode() >> 8);
        }
        const QString project = writeTemp(bytes);
        const Run result = run({QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"), project,
                                QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                QStringLiteral("--output"), out(QStringLiteral("surrogate.txt"))});
        QCOMPARE(result.exitCode, 0);
        // The whole of standard error is compared, so a second warning would fail the test as
        // well.
        QCOMPARE(result.err,
                 QStringLiteral("Warning: the project file \"%1\" holds UTF-16 that is no text (half "
                                "of a surrogate pair) on line 2; it was read as U+FFFD there, and the "
                                "rest as it stands.\n")
                     .arg(project));
        const QByteArray document = readFile(out(QStringLiteral("surrogate.txt")));
        // EF BF BD is U+FFFD in UTF-8. It takes the place of the lone half, and the letters on
        // both sides stay.
        QVERIFY2(document.contains("To Ann Lee in Por\xEF\xBF\xBDto:"), document.constData());
    }

    void seedRepeatsThePicks()
    {
        // A failed build returns "<failed>" in place of the document, so the comparisons below can
        // be made without checking each run.
        const auto build = [&](const QString &seed, const QString &name) {
            const Run result = run({QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                                    m_dir.filePath(QStringLiteral("full.pelq")), QStringLiteral("--template"),
                                    QStringLiteral("Note.txt"), QStringLiteral("--output"), out(name),
                                    QStringLiteral("--seed"), seed});
            return result.exitCode == 0 ? readFile(out(name)) : QByteArray("<failed>");
        };
        const QByteArray first = build(QStringLiteral("42"), QStringLiteral("a.txt"));
        // This check has to come first: two failed builds would both return "<failed>" and compare
        // as equal.
        QVERIFY2(first.startsWith("\xEF\xBB\xBFTo Ann Lee in Porto: entry"), first.constData());
        QCOMPARE(build(QStringLiteral("42"), QStringLiteral("b.txt")), first);
        // Unequal text is overwhelmingly likely, not certain, for two seeds. Both are fixed here,
        // so the outcome does not change from run to run.
        QVERIFY(build(QStringLiteral("4242"), QStringLiteral("c.txt")) != first);
    }

    void incompleteAnswersAreListed()
    {
        // The project leaves clientname out and gives sendername nothing but a space and a tab,
        // which counts as no answer.
        writeFile(m_dir.filePath(QStringLiteral("part.pelq")), "clientcity=Porto\nsendername= \t\n");
        const QStringList arguments = {
            QStringLiteral("--data-dir"), edition(),
            QStringLiteral("--project"),  m_dir.filePath(QStringLiteral("part.pelq")),
            QStringLiteral("--template"), QStringLiteral("Note.txt"),
            QStringLiteral("--output"),   out(QStringLiteral("partial.txt"))};
        const Run refused = run(arguments);
        QCOMPARE(refused.exitCode, 3);
        // The names come in the order of vars.txt, one to a line. sendername is listed although
        // Note.txt does not use it, so the check covers the edition's questions and not just the
        // template's references.
        QVERIFY2(refused.err.contains(QStringLiteral("\n  clientname\n  sendername\n")),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(out(QStringLiteral("partial.txt"))));

        const Run built = run(arguments + QStringList{QStringLiteral("--allow-incomplete")});
        QCOMPARE(built.exitCode, 0);
        // The unanswered reference stays in the document as it was written, format word included,
        // while the answered one is filled in.
        QVERIFY(readFile(out(QStringLiteral("partial.txt"))).contains("To [clientname capwords] in Porto"));
    }

    void answersTheQuestionsWouldRefuseAreNamed()
    {
        // This test needs questions for a date and a number, so it makes an edition of its own and
        // leaves the shared one as it is.
        const QString dated = m_dir.filePath(QStringLiteral("dated"));
        // The text after "|||" comes back as the explanation in the warning about numberofrate;
        // datestart has none and gets the standard sentence about dates.
        writeFile(dated + QStringLiteral("/vars.txt"),
                  "(Terms)\ndatestart=Start?\nnumberofrate=Rate?|||The rate, as 12.5.\nnotes=Notes?\n");
        writeFile(dated + QStringLiteral("/Templates/Terms.txt"),
                  "From [datestart], [numberofrate] a day.\n");
        const QString project = m_dir.filePath(QStringLiteral("dated.pelq"));
        // Read as month/day/year, 31/4/2026 has a month 31. The same text is the answer to notes,
        // where it must pass without a warning, so the question decides what is checked and not
        // the look of the answer.
        writeFile(project, "datestart=31/4/2026\nnumberofrate=1,5\nnotes=31/4/2026\n");
        const QStringList arguments = {QStringLiteral("--data-dir"), dated,
                                       QStringLiteral("--project"),  project,
                                       QStringLiteral("--template"), QStringLiteral("Terms.txt"),
                                       QStringLiteral("--output"),   out(QStringLiteral("terms.txt"))};
        const QString named = QStringLiteral("\n  datestart: \"31/4/2026\" (Please enter a valid date as "
                                             "mm/dd/yyyy.)\n  numberofrate: \"1,5\" (The rate, as 12.5.)\n");

        // Doubtful answers are no missing answers: with or without --allow-incomplete the document
        // is built, the exit code is 0 and the warnings are the same.
        for (const QStringList &more : {QStringList(), QStringList{QStringLiteral("--allow-incomplete")}}) {
            const Run warned = run(arguments + more);
            QCOMPARE(warned.exitCode, 0);
            QVERIFY2(warned.err.startsWith(QStringLiteral("Warning: ")), qPrintable(warned.err));
            QVERIFY2(warned.err.contains(named), qPrintable(warned.err));
            QVERIFY2(!warned.err.contains(QStringLiteral("notes")), qPrintable(warned.err));
            QVERIFY(QFileInfo::exists(out(QStringLiteral("terms.txt"))));
        }

        // A strict build refuses what it would read wrongly, in its own words.
        const Run strict = run(arguments + QStringList{QStringLiteral("--strict")});
        QCOMPARE(strict.exitCode, 5);
        QVERIFY2(!strict.err.contains(QStringLiteral("Warning: ")), qPrintable(strict.err));

        // The same project path gets answers that fit, so the arguments can be used again. The
        // empty standard error shows that the warnings came from the answers.
        writeFile(project, "datestart=4/30/2026\nnumberofrate=1.5\nnotes=n\n");
        const Run clean = run(arguments);
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.err, QString());
    }

    // The rows only name their paths. The FIFO and the false package are made in the test
    // function, which runs after this one.
    void failuresGiveTheirExitCodeAndMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString project = m_dir.filePath(QStringLiteral("full.pelq"));
        const QString output = out(QStringLiteral("failed.txt"));
        // A data folder and a complete project that work, so that a row built on them fails for
        // the one thing it adds or leaves out.
        const QStringList base = {QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                                  project};
        const QString usage = QStringLiteral("Try \"pelko-build --help\"");

        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2 << usage;
        QTest::newRow("no template") << base + QStringList{QStringLiteral("--output"), output} << 2
                                     << QStringLiteral("--template is required.");
        QTest::newRow("no output") << base + QStringList{QStringLiteral("--template"),
                                                         QStringLiteral("Note.txt")}
                                   << 2 << QStringLiteral("--output is required.");
        QTest::newRow("unknown kind")
            << base + QStringList{QStringLiteral("--template"), QStringLiteral("Notes.md"),
                                  QStringLiteral("--output"), output}
            << 2 << QStringLiteral("is not a .txt, .htm, .html, .docx or .pptx file");
        QTest::newRow("bad seed") << base +
                                         QStringList{QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                                     QStringLiteral("--output"),   output,
                                                     QStringLiteral("--seed"),     QStringLiteral("-1")}
                                  << 2 << QStringLiteral("--seed takes a whole number");
        QTest::newRow("stray argument")
            << base + QStringList{QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                  QStringLiteral("--output"), output, QStringLiteral("x")}
            << 2 << QStringLiteral("Unexpected argument \"x\"");
        // The folder "none" must stay missing: this row, the row for a missing output folder and
        // the test of the messages' language depend on it.
        QTest::newRow("no data folder")
            << QStringList{QStringLiteral("--data-dir"), m_dir.filePath(QStringLiteral("none")),
                           QStringLiteral("--template"), QStringLiteral("a.txt"),
                           QStringLiteral("--output"),   output}
            << 2 << QStringLiteral("does not exist");
        QTest::newRow("no project file")
            << QStringList{QStringLiteral("--data-dir"), edition(),
                           QStringLiteral("--project"),  m_dir.filePath(QStringLiteral("none.pelq")),
                           QStringLiteral("--template"), QStringLiteral("Note.txt"),
                           QStringLiteral("--output"),   output}
            << 2 << QStringLiteral("Cannot read the project file.");
        // Refused at once, with the reason: a FIFO would wait for a writer, a device never end.
        for (const auto &[row, path, reason] :
             {std::tuple{"project that is a FIFO", m_dir.filePath(QStringLiteral("waits.pelq")),
                         "it is not a regular file but a pipe (FIFO)."},
              std::tuple{"project that is a folder", m_dir.filePath(QStringLiteral("out")),
                         "it is a folder."},
              std::tuple{"project that is a device", QStringLiteral("/dev/zero"),
                         "it is not a regular file but a device."}})
            QTest::newRow(row) << QStringList{QStringLiteral("--data-dir"), edition(),
                                              QStringLiteral("--project"),  path,
                                              QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                              QStringLiteral("--output"),   output}
                               << 2
                               << QStringLiteral("Cannot read the project file. Cannot read \"%1\": %2")
                                      .arg(path, QString::fromLatin1(reason));
        // The file exists and can be read, so the run gets past opening it and fails on its
        // content. It has an Office extension, but "not a package" has no "=" in it.
        QTest::newRow("file that is no project")
            << QStringList{QStringLiteral("--data-dir"), edition(),
                           QStringLiteral("--project"),  m_dir.filePath(QStringLiteral("vars.docx")),
                           QStringLiteral("--template"), QStringLiteral("Note.txt"),
                           QStringLiteral("--output"),   output}
            << 2 << QStringLiteral("vars.docx\" is not a project file: it holds no name=value line.");
        // The arguments are well formed and just the template is missing, which gives exit code 1
        // instead of 2.
        QTest::newRow("missing text template")
            << base + QStringList{QStringLiteral("--template"), QStringLiteral("None.txt"),
                                  QStringLiteral("--output"), output}
            << 1
            << QStringLiteral(
                   "Cannot use the specified template file. Please choose another file.\nCannot open file");
        // The same false package as above, now as the template. The output has the same extension,
        // and the test function checks that this file does not appear either.
        QTest::newRow("office template not a zip")
            << base + QStringList{QStringLiteral("--template"), m_dir.filePath(QStringLiteral("vars.docx")),
                                  QStringLiteral("--output"), out(QStringLiteral("failed.docx"))}
            << 1 << QStringLiteral("Error processing template file.\nThe package cannot be read");
        QTest::newRow("output folder missing")
            << base + QStringList{QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                  QStringLiteral("--output"), m_dir.filePath(QStringLiteral("none/out.txt"))}
            << 4
            << QStringLiteral("Cannot save to the specified file. Please choose another file.\nCannot write");
    }

    void failuresGiveTheirExitCodeAndMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        writeFile(m_dir.filePath(QStringLiteral("vars.docx")), "not a package");
        const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("waits.pelq")));
        // The test function runs once for each row in the same folder, so from the second row on
        // the FIFO is already there and EEXIST is fine.
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 || errno == EEXIST);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Messages belong on standard error; standard output stays empty so that a pipeline does
        // not take them for a document.
        QCOMPARE(result.out, QString());
        QVERIFY(!QFileInfo::exists(out(QStringLiteral("failed.txt"))));
        QVERIFY(!QFileInfo::exists(out(QStringLiteral("failed.docx"))));
    }

    void unwritableOutputFolderKeepsTheDocumentThatWasThere()
    {
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        const QString output = folder + QStringLiteral("/Offer.docx");
        // Plain text and no package, so the last check of the test can tell the old content from a
        // newly built document.
        writeFile(output, "the document built last week");
        const QStringList arguments = {QStringLiteral("--project"),  sampleProject(),
                                       QStringLiteral("--template"), QStringLiteral("Offer letter.docx"),
                                       QStringLiteral("--output"),   output};
        {
            UnwritableFolder locked(folder);
            // Where the folder can still be written despite the lock, the run would succeed and
            // the test would show nothing, so it is skipped.
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            const Run result = run(arguments);
            QCOMPARE(result.exitCode, 4);
            // The file and the system's reason on the line after the headline.
            QCOMPARE(result.err, QStringLiteral("Cannot save to the specified file. Please choose another "
                                                "file.\nCannot write \"%1\". %2\n")
                                     .arg(output, locked.reason()));
        }
        QCOMPARE(readFile(output), QByteArray("the document built last week"));
        // The listing includes hidden files, so a temporary file left beside the output would show
        // up here.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Offer.docx")});
        // Once the folder can be written, the same build replaces the old document.
        QCOMPARE(run(arguments).exitCode, 0);
        // The old text could not be read as a package, so entries here mean that the document was
        // replaced.
        QVERIFY(!readPackage(output).isEmpty());
    }

    // For pipelines: the document goes to standard output, byte for byte what a file would hold.
    void dashWritesTheDocumentToStandardOutput_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("txt") << QStringLiteral("Offer letter.txt");
        QTest::newRow("docx") << QStringLiteral("Offer letter.docx");
    }

    void dashWritesTheDocumentToStandardOutput()
    {
        QFETCH(QString, templateName);
        // The list ends with --output, and each run adds its own target after it. The fixed seed
        // keeps random picks from making the two documents differ.
        const QStringList arguments = {
            QStringLiteral("--project"), sampleProject(),     QStringLiteral("--template"), templateName,
            QStringLiteral("--seed"),    QStringLiteral("1"), QStringLiteral("--output")};
        const QString file = out(QStringLiteral("piped-") + templateName);
        QCOMPARE(run(arguments + QStringList{file}).exitCode, 0);
        // runPelkoBuild does not fit here: it sets no working directory, and it decodes the output
        // as UTF-8, which would change the bytes of a .docx.
        QProcess process;
        // If "-" were taken for a file name, the file would land in this folder, where the last
        // check looks for it.
        process.setWorkingDirectory(m_dir.filePath(QStringLiteral("out")));
        process.start(QStringLiteral(PELKO_BUILD_PROGRAM), arguments + QStringList{QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray piped = process.readAllStandardOutput();
        QByteArray saved = readFile(file);
        if (templateName.endsWith(u"x")) {
            // Time stamps of the filled parts may differ by a second; the content may not.
            QCOMPARE(readPackage(file), readPackage(writeTemp(piped)));
        } else {
            QCOMPARE(piped, saved);
        }
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out/-"))));
    }

    // Reading a project larger than the memory there is (here a sparse file of 2 GB under a limit
    // of 500 MB) runs out of memory: a message and exit code 1, not a crash.
    void runningOutOfMemoryIsReported()
    {
#ifdef PELKO_SANITIZED
        QSKIP("the sanitizers' allocator reports an exhausted memory limit itself");
#endif
        const QString huge = m_dir.filePath(QStringLiteral("huge.pelq"));
        writeFile(huge, "name=Ann\n");
        // Two shifted left by 30 is 2,147,483,648 bytes. The file is extended without writing
        // data, so it takes hardly any disk space where the file system supports sparse files.
        QVERIFY(QFile::resize(huge, qint64(2) << 30));
        QProcess process;
        // The shell sets the limit, in units of 1024 bytes, and exec then puts the program in the
        // shell's place, so the exit code below is the program's own. The first argument after the
        // script becomes "$0", here the program, and the rest become "$@".
        process.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("ulimit -v 500000 && exec \"$0\" \"$@\""),
                       QStringLiteral(PELKO_BUILD_PROGRAM), QStringLiteral("--data-dir"), edition(),
                       QStringLiteral("--project"), huge, QStringLiteral("--template"),
                       QStringLiteral("Note.txt"), QStringLiteral("--output"),
                       out(QStringLiteral("oom.txt"))});
        QVERIFY(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // A process ended by a signal would show up as CrashExit, so this tells a reported failure
        // from a crash before the code is looked at.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("not enough memory")), qPrintable(err));
        QVERIFY(!QFileInfo::exists(out(QStringLiteral("oom.txt"))));
        QFile::remove(huge);
    }

    // SIGINT, SIGTERM or SIGHUP while the document is being written: the file written beside the
    // output (the user's answers) goes, and the program ends as the signal ends it, so that a
    // shell sees 128 + the signal and a batch loop stops.
    void interruptedSaveLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void interruptedSaveLeavesNothingBehind()
    {
        QFETCH(int, signal);
        // Long enough to write that the signal reliably arrives while it is written.
        const QString templatePath = m_dir.filePath(QStringLiteral("long.txt"));
        // The rows share this template, so it is written once: 48 bytes repeated 400,000 times,
        // about 19 MB.
        if (!QFileInfo::exists(templatePath))
            writeFile(templatePath,
                      QByteArray("A line of a long letter, and many more like it.\n").repeated(400000));
        // The watched folder is used for this output alone, so the events in it come from the
        // program under test.
        const QString folder = m_dir.filePath(QStringLiteral("interrupted"));
        QVERIFY(QDir().mkpath(folder));
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The watch is set before the program starts, so a file created early is not missed.
        // Renaming a file within the folder raises no IN_CREATE event, so the final rename does
        // not look like a new file.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) >= 0);
        bool interrupted = false;
        // The signal may still come too late, so up to five runs are tried until one is caught
        // while saving.
        for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
            QProcess process;
            process.start(QStringLiteral(PELKO_BUILD_PROGRAM),
                          {QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                           m_dir.filePath(QStringLiteral("full.pelq")), QStringLiteral("--template"),
                           templatePath, QStringLiteral("--output"), folder + QStringLiteral("/letter.txt")});
            QVERIFY(process.waitForStarted());
            // The moment the file beside the output appears, the document is being written.
            pollfd ready{watch, POLLIN, 0};
            QCOMPARE(::poll(&ready, 1, 60000), 1);
            char events[4096];
            // Takes the events out of the queue; otherwise the poll of the next attempt would
            // return at once on old ones and the signal would come too early.
            QVERIFY(::read(watch, events, sizeof events) > 0);
            ::kill(pid_t(process.processId()), signal);
            QVERIFY(process.waitForFinished(60000));
            if (process.exitStatus() == QProcess::NormalExit) {
                // Written and renamed before the signal came: try again.
                QCOMPARE(process.exitCode(), 0);
                // The finished document must go before the next attempt, and the check at the end
                // expects an empty folder.
                QVERIFY(QFile::remove(folder + QStringLiteral("/letter.txt")));
                continue;
            }
            interrupted = true;
            // For a process ended by a signal, QProcess gives the signal's number here: 15 for
            // SIGTERM, which a shell shows as 128 + 15 = 143.
            QCOMPARE(process.exitCode(), signal); // a shell shows 128 + this
        }
        ::close(watch);
        // Without this check, five runs that all finished in time would pass the empty-folder
        // check without a single interrupted save.
        QVERIFY2(interrupted, "the signal never came while the document was written");
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The same signals while LibreOffice converts to PDF: the converter and every process it
    // started are stopped, and the conversion's folder (the filled document, the profile) goes.
    void interruptedPdfConversionLeavesNothingBehind_data()
    {
        // Qt Test finds a test's rows by its name plus "_data", so this test needs a function of
        // its own even though the rows are the same.
        interruptedSaveLeavesNothingBehind_data();
    }

    void interruptedPdfConversionLeavesNothingBehind()
    {
        QFETCH(int, signal);
        // The signal's number is part of both folder names, so what one row leaves behind cannot
        // disturb another.
        const QString temp = m_dir.filePath(QStringLiteral("pdf-temp-%1").arg(signal));
        const QString tools = m_dir.filePath(QStringLiteral("pdf-tools-%1").arg(signal));
        QVERIFY(QDir().mkpath(temp) && QDir().mkpath(tools));
        const QString soffice = tools + QStringLiteral("/soffice");
        writeFile(soffice, "#!/bin/sh\n"
                           "for last; do :; done\n"
                           "echo partial > \"$(dirname \"$last\")/document.pdf\"\n"
                           "sleep 300 &\n"
                           "echo $$ $! > \"$PIDS/pids.new\"\n"
                           "mv \"$PIDS/pids.new\" \"$PIDS/pids\"\n"
                           "wait\n");
        QVERIFY(QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program's temporary files at a folder of the test's own, so that the listing
        // at the end shows whatever the conversion left.
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            environment.insert(QString::fromLatin1(name), temp);
        environment.insert(QStringLiteral("PELKO_SOFFICE"), soffice);
        environment.insert(QStringLiteral("PIDS"), tools);
        process.setProcessEnvironment(environment);
        const QString pdf = out(QStringLiteral("interrupted.pdf"));
        process.start(QStringLiteral(PELKO_BUILD_PROGRAM),
                      {QStringLiteral("--project"), sampleProject(), QStringLiteral("--template"),
                       QStringLiteral("Offer letter.docx"), QStringLiteral("--output"), pdf});
        QVERIFY(process.waitForStarted());
        const QString pidsFile = tools + QStringLiteral("/pids");
        // Waiting also ends when the program stops early, so a failed start of the converter is
        // reported at once with the program's own message and not after a minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pidsFile) || process.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(QFileInfo::exists(pidsFile), qPrintable(QString::fromUtf8(process.readAllStandardError())));
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        // The script writes its own id and that of its sleep. Both must have stopped, not just the
        // process the program started directly.
        const QList<QByteArray> pids = readFile(pidsFile).trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        for (const QByteArray &pid : pids) {
            // Gone, or a zombie that no longer runs.
            const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            // The state letter follows the process name in parentheses. The name may itself hold
            // spaces or parentheses, so the last ")" counts: in "123 (sleep) Z 1" it is at index
            // 10 and the state at 12.
            const qsizetype state = stat.lastIndexOf(')') + 2;
            QVERIFY2(stat == "<unreadable>" || (state < stat.size() && stat.at(state) == 'Z'),
                     stat.constData());
        }
        // Hidden entries are listed too, so neither the filled document nor the converter's
        // profile can remain unnoticed.
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // A full disk is named as such. Needs a small file system of its own: a tmpfs mounted in a
    // mount namespace of the build's own (root, or a system that allows it).
    void fullDiskSaysSo()
    {
        const QString folder = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(folder));
        QProcess process;
        // Inside the script "$1" is the folder to mount on; after the shift "$@" is the program
        // with its arguments. Exit code 99 marks a failed mount, apart from the codes the tests
        // expect of the program. The 4 KB file system is too small for the slides, and it
        // disappears with the namespace when the command ends.
        process.start(
            QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs -o size=4k tmpfs \"$1\" || exit 99; shift; exec \"$@\""),
             QStringLiteral("sh"), folder, QStringLiteral(PELKO_BUILD_PROGRAM), QStringLiteral("--project"),
             sampleProject(), QStringLiteral("--template"), QStringLiteral("Project kick-off.pptx"),
             QStringLiteral("--output"), folder + QStringLiteral("/deck.pptx")});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            QFAIL("unshare did not finish");
        if (process.exitCode() == 99 || process.error() == QProcess::FailedToStart ||
            (process.exitCode() == 1 && process.readAllStandardError().contains("unshare")))
            QSKIP("no way to mount a small file system here");
        // Reading standard error empties it. The condition above reads it only at exit code 1, so
        // the text is still whole here when the program ended with 4.
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 4);
        QVERIFY2(err.contains(QStringLiteral("No space left on device")), qPrintable(err));
    }

    // Scripts read the messages: they stay English in every language, the system's reasons for a
    // failure too. The locales are made for the test (localedef), so that the C library has its
    // translations at hand whatever the machine has generated.
    void messagesStayEnglishInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("French") << "fr_FR";
    }

    void messagesStayEnglishInEveryLanguage()
    {
        QFETCH(QString, language);
        const QString locales = m_dir.filePath(QStringLiteral("locales"));
        const QString locale = language + QStringLiteral(".UTF-8");
        QDir().mkpath(locales);
        QProcess localedef;
        // The slash in the output name makes localedef write a folder at that path instead of
        // adding to the system's archive, so no special rights are needed.
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), language, QStringLiteral("-f"),
                                                      QStringLiteral("UTF-8"), locales + u'/' + locale});
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
            localedef.exitCode() > 1) // 1: made, with warnings
            QSKIP("localedef cannot make the locale here (the Debian package locales)");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These three take precedence over LANG for messages, so a value set on the machine would
        // hide the language under test.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), locale);
        // The C library looks for locales in this folder, which is how it finds the ones just
        // made.
        environment.insert(QStringLiteral("LOCPATH"), locales);

        // What the system says in that language, from a program that follows it.
        QProcess listing;
        listing.setProcessEnvironment(environment);
        listing.start(QStringLiteral("ls"), {m_dir.filePath(QStringLiteral("none/x"))});
        QVERIFY(listing.waitForFinished(60000));
        const QString translated = QString::fromUtf8(listing.readAllStandardError());
        // If ls answers in English, no translation is in effect, and the program's English message
        // would prove nothing.
        if (translated.contains(QStringLiteral("No such file or directory")))
            QSKIP("the C library has no translations here (the Debian package libc-l10n)");

        QProcess process;
        process.setProcessEnvironment(environment);
        // The output folder is missing, so the message ends with a reason from the system, the
        // part that a locale would translate.
        process.start(QStringLiteral(PELKO_BUILD_PROGRAM),
                      {QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                       m_dir.filePath(QStringLiteral("full.pelq")), QStringLiteral("--template"),
                       QStringLiteral("Note.txt"), QStringLiteral("--output"),
                       m_dir.filePath(QStringLiteral("none/note.txt"))});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 4);
        // On failure the log shows the program's message and then the translated one from ls,
        // which tells whether the language leaked in.
        QVERIFY2(err.endsWith(QStringLiteral("/none/note.txt\". No such file or directory\n")),
                 qPrintable(err + translated));
    }

    void helpDocumentsEveryOption()
    {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QCOMPARE(help.err, QString());
        // The options are looked up together with their value names, so renaming "DIR" or "FILE"
        // in the help text means changing this list too.
        for (const char *option : {"--data-dir DIR", "--project FILE", "--template TEMPLATE", "--output FILE",
                                   "--seed N", "--allow-incomplete", "--help", "--version", "Exit codes"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);

        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // Only the start is compared, so a new version number does not break the test.
        QVERIFY2(version.out.startsWith(QStringLiteral("pelko-build ")), qPrintable(version.out));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the generated .moc file must be
// included after it; without that the test's slots would have no meta-object code.
PELKO_TEST(PelkoBuildTest)
#include "PelkoBuildTest.moc"
