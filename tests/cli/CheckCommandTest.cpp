/*
 * Runs pelko-build as a script would and compares its exit code, standard output and error text
 * with fixed expectations. initTestCase() writes one small edition with known mistakes and one
 * project; the test functions share them through m_dir and add files under other names. Each run
 * is handed the same tmp folder, and cleanup() expects it to be empty. The exit codes met here are
 * 0 for success, 1 for a template that cannot be processed, 2 for wrong usage, 4 for a file that
 * cannot be written and 5 for findings.
 */
#include "PelkoBuildRun.h"
#include "SplitSampleTemplate.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// pelko-build --check, --repair-template and --strict, run as a script runs them.
class CheckCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    using Run = PelkoBuildRun;

    // The tmp folder goes along as the second argument. It has to be the one cleanup() lists, or
    // files left behind would go unnoticed.
    Run run(const QStringList &arguments) const
    {
        return runPelkoBuild(arguments, m_dir.filePath(QStringLiteral("tmp")));
    }
    static void writeFile(const QString &path, const QByteArray &bytes) { writeTestFile(path, bytes); }
    static QByteArray readFile(const QString &path) { return readTestFile(path); }

    QString edition() const { return m_dir.filePath(QStringLiteral("edition")); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString sampleProject() const { return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
        writeFile(edition() + "/vars.txt",
                  "(Client)\nclientname=Name?\ndatestart=Start?\nnumberofguests=Guests?\n");
        writeFile(edition() + "/Templates/Clean.txt", "Dear [clientname capwords], from [datestart long].\n");
        writeFile(edition() + "/Templates/Note.txt", "Dear [clientnam],\nsee you [datestart caps, long].\n");
        // Neither this file nor Readme.md counts as a template, although both lie in Templates:
        // findingsAreListedWithExitCode5() expects "Checked 2 templates", which are Clean.txt and
        // Note.txt.
        writeFile(edition() + "/Templates/~$Note.docx", "an office lock file, no template");
        writeFile(edition() + "/Templates/Readme.md", "no template either [x]");
        // This edition reads dates month first, so 31/12/2024 would need a month 31 and is
        // unreadable. The order shows in strictBuildWritesNothing(), where 4/1/2024 is built as
        // Monday, 04/01/2024, the first of April.
        writeFile(file("client.pelq"), "clientname=Ann\ndatestart=31/12/2024\nnumberofguests=3\n");
    }

    // Qt Test calls this after each test function and after each row of a data-driven one, so an
    // entry left in tmp fails the test that was just run.
    void cleanup()
    {
        QCOMPARE(
            QDir(m_dir.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
    }

    void sampleEditionChecksClean()
    {
        const Run result = run({QStringLiteral("--check"), QStringLiteral("--project"), sampleProject()});
        // QCOMPARE leaves the function at the first mismatch, so comparing the error text before
        // the exit code makes a failed run show its message and not just a number.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, QStringLiteral("Checked 4 templates: no findings.\n"));
        QCOMPARE(result.exitCode, 0);
    }

    void findingsAreListedWithExitCode5()
    {
        const Run result = run({QStringLiteral("--check"), QStringLiteral("--data-dir"), edition(),
                                QStringLiteral("--project"), file("client.pelq")});
        QCOMPARE(result.exitCode, 5);
        QCOMPARE(result.err, QString());
        const QStringList lines = result.out.split(u'\n');
        // Three findings of two lines each, message and excerpt, make six. The summary is the
        // seventh, and the newline after it leaves an empty eighth part in the split. Messages
        // therefore stand at 0, 2 and 4, excerpts at 1, 3 and 5, the summary at 6.
        QCOMPARE(lines.size(), 8);
        QVERIFY2(
            lines.at(0).startsWith("Note.txt: line 1: unknown-name: No question and no answer list is called "
                                   "\"clientnam\""),
            qPrintable(result.out));
        QCOMPARE(lines.at(1), QStringLiteral("    Dear [clientnam],"));
        QVERIFY2(lines.at(2).startsWith("Note.txt: line 2: unknown-modifier: In \"[datestart caps, long]\""),
                 qPrintable(result.out));
        QVERIFY2(lines.at(4).startsWith(file("client.pelq") + ": unreadable-date: The answer \"31/12/2024\""),
                 qPrintable(result.out));
        QCOMPARE(lines.at(5), QStringLiteral("    datestart=31/12/2024"));
        QCOMPARE(lines.at(6), QStringLiteral("Checked 2 templates: 3 findings."));
    }

    void jsonForEditorsAndScripts()
    {
        // No project is given, so the unreadable date of the test above is not reported and
        // Note.txt has two findings. The bare template names are looked up in the edition's
        // Templates folder, as the "path" value below shows.
        const Run result = run({QStringLiteral("--check"), QStringLiteral("--format"), QStringLiteral("json"),
                                QStringLiteral("--data-dir"), edition(), QStringLiteral("Note.txt"),
                                QStringLiteral("Clean.txt")});
        QCOMPARE(result.exitCode, 5);
        QJsonParseError error;
        const QJsonObject report = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray checked = report.value("checked").toArray();
        QCOMPARE(checked.size(), 2);
        // The report keeps the order of the command line, where Note.txt comes before Clean.txt. A
        // template without findings is listed too, with a count of 0.
        QCOMPARE(checked.at(0).toObject().value("file").toString(), QStringLiteral("Note.txt"));
        QCOMPARE(checked.at(0).toObject().value("findings").toInt(), 2);
        QCOMPARE(checked.at(1).toObject().value("findings").toInt(), 0);
        QVERIFY(checked.at(1).toObject().value("path").toString().endsWith(u"/Templates/Clean.txt"));
        const QJsonObject first = report.value("findings").toArray().at(0).toObject();
        QCOMPARE(first.value("file").toString(), QStringLiteral("Note.txt"));
        QCOMPARE(first.value("kind").toString(), QStringLiteral("unknown-name"));
        QCOMPARE(first.value("line").toInt(), 1);
        QCOMPARE(first.value("reference").toString(), QStringLiteral("[clientnam]"));
        QCOMPARE(first.value("excerpt").toString(), QStringLiteral("Dear [clientnam],"));
        QVERIFY(first.value("message").toString().contains(u"stays in the document"));
        QVERIFY(!first.contains("part"));
    }

    // The sample templates as a word processor may leave them: found, joined, then clean.
    void splitSampleTemplatesAreFoundAndRepaired_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("part");
        // The part is a prefix, compared with startsWith(): "ppt/slides/slide" fits slide1.xml as
        // well as slide4.xml, so the findings may lie on different slides.
        QTest::newRow("letter") << "Offer letter.docx"
                                << "word/document.xml";
        QTest::newRow("slides") << "Project kick-off.pptx"
                                << "ppt/slides/slide";
    }

    void splitSampleTemplatesAreFoundAndRepaired()
    {
        QFETCH(QString, name);
        QFETCH(QString, part);
        const QString split = file("split " + name);
        QVERIFY(writeSplitSampleTemplate(name, split));

        const Run check =
            run({QStringLiteral("--check"), QStringLiteral("--format"), QStringLiteral("json"), split});
        QCOMPARE(check.exitCode, 5);
        const QJsonArray findings =
            QJsonDocument::fromJson(check.out.toUtf8()).object().value("findings").toArray();
        QVERIFY(!findings.isEmpty());
        for (const QJsonValue finding : findings) {
            QCOMPARE(finding.toObject().value("kind").toString(), QStringLiteral("split-reference"));
            QVERIFY(finding.toObject().value("part").toString().startsWith(part));
            // Paragraphs count from 1. toInt() gives 0 for a missing value, so this also fails
            // when the key is absent.
            QVERIFY(finding.toObject().value("paragraph").toInt() > 0);
        }

        const QString repaired = file("repaired " + name);
        const Run repair = run({QStringLiteral("--repair-template"), split, repaired});
        QCOMPARE(repair.err, QString());
        QCOMPARE(repair.exitCode, 0);
        // The repair has to join as many references as the check found: four findings would need
        // ": joined 4 split references:". arg() applies to the literal alone, so a percent sign in
        // the path is not taken for a placeholder.
        QVERIFY2(repair.out.startsWith(
                     split + QStringLiteral(": joined %1 split references:\n").arg(findings.size())),
                 qPrintable(repair.out));
        QVERIFY2(repair.out.contains(u"(typed in 3 runs)"), qPrintable(repair.out));
        QVERIFY2(repair.out.endsWith("Wrote " + repaired + ".\n"), qPrintable(repair.out));

        const Run recheck = run({QStringLiteral("--check"), repaired});
        QCOMPARE(recheck.out, QStringLiteral("Checked 1 template: no findings.\n"));
        QCOMPARE(recheck.exitCode, 0);
        const Run build =
            run({QStringLiteral("--project"), sampleProject(), QStringLiteral("--template"), repaired,
                 QStringLiteral("--output"), file("built " + name), QStringLiteral("--strict")});
        QCOMPARE(build.err, QString());
        QCOMPARE(build.exitCode, 0);
    }

    void strictBuildWritesNothing()
    {
        // The output file exists beforehand with known content, so the test can tell a build that
        // writes nothing from one that empties or replaces the file.
        const QString output = file("strict.txt");
        writeFile(output, "the document built last week");
        const QStringList arguments{QStringLiteral("--data-dir"), edition(),
                                    QStringLiteral("--project"),  file("client.pelq"),
                                    QStringLiteral("--template"), QStringLiteral("Note.txt"),
                                    QStringLiteral("--output"),   output};
        const Run refused = run(arguments + QStringList{QStringLiteral("--strict")});
        QCOMPARE(refused.exitCode, 5);
        QCOMPARE(refused.out, QString());
        QVERIFY2(
            refused.err.startsWith("The build is refused (--strict), nothing was written: 2 problems in the "
                                   "document.\nNote.txt: unreadable-date: The answer \"31/12/2024\""),
            qPrintable(refused.err));
        QVERIFY2(refused.err.contains(
                     "Note.txt: line 1: left-in-document: No question and no answer list is called "
                     "\"clientnam\": \"[clientnam]\" is left in the document."),
                 qPrintable(refused.err));
        QCOMPARE(readFile(output), QByteArray("the document built last week"));
        // A temporary file beside the output would match one of the patterns, for instance
        // strict.txt.tmp or .strict.txt.tmp. QDir::Hidden is needed for the second, since names
        // with a leading dot are hidden on Unix.
        QCOMPARE(QDir(m_dir.path()).entryList({"strict.txt*", ".strict.txt*"}, QDir::Files | QDir::Hidden),
                 QStringList{"strict.txt"});

        // Without --strict the same build goes through, and with a clean template so does a strict one.
        QCOMPARE(run(arguments).exitCode, 0);
        writeFile(file("good.pelq"), "clientname=Ann\ndatestart=4/1/2024\nnumberofguests=3\n");
        const Run clean = run({QStringLiteral("--data-dir"), edition(), QStringLiteral("--project"),
                               file("good.pelq"), QStringLiteral("--template"), QStringLiteral("Clean.txt"),
                               QStringLiteral("--output"), output, QStringLiteral("--strict")});
        QCOMPARE(clean.err, QString());
        QCOMPARE(clean.exitCode, 0);
        // The file starts with the UTF-8 byte order mark. The literal is cut after the mark
        // because a hex escape takes in the hex digits that follow it, and the D, e and a of
        // "Dear" are such digits.
        QCOMPARE(readFile(output), QByteArray("\xEF\xBB\xBF"
                                              "Dear Ann, from Monday, 04/01/2024.\n"));
    }

    void failuresGiveTheirExitCode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString words = QStringLiteral("Try \"pelko-build --help\"");
        QTest::newRow("unknown format") << QStringList{"--check", "--format", "xml"} << 2
                                        << "--format takes \"text\" or \"json\", not \"xml\".";
        QTest::newRow("check and repair") << QStringList{"--check", "--repair-template", "a.docx", "b.docx"}
                                          << 2 << "--check and --repair-template cannot be combined.";
        QTest::newRow("build options with check")
            << QStringList{"--check", "--output", "x.txt"} << 2 << words;
        QTest::newRow("no template kind")
            << QStringList{"--check", "Readme.md"} << 2 << "is not a .txt, .htm";
        QTest::newRow("unreadable project")
            << QStringList{"--check", "--project", "none.pelq"} << 2 << "Cannot read the project file.";
        QTest::newRow("repair without OUT")
            << QStringList{"--repair-template", "a.docx"} << 2
            << "--repair-template needs the template and the file to write: IN OUT.";
        QTest::newRow("repair a text") << QStringList{"--repair-template", "Note.txt", "x.txt"} << 2
                                       << "Only .docx and .pptx templates can be repaired";
        // A template that cannot be opened gives 1, while the project that cannot be read, two
        // rows of wrong names further up, gives 2 like the usage errors.
        QTest::newRow("repair a missing template")
            << QStringList{"--repair-template", "None.docx", "x.docx"} << 1
            << "Error processing template file.\nCannot open file \"None.docx\". No such file or directory";
    }

    void failuresGiveTheirExitCode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The edition is put before each row's own arguments, so rows can name Note.txt or
        // Readme.md without a folder. Standard output must stay empty, as a script may be reading
        // it.
        const Run result = run(QStringList{QStringLiteral("--data-dir"), edition()} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    void repairCannotWriteGives4()
    {
        const QString folder = file("locked");
        {
            // The folder must exist before UnwritableFolder takes it. The braces end the life of
            // `locked` before the folder is listed below and before m_dir removes the whole tree.
            QVERIFY(QDir().mkpath(folder));
            UnwritableFolder locked(folder);
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            const Run result =
                run({QStringLiteral("--repair-template"), sampleTemplatePath("Offer letter.docx"),
                     folder + QStringLiteral("/x.docx")});
            QCOMPARE(result.exitCode, 4);
            QVERIFY2(
                result.err.startsWith("Cannot save to the specified file. Please choose another file.\n"),
                qPrintable(result.err));
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void helpShowsEveryMode()
    {
        // Help takes precedence over the mode it is combined with: "--repair-template --help"
        // lacks the IN and OUT a repair needs, yet it must exit with 0 and print the same text.
        for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"--check", "--help"},
                                             QStringList{"--repair-template", "--help"}}) {
            const Run help = run(arguments);
            QCOMPARE(help.exitCode, 0);
            for (const char *piece :
                 {"--check [--data-dir DIR] [--project FILE] [--format text|json] [TEMPLATE...]",
                  "--repair-template IN OUT", "--strict", "  5  --check reported findings"})
                QVERIFY2(help.out.contains(QLatin1String(piece)), piece);
        }
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output is included after it.
// Without that include the meta-object code would be missing at link time.
PELKO_TEST(CheckCommandTest)
#include "CheckCommandTest.moc"
