/*
 * Runs pelko-build against two small editions written to a temporary directory, one sound and one
 * with faulty questions, and compares exit codes, messages and built files. Qt Test calls
 * initTestCase before the other slots, and they all depend on the editions it writes. Single
 * builds of the sound edition go through build(), which writes the answers to a project file and
 * passes the arguments to run(); the batch, check and broken-edition cases call run() directly.
 * The slots share one directory, so a test that expects no output file needs an output name that
 * no other test writes.
 */
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

// pelko-build on an edition whose questions have directives (edition_format=2): a build reads the
// answers its questions ask (those not asked empty, computed values filled), exit 3 names only
// what is asked, a --batch table gives groups as columns, and what vars.txt cannot be read with
// stops builds and is a finding of --check.
class QuestionLogicCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Everything the tests write lies under m_dir, which QTemporaryDir deletes when the test
    // object is destroyed.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString edition() const { return path(QStringLiteral("edition")); }
    QString broken() const { return path(QStringLiteral("broken")); }

    PelkoBuildRun run(const QStringList &arguments) const
    {
        return runPelkoBuild(arguments, path(QStringLiteral("tmp")));
    }

    // Overwrites the same project.pelq on each call, so anything to be checked in the project must
    // be read before the next build(). The arguments in more go last, after the fixed ones.
    PelkoBuildRun build(const QString &project, const QString &output, const QStringList &more = {}) const
    {
        writeTestFile(path("project.pelq"), project.toUtf8());
        return run(QStringList{"--data-dir", edition(), "--project", path("project.pelq"), "--template",
                               "Offer.txt", "--output", output} +
                   more);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path("tmp")));
        writeTestFile(edition() + "/config.txt",
                      "app_name=Offers\nproject_extension=pelq\nedition_format=2\n");
        // The answers use the names on the left of "=". Names inside the repeated group get a row
        // number, as in itemdescription.1, and items itself holds the number of rows. The sum
        // takes numberofamount over the rows, and numberofshare then uses that sum, so the
        // computed values form a chain.
        writeTestFile(edition() + "/vars.txt", "(Client)\n"
                                               "clienttype=Who?\n"
                                               "@choice radio: private=A private client | company=A company\n"
                                               "clientname=Name?\n"
                                               "(Company)\n"
                                               "@ask if clienttype = \"company\"\n"
                                               "companyname=Company?\n"
                                               "(Items)\n"
                                               "@repeat items 1..10 : Item\n"
                                               "itemdescription=What?\n"
                                               "numberofquantity=How many?\n"
                                               "numberofprice=Price?\n"
                                               "@compute numberofamount = numberofquantity * numberofprice\n"
                                               "(Total)\n"
                                               "@compute numberoftotal = sum numberofamount\n"
                                               "numberofpeople=Shared by how many?\n"
                                               "@compute numberofshare = numberoftotal / numberofpeople\n"
                                               "closing=Closing?\n"
                                               "@choice list from closings\n");
        // Holds the options for the closing question; the file's base name is what "@choice list
        // from closings" refers to.
        writeTestFile(edition() + "/Lists/closings.txt", "Kind regards\nBest wishes\n");
        // The #each and #end markers stand on lines of their own and leave no blank lines in the
        // expected text. The integer format prints a quantity as 2, where the plain number fields
        // print two decimals, as in 100.00.
        writeTestFile(
            edition() + "/Templates/Offer.txt",
            "[#if clienttype = \"company\"]Dear [companyname],[#else]Dear [clientname],[#end]\n"
            "Company: [companyname].\n"
            "[#each items]\n"
            "[#index]. [itemdescription]: [numberofquantity integer] x [numberofprice] = [numberofamount]\n"
            "[#end]\n"
            "Total: [numberoftotal], each [numberofshare]\n"
            "[closing]\n");
        writeTestFile(broken() + "/config.txt",
                      "app_name=Broken\nproject_extension=pelq\nedition_format=2\n");
        writeTestFile(broken() + "/vars.txt",
                      "(S)\nname=Name?\n@ask iff name\nmood=Mood?\n@choice list from moods\n"
                      "@compute numberofx = numberofx + 1\n");
        writeTestFile(broken() + "/Templates/Note.txt", "[name]\n");
    }

    void buildsTheAnswersTheQuestionsAsk()
    {
        // Two answers here must not reach the document: companyname, because its group is asked
        // only for a company, and numberofamount.1=999, because the value is computed. The rows
        // give 2 x 100 = 200 and 12 x 4.5 = 54, so the total is 254 and the share for two people
        // 127.
        const PelkoBuildRun result =
            build("clienttype=private\nclientname=Ann Lee\ncompanyname=ACME\nitems=2\n"
                  "itemdescription.1=Design\nnumberofquantity.1=2\nnumberofprice.1=100\n"
                  "itemdescription.2=Hosting\nnumberofquantity.2=12\nnumberofprice.2=4.5\n"
                  "numberofamount.1=999\nnumberofpeople=2\nclosing=Kind regards\n",
                  path("private.txt"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(QString::fromUtf8(readTestFile(path("private.txt"))),
                 QStringLiteral("Dear Ann Lee,\n"
                                "Company: .\n"
                                "1. Design: 2 x 100.00 = 200.00\n"
                                "2. Hosting: 12 x 4.50 = 54.00\n"
                                "Total: 254.00, each 127.00\n"
                                "Kind regards\n"));
        // The project is what it was: nothing computed is stored.
        QVERIFY(!readTestFile(path("project.pelq")).contains("numberoftotal"));

        // The same names with the other choice: companyname is now asked and printed, and the #if
        // branch greets the company.
        const PelkoBuildRun company =
            build("clienttype=company\nclientname=Ann Lee\ncompanyname=ACME\nitems=1\n"
                  "itemdescription.1=Design\nnumberofquantity.1=1\nnumberofprice.1=80\nnumberofpeople=1\n"
                  "closing=Best wishes\n",
                  path("company.txt"));
        QCOMPARE(company.exitCode, 0);
        // section() with 0 and 2 takes the first three lines, without the newline after the third.
        QCOMPARE(QString::fromUtf8(readTestFile(path("company.txt"))).section(u'\n', 0, 2),
                 QStringLiteral("Dear ACME,\nCompany: ACME.\n1. Design: 1 x 80.00 = 80.00"));
    }

    void incompleteNamesOnlyWhatIsAsked()
    {
        const PelkoBuildRun result =
            build("clienttype=private\nitems=1\nitemdescription.1=Design\nnumberofpeople=1\n",
                  path("incomplete.txt"));
        QCOMPARE(result.exitCode, 3);
        // The names come in the order of vars.txt. companyname is missing from the list because it
        // is not asked, rows after the first because items is 1, and the computed values because
        // nobody answers them.
        QCOMPARE(result.err,
                 QStringLiteral("The answers are incomplete. These questions have no answer:\n"
                                "  clientname\n  numberofquantity.1\n  numberofprice.1\n  closing\n"
                                "Answer them in the project, or build anyway with --allow-incomplete.\n"));
        QVERIFY(!QFileInfo::exists(path("incomplete.txt")));
    }

    void aComputeThatFailsIsToldOf()
    {
        // Every question is answered, so zero people is the only trouble. The division fails, yet
        // the build succeeds with a warning, and the empty share prints as 0.00 while the total of
        // 5.00 is unaffected.
        const PelkoBuildRun result =
            build("clienttype=private\nclientname=Ann\nitems=1\nitemdescription.1=A\n"
                  "numberofquantity.1=1\nnumberofprice.1=5\nnumberofpeople=0\n"
                  "closing=Kind regards\n",
                  path("shared.txt"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QStringLiteral("Warning: Cannot compute numberofshare: it divides by zero. It "
                                            "builds as an empty answer.\n"));
        QVERIFY(readTestFile(path("shared.txt")).contains("Total: 5.00, each 0.00\n"));
    }

    void aTableGivesGroupsAsColumns()
    {
        // All rows share one header wide enough for two items, so the one-item rows leave the
        // three columns of item 2 empty. Those blanks are not reported for Bob, whose items is 1,
        // but Cy's blank numberofquantity.1 is asked and makes that row fail.
        writeTestFile(path("rows.csv"),
                      "clienttype,clientname,items,itemdescription.1,numberofquantity.1,numberofprice.1,"
                      "itemdescription.2,numberofquantity.2,numberofprice.2,numberofpeople,closing\n"
                      "private,Ann,2,Design,2,100,Hosting,1,50,1,Kind regards\n"
                      "private,Bob,1,Audit,3,10,,,,1,Best wishes\n"
                      "private,Cy,1,Audit,,10,,,,1,Best wishes\n");
        QVERIFY(QDir().mkpath(path("rows")));
        const PelkoBuildRun result = run({"--batch", path("rows.csv"), "--data-dir", edition(), "--template",
                                          "Offer.txt", "--output-pattern", path("rows/{clientname}.txt")});
        // One failed row gives the batch its own exit code, 6, while the other two documents are
        // still built.
        QCOMPARE(result.exitCode, 6);
        QVERIFY2(result.err.contains("These questions have no answer: numberofquantity.1"),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains("Built 2 of 3 documents"), qPrintable(result.err));
        // Ann's rows give 200 + 50 = 250, shared by one person.
        QVERIFY(readTestFile(path("rows/Ann.txt"))
                    .contains("2. Hosting: 1 x 50.00 = 50.00\nTotal: 250.00, each 250.00\n"));
        QVERIFY(readTestFile(path("rows/Bob.txt")).contains("1. Audit: 3 x 10.00 = 30.00\nTotal: 30.00,"));
    }

    void aBrokenQuestionFileStopsBuildsAndIsAFinding()
    {
        writeTestFile(path("empty.pelq"), "name=Ann\n");
        const PelkoBuildRun refused = run({"--data-dir", broken(), "--project", path("empty.pelq"),
                                           "--template", "Note.txt", "--output", path("broken.txt")});
        QCOMPARE(refused.exitCode, 2);
        // All three faults are expected from a single run, so reading must go on past the first
        // one.
        QVERIFY2(refused.err.contains("Cannot read the questions. line 3: @ask is followed by \"if\""),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains("line 5: the choice takes its options from the answer list \"moods\""),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains("line 6: \"numberofx\" refers to itself."), qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(path("broken.txt")));

        // The check needs no project or template argument. It reports the faults on standard
        // output with exit code 5, where the refused build used the error output and exit code 2.
        const PelkoBuildRun check = run({"--check", "--data-dir", broken()});
        QCOMPARE(check.exitCode, 5);
        QVERIFY2(check.out.contains("vars.txt: line 3: question-file: @ask is followed by \"if\""),
                 qPrintable(check.out));
        QVERIFY2(check.out.contains("vars.txt: line 6: question-file: \"numberofx\" refers to itself."),
                 qPrintable(check.out));
        // The finding also quotes the faulty line itself.
        QVERIFY2(check.out.contains("@compute numberofx = numberofx + 1"), qPrintable(check.out));

        // The sound edition has nothing to find, and knows its groups and computed values.
        const PelkoBuildRun sound = run({"--check", "--data-dir", edition()});
        QCOMPARE(sound.exitCode, 0);
        QVERIFY2(!sound.out.contains("unknown-name"), qPrintable(sound.out));
    }
};

// The class has Q_OBJECT in a source file, not a header, so the generated .moc file has to be
// included after it; without that its meta-object code would be missing.
PELKO_TEST(QuestionLogicCommandTest)
#include "QuestionLogicCommandTest.moc"
