/*
 * Runs the pelko-build program on small projects and compares its exit code, its error text and
 * the files it leaves. Each test writes its input to one shared temporary folder, mostly through
 * project(), which swaps a single answer into an otherwise good project. A build is then run, and
 * in the tests of refused or doubtful input a --check run follows, which has to report the same
 * trouble in its own words. The data rows of a test reuse the same file names, so each row
 * overwrites the input of the row before it.
 */
#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageFixture.h"

#include <QTemporaryDir>
#include <QTest>

// Answers and offsets that put a date or number beyond what a document holds, on the sample
// edition beside the program: the build stops and names the answer or the reference, the answer
// box would have refused the answer, and --check --project says so before any build.
class AnswerRangeCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The sample project's answers, one of them replaced.
    QString project(const QByteArray &line) const
    {
        // The text must end with a line break, since project() finds the end of the replaced line
        // by the next one. The values are ones the sample templates can be filled with, so that a
        // complaint can only come from the replaced line.
        QByteArray text = "clientname=marta kowalski\nclientcompany=Northwind Glassworks\nclientcity=lisbon\n"
                          "dateofmeeting=3/5/2024\nprojecttitle=a new ordering website\nnumberofweeks=6\n"
                          "numberofhours=20\nnumberofrate=85\ndatestart=4/1/2024\ndeliverables=Shop pages\n"
                          "milestones=Design approved\nsignature=kind regards\nsendername=jonas berg\n";
        // The equals sign stays part of the name, so that only a whole name matches and not one
        // that merely begins the same way.
        const QByteArray name = line.left(line.indexOf('=') + 1);
        // The search includes the line break before the name, and the 1 added steps over it. For
        // clientname, the first line, nothing is found and -1 + 1 gives 0, which is where that
        // line starts. A name missing from the text would also give 0 and overwrite clientname, so
        // pass only names listed above.
        const qsizetype at = text.indexOf('\n' + name) + 1;
        text.replace(at, text.indexOf('\n', at) - at, line);
        // The file is named after the answer, in hex because the name still ends in an equals
        // sign. Two calls for the same answer write the same file, so a test must be done with one
        // before it asks for the next.
        const QString file = path(QString::fromLatin1(name.toHex()) + QStringLiteral(".pelq"));
        writeTestFile(file, text);
        return file;
    }

private slots:
    // Qt Test runs none of the tests when this fails, so they can rely on the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The reason column serves twice: the build must print it as it stands, and the check's
    // expected text is cut out of it. It therefore has to contain "cannot fill " followed by the
    // reference. The message may end right after the reference, as in the docx row.
    void answerBeyondRangeStopsTheBuildNamingIt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("reason");
        // Fourteen days after 12/31/9999 would be January 14 of the year 10000.
        QTest::newRow("a date moved past 9999, txt")
            << QByteArray("datestart=12/31/9999") << "Offer letter.txt"
            << "The answer \"12/31/9999\" to datestart cannot fill [datestart +14d,long]: moved by +14d, the "
               "date "
               "lies after the year 9999.";
        QTest::newRow("a date moved past 9999, docx")
            << QByteArray("datestart=12/31/9999") << "Offer letter.docx"
            << "The answer \"12/31/9999\" to datestart cannot fill [datestart +14d,long]";
        // The rate is just below 1e20 and the reference multiplies it by 8, which gives the 8e+20
        // of the message, far above what a 64-bit integer holds.
        QTest::newRow("a number too large without decimals")
            << QByteArray("numberofrate=99999999999999999999") << "Offer letter.txt"
            << "The answer \"99999999999999999999\" to numberofrate cannot fill [numberofrate x8,integer]: "
               "the "
               "number 8e+20 is too large to be written without decimals.";
    }

    void answerBeyondRangeStopsTheBuildNamingIt()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, templateName);
        QFETCH(QString, reason);
        const QString answers = project(line);
        const QString output = path(QStringLiteral("out-") + templateName);
        const PelkoBuildRun build = runPelkoBuild(
            {"--project", answers, "--template", templateName, "--output", output, "--seed", "1"});
        QCOMPARE(build.exitCode, 1);
        QVERIFY2(
            build.err.contains(QStringLiteral("An answer cannot be filled into this document. Please correct "
                                              "the answer.\n") +
                               reason),
            qPrintable(build.err));
        // These words open the message for a faulty template, as offsetBeyondEveryDate expects it.
        // Here the answer is to blame, so they must not appear.
        QVERIFY2(!build.err.contains(QStringLiteral("template file")), qPrintable(build.err));
        QVERIFY(!QFileInfo::exists(output));

        // The check of the project finds it in every template that holds the reference.
        const PelkoBuildRun check = runPelkoBuild({"--check", "--project", answers});
        QCOMPARE(check.exitCode, 5);
        // Takes what follows "cannot fill " up to the first colon, for example [datestart
        // +14d,long]. Without a colon the whole rest is taken, so a reference that itself held a
        // colon would be cut short.
        const QString reference = reason.section(QStringLiteral("cannot fill "), 1).section(u':', 0, 0);
        for (const char *name : {"Offer letter.txt", "Offer letter.html", "Offer letter.docx"}) {
            const QString finding = QString::fromUtf8(name) + QStringLiteral(": ");
            // Name and reference are escaped because they hold dots, brackets and plus signs. The
            // part between them excludes line breaks, so that both must stand in the same finding.
            QVERIFY2(check.out.contains(QRegularExpression(QRegularExpression::escape(finding) +
                                                           QStringLiteral("[^\n]*out-of-range: In \"") +
                                                           QRegularExpression::escape(reference))),
                     qPrintable(check.out));
        }
    }

    // The answer box takes only numbers of digits that builds keep; the build of a project that holds
    // another warns of it first, as of every answer its question would refuse, and the check names it.
    void numberOfMoreDigitsThanBuildsKeep()
    {
        const QString answers = project("numberofhours=1234567890123456789");
        const PelkoBuildRun build = runPelkoBuild({"--project", answers, "--template", "Offer letter.txt",
                                                   "--output", path("digits.txt"), "--seed", "1"});
        // Unlike an answer out of range, this one does not stop the build: 19 digits are more than
        // the 15 kept, but the number can still be written.
        QCOMPARE(build.exitCode, 0);
        QVERIFY2(build.err.contains(QStringLiteral("Warning: the project holds answers their questions would "
                                                   "refuse; builds may read them wrongly:\n  numberofhours: "
                                                   "\"1234567890123456789\" (Please enter a valid number.)")),
                 qPrintable(build.err));
        const PelkoBuildRun check = runPelkoBuild({"--check", "--project", answers});
        QCOMPARE(check.exitCode, 5);
        QVERIFY2(check.out.contains(QStringLiteral("unreadable-number: The answer \"1234567890123456789\" to "
                                                   "numberofhours has more significant digits than the 15 "
                                                   "builds keep")),
                 qPrintable(check.out));
    }

    // An offset so large that no date survives it stops every build of the template, and the check
    // says so without answers.
    void offsetBeyondEveryDate_data()
    {
        QTest::addColumn<QString>("offset");
        // 2147483648 is 2^31, one more than the largest signed 32-bit number; the row below has
        // the same digits with a minus sign.
        QTest::newRow("days beyond 32 bits") << "+2147483648d";
        QTest::newRow("years beyond 32 bits") << "-2147483648y";
        // This count fits into 32 bits, yet it is more than 166 million years, so the range of
        // dates has to be checked as well as the size of the number.
        QTest::newRow("months within 32 bits") << "+2000000000m";
    }

    void offsetBeyondEveryDate()
    {
        QFETCH(QString, offset);
        const QString edition = path(QStringLiteral("offsets"));
        writeTestFile(edition + QStringLiteral("/vars.txt"), "(A)\ndatestart=Start?\n");
        writeTestFile(edition + QStringLiteral("/Templates/Far.txt"),
                      "From [datestart " + offset.toUtf8() + "].\n");
        // An ordinary date, so that the offset alone can be the cause of the failure.
        writeTestFile(path(QStringLiteral("start.pelq")), "datestart=3/5/2024\n");
        const QString output = path(QStringLiteral("far.txt"));
        const PelkoBuildRun build = runPelkoBuild({"--data-dir", edition, "--project", path("start.pelq"),
                                                   "--template", "Far.txt", "--output", output});
        QCOMPARE(build.exitCode, 1);
        // The template is blamed here, not the answer, since no date could make the offset work.
        // One arg() call fills both places marked %1.
        QVERIFY2(
            build.err.contains(QStringLiteral("Cannot use the specified template file. Please choose another "
                                              "file.\n[datestart %1] cannot be filled: the offset %1 moves "
                                              "every date beyond the years 1 to 9999.")
                                   .arg(offset)),
            qPrintable(build.err));
        QVERIFY(!QFileInfo::exists(output));
        // No project is given: the finding has to come from the template's text alone.
        const PelkoBuildRun check = runPelkoBuild({"--check", "--data-dir", edition});
        QCOMPARE(check.exitCode, 5);
        QVERIFY2(
            check.out.contains(QStringLiteral("Far.txt: line 1: out-of-range: In \"[datestart %1]\", the "
                                              "offset %1 moves every date")
                                   .arg(offset)),
            qPrintable(check.out));
    }

    // A year typed with four digits is that year, below 100 too; two digits still mean 20xx.
    void yearsAsTyped_data()
    {
        // Both rows expect a Saturday because the years 50 and 2050 lie 2000 years apart, five
        // full Gregorian cycles of 400 years, each a whole number of weeks. Only the written year
        // tells the two readings apart.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("written");
        QTest::newRow("year 50") << QByteArray("dateofmeeting=1/1/0050")
                                 << "meeting me on Saturday, 01/01/0050.";
        QTest::newRow("two digits") << QByteArray("dateofmeeting=1/1/50")
                                    << "meeting me on Saturday, 01/01/2050.";
    }

    void yearsAsTyped()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, written);
        const QString output = path(QStringLiteral("year.txt"));
        const PelkoBuildRun build = runPelkoBuild({"--project", project(line), "--template",
                                                   "Offer letter.txt", "--output", output, "--seed", "1"});
        QVERIFY2(build.exitCode == 0, qPrintable(build.err));
        // A year typed either way must not cause even a warning.
        QCOMPARE(build.err, QString());
        const QString text = QString::fromUtf8(readTestFile(output));
        QVERIFY2(text.contains(written), qPrintable(text));
    }
};

PELKO_TEST(AnswerRangeCommandTest)
#include "AnswerRangeCommandTest.moc"
