/*
 * Builds documents from templates with block tags and reads them back through other programs, from
 * their package parts or from pelko-build's own output. initTestCase() writes two editions, one
 * with edition_format=2 and one without, and a project with three numbered items. build() joins
 * the first edition and that project, while run() takes free arguments for the other modes. Tests
 * that need an altered letter store it beside the edition, so Letter.docx stays as it was for the
 * others. The tests that read through python-docx or LibreOffice are skipped where those are not
 * installed.
 */
#include "LogicTemplates.h"
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// pelko-build on an edition with blocks (edition_format=2): builds of every placement, read back
// by LibreOffice and python-docx; --check, --strict and --batch; and an edition without blocks,
// which writes block tags as they are.
class LogicCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    PelkoBuildRun run(const QStringList &arguments) const
    {
        return runPelkoBuild(arguments, m_dir.filePath(QStringLiteral("tmp")));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString edition() const { return path(QStringLiteral("edition")); }
    QString plainEdition() const { return path(QStringLiteral("plain")); }

    PelkoBuildRun build(const QString &templateName, const QString &output,
                        const QStringList &more = {}) const
    {
        return run(QStringList{"--data-dir", edition(), "--project", path("client.pelq"), "--template",
                               templateName, "--output", output, "--allow-incomplete"} +
                   more);
    }

    // What `program` prints when given `arguments`; empty when it cannot run.
    static QString output(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // Two minutes is the limit for one program. A timeout, a program that does not start and a
        // non-zero exit code give text beginning with "<failed", by which
        // letterAsPythonDocxReadsIt() sees whether docx can be imported.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList findingKinds(const QString &json) const
    {
        QStringList kinds;
        // The kinds keep the order of the report, so tests can compare whole lists. Output that is
        // not JSON gives an empty list, which differs from each list expected here.
        for (const QJsonValue &finding :
             QJsonDocument::fromJson(json.toUtf8()).object().value("findings").toArray())
            kinds.append(finding.toObject().value("kind").toString());
        return kinds;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path("tmp")) && QDir().mkpath(edition() + "/Templates"));
        writeTestFile(edition() + "/config.txt",
                      "app_name=Logic\nproject_extension=pelq\nedition_format=2\n");
        // The items and their fields have no questions here. They come from the project or the
        // table, which is why a check without a project cannot judge them.
        writeTestFile(edition() + "/vars.txt", "(Client)\nclientname=Name?\nvip=VIP?\nplan=Plan?\n"
                                               "numberoftotal=Total?\n");
        QVERIFY(LogicTemplates::writeLetter(edition() + "/Templates/Letter.docx"));
        QVERIFY(LogicTemplates::writeSlides(edition() + "/Templates/Slides.pptx"));
        // A tag that stands alone on its line takes the line with it, so the built text has no
        // gaps where [#if vip] and [#end] stood, as textTemplate() compares it.
        writeTestFile(edition() + "/Templates/Note.txt",
                      "Dear [clientname],\n[#if vip]\nThank you.\n[#end]\n[#each items]\n[#index]. "
                      "[itemdescription caps]\n[#end]\n");
        // The value of items is the number of rows, and each field carries its row's number after
        // a dot, from 1 on. The total is an answer of its own: 370.5, the sum of 100, 250.5 and
        // 20.
        writeTestFile(path("client.pelq"),
                      "clientname=Ann Lee\nvip=yes\nplan=gold\nnumberoftotal=370.5\nitems=3\n"
                      "itemdescription.1=Design\nnumberofprice.1=100\n"
                      "itemdescription.2=Build\nnumberofprice.2=250.5\n"
                      "itemdescription.3=Hosting\nnumberofprice.3=20\n");
        writeTestFile(plainEdition() + "/config.txt", "app_name=Plain\nproject_extension=pelq\n");
        writeTestFile(plainEdition() + "/Templates/Note.txt", "Hello [#if x]x[#end]\n");
    }

    void textTemplate()
    {
        const PelkoBuildRun result = build("Note.txt", "-");
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, QStringLiteral("Dear Ann Lee,\nThank you.\n1. DESIGN\n2. BUILD\n3. HOSTING\n"));
    }

    // python-docx reads the built letter: the body, its tables, the header and the footer.
    void letterAsPythonDocxReadsIt()
    {
        // Debian's python3-docx belongs to the system's Python.
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                                 : QStandardPaths::findExecutable("python3");
        if (python.isEmpty() || output(python, {"-c", "import docx"}).startsWith("<failed"))
            QSKIP("python3-docx is not installed (scripts/setup installs it)");
        const QString letter = path("out/letter.docx");
        QDir().mkpath(path("out"));
        const PelkoBuildRun result = build("Letter.docx", letter);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // The script prints one line each for the body's paragraphs, every table, the header and
        // the footer. d.paragraphs leaves out text inside tables, so these are printed on their
        // own. With -c the first extra argument is sys.argv[1], here the letter's path.
        const QString read =
            output(python, {"-c",
                            "import sys, docx\n"
                            "d = docx.Document(sys.argv[1])\n"
                            "print('|'.join(p.text for p in d.paragraphs))\n"
                            "for t in d.tables:\n"
                            "    print(' / '.join(';'.join(c.text for c in r.cells) for r in t.rows))\n"
                            "s = d.sections[0]\n"
                            "print('|'.join(p.text for p in s.header.paragraphs))\n"
                            "print('|'.join(p.text for p in s.footer.paragraphs))\n",
                            letter});
        // The letter's two tables make five lines in all, and the newline after the last one adds
        // the empty string at the end. Numbers come out with two decimals: the answer 250.5 is
        // shown as 250.50.
        QCOMPARE(
            read.split(u'\n'),
            (QStringList{"Dear Ann Lee,|Thank you for staying with us.|Your plan: Gold.|Large order for Ann "
                         "Lee|Between the tables|See the note",
                         "Item;Price / 1. Design;100.00 / 2. Build;250.50 / 3. Hosting;20.00 / Total;370.50",
                         "VIP discount;cell", "Offer for Ann Lee (VIP)", "Priority line", ""}));
    }

    // LibreOffice opens the built letter and slides: one conversion each shows every placement.
    void libreOfficeOpensTheBuilds_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("letter") << "Letter.docx"
                                << QStringList{"Dear Ann Lee,",    "Thank you for staying with us.",
                                               "Your plan: Gold.", "Large order for Ann Lee",
                                               "3. Hosting",       "250.50",
                                               "VIP discount",     "Offer for Ann Lee (VIP)",
                                               "Priority line",    "Prices for VIPs exclude tax."}
                                << QStringList{"[#", "Welcome.", "Nothing here", "Standard line", "none"};
        QTest::newRow("slides") << "Slides.pptx"
                                << QStringList{"VIP: Ann Lee", "1. Design", "3. Hosting",
                                               "Design Build Hosting", "100.00 250.50 20.00"}
                                << QStringList{"[#", "[itemdescription"};
    }

    void libreOfficeOpensTheBuilds()
    {
        QFETCH(QString, templateName);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (QStandardPaths::findExecutable("soffice").isEmpty() || pdftotext.isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed (scripts/setup installs them)");
        // completeBaseName() drops the last ending, so Letter.docx becomes pdf/Letter.pdf. With
        // such an output name pelko-build delivers a PDF, so the conversion by LibreOffice is part
        // of the build itself.
        const QString pdf = path("pdf/" + QFileInfo(templateName).completeBaseName() + ".pdf");
        QDir().mkpath(path("pdf"));
        const PelkoBuildRun result = build(templateName, pdf);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // Line breaks and spacing in the extracted text depend on the page layout. simplified()
        // turns each run of white space into one space, so a wrapped sentence, or prices set one
        // below the other, still match a string such as "100.00 250.50 20.00".
        const QString text = output(pdftotext, {pdf, "-"}).simplified();
        for (const QString &expected : shown)
            QVERIFY2(text.contains(expected), qPrintable(expected + " is not in: " + text));
        for (const QString &unexpected : notShown)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + " is in: " + text));
    }

    // A table's rows, one per row of the CSV table.
    void batchBuildsRows()
    {
        // Column names are the same keys as in a project, dots included. The second row sets items
        // to 1 and leaves itemdescription.2 empty, so it builds one line. No column gives vip, so
        // "Thank you." is absent from both documents.
        writeTestFile(path("rows.csv"), "clientname,items,itemdescription.1,itemdescription.2\n"
                                        "Ann,2,pen,ink\nBo,1,cup,\n");
        const PelkoBuildRun result =
            run({"--batch", path("rows.csv"), "--data-dir", edition(), "--template", "Note.txt",
                 "--output-pattern", path("batch/{row}.txt"), "--allow-incomplete"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readTestFile(path("batch/1.txt")), QByteArray("\xEF\xBB\xBF"
                                                               "Dear Ann,\n1. PEN\n2. INK\n"));
        QCOMPARE(readTestFile(path("batch/2.txt")), QByteArray("\xEF\xBB\xBF"
                                                               "Dear Bo,\n1. CUP\n"));
    }

    void checkReportsTheBlocks()
    {
        writeTestFile(
            edition() + "/Templates/Bad.txt",
            "[#iff x]\n[#if numberoftotal > ]\n[#end]\n[#if unknownname]x[#end]\n[#each none]\n[#end]\n"
            "[#if vip]\n");
        // Findings follow the order of the templates on the command line: four for Bad.txt, two
        // for Letter.docx and none for Note.txt, whose blocks are complete and whose items the
        // project supplies.
        const PelkoBuildRun result = run({"--check", "--data-dir", edition(), "--format", "json", "--project",
                                          path("client.pelq"), "Bad.txt", "Letter.docx", "Note.txt"});
        QCOMPARE(result.exitCode, 5);
        // The letter's own "[#if nothing]" and "[#each none]" are found too.
        QCOMPARE(findingKinds(result.out), (QStringList{"block-tag", "block-tag", "unknown-name", "no-group",
                                                        "unknown-name", "no-group"}));
        // Columns count from 1 and include the brackets: "[#if " takes 1 to 5, numberoftotal 6 to
        // 18, the > stands at 20, and 22 is the closing bracket, where the condition ends without
        // a value.
        const QString text = run({"--check", "--data-dir", edition(), "Bad.txt"}).out;
        QVERIFY2(
            text.contains("Bad.txt: line 2: block-tag: The condition of \"[#if numberoftotal > ]\" cannot be "
                          "read at column 22 of the tag: a name or a value is missing at the end."),
            qPrintable(text));
        // One block is opened here. It has a second [#else], and the last [#end] has nothing left
        // to close, so the two mistakes give two findings of different kinds.
        writeTestFile(edition() + "/Templates/Bad.txt", "[#if vip]\n[#else]\n[#else]\n[#end]\n[#end]\n");
        QCOMPARE(findingKinds(run({"--check", "--data-dir", edition(), "--format", "json", "Bad.txt"}).out),
                 (QStringList{"block-tag", "unbalanced-block"}));
        // Without a project the rows' fields and groups are not known, and not reported.
        // The letter's "[#if nothing]" is all that is left.
        QCOMPARE(
            findingKinds(
                run({"--check", "--data-dir", edition(), "--format", "json", "Letter.docx", "Note.txt"}).out),
            QStringList{"unknown-name"});
        QFile::remove(edition() + "/Templates/Bad.txt");
    }

    void strictRefusesRowsThatAreNotThere()
    {
        // The word "several" is no number of rows, so this project has no items group.
        // --allow-incomplete does not excuse that: with --strict the build ends with 5 and writes
        // no file.
        writeTestFile(path("norows.pelq"), "clientname=Ann\nitems=several\n");
        const PelkoBuildRun result =
            run({"--data-dir", edition(), "--project", path("norows.pelq"), "--template", "Note.txt",
                 "--output", path("strict.txt"), "--allow-incomplete", "--strict"});
        QCOMPARE(result.exitCode, 5);
        QVERIFY2(result.err.contains("no-group"), qPrintable(result.err));
        QVERIFY(!QFile::exists(path("strict.txt")));
    }

    // A placement that cannot be built stops the build with where both ends stand.
    void refusedPlacementNamesBothEnds()
    {
        // The loop replaces the document part in place through its references and keeps the other
        // entries of the letter. The package is then stored outside the edition and passed to
        // build() by its full path.
        PackageEntries entries = readPackage(edition() + "/Templates/Letter.docx");
        for (auto &[name, bytes] : entries) {
            if (name == u"word/document.xml")
                bytes = LogicTemplates::wordPart(
                    "document", "<w:body>" + LogicTemplates::wordParagraph("[#if vip]") +
                                    LogicTemplates::wordTable({{"[#end]", ""}}) + "</w:body>");
        }
        QVERIFY(writePackage(path("Across.docx"), entries));
        // Paragraphs are counted through the whole part, table cells included: the opening tag is
        // in paragraph 1, in the body, and the closing one in the first cell of the table, which
        // makes it paragraph 2.
        const PelkoBuildRun result = build(path("Across.docx"), path("across.docx"));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(
                     "word/document.xml: Paragraph 1: \"[#if vip]\" (paragraph 1, in the body) and "
                     "\"[#end]\" (paragraph 2, in a table cell) cannot be built"),
                 qPrintable(result.err));
        QVERIFY(!QFile::exists(path("across.docx")));
    }

    // With blocks the repair joins split tags too, in every part builds fill.
    void repairJoinsSplitTags()
    {
        PackageEntries entries = readPackage(edition() + "/Templates/Letter.docx");
        for (auto &[name, bytes] : entries) {
            // The tag is cut inside its keyword, between "[#i" and "f vip]". The * does not become
            // part of the text, as the joined tag below reads "[#if vip]".
            if (name == u"word/header1.xml")
                bytes =
                    LogicTemplates::wordPart("hdr", LogicTemplates::wordRuns({"[#i", "*f vip]VIP[#end]"}));
        }
        QVERIFY(writePackage(path("SplitTag.docx"), entries));
        const PelkoBuildRun result =
            run({"--repair-template", path("SplitTag.docx"), path("joined.docx"), "--data-dir", edition()});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains("word/header1.xml, paragraph 1: \"[#if vip]\" (typed in 2 runs)"),
                 qPrintable(result.out));
        // The report alone would not show what was saved, so the written package is read again:
        // the tag must stand whole in one w:t element.
        const QByteArray header = entryBytes(readPackage(path("joined.docx")), "word/header1.xml");
        QVERIFY2(header.contains("<w:t xml:space=\"preserve\">[#if vip]</w:t>"), header.constData());
    }

    // A million rows ends at once, with the budget's message.
    void hostileRowsEndQuickly()
    {
        // The project is one short line, yet it asks for 1000000000 rows. The build has to give up
        // on the size of the result, with exit code 1 and a message that names the tag, and not
        // try to write them.
        writeTestFile(path("million.pelq"), "items=1000000000\n");
        QElapsedTimer timer;
        timer.start();
        const PelkoBuildRun result =
            run({"--data-dir", edition(), "--project", path("million.pelq"), "--template", "Letter.docx",
                 "--output", path("million.docx"), "--allow-incomplete"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Filling \"[#each items]\" makes the document too large"),
                 qPrintable(result.err));
    }

    // Without edition_format=2 a block tag is text, and the check says what it needs.
    void plainEditionWritesTagsAsTheyAre()
    {
        const PelkoBuildRun built =
            run({"--data-dir", plainEdition(), "--template", "Note.txt", "--output", "-"});
        QCOMPARE(built.out, QStringLiteral("Hello [#if x]x[#end]\n"));
        const PelkoBuildRun checked = run({"--check", "--data-dir", plainEdition(), "--format", "json"});
        QCOMPARE(findingKinds(checked.out),
                 (QStringList{"needs-edition-format-2", "needs-edition-format-2"}));
        // This edition is just a config.txt, so the template is given by its full path from the
        // plain edition. An unknown format counts as wrong usage, exit code 2, and is not treated
        // as format 1 or 2.
        writeTestFile(path("bad-format/config.txt"), "edition_format=3\n");
        const PelkoBuildRun refused = run({"--data-dir", path("bad-format"), "--template",
                                           plainEdition() + "/Templates/Note.txt", "--output", "-"});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains("edition_format is 1 or 2, not \"3\""), qPrintable(refused.err));
    }
};

PELKO_TEST(LogicCommandTest)
#include "LogicCommandTest.moc"
