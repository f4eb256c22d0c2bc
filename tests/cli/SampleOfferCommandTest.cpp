#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString Fixtures = QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample-offer/");

// What a test compares of a built document: the whole file for TXT and HTML, the named parts of
// a package (their entries carry the time they were written).
QByteArray compared(const QString &file, const QString &part)
{
    return part.isEmpty() ? readTestFile(file) : entryBytes(readPackage(file), part);
}

// The stored document of `client` (company or private) for a template and part.
QByteArray stored(const QString &client, const QString &templateName, const QString &part)
{
    const QString extension = templateName.section(u'.', -1);
    const QString name =
        client + u'.' + extension + (part.isEmpty() ? QString() : u'.' + part.section(u'/', -1));
    return readTestFile(Fixtures + QStringLiteral("built/") + name);
}

} // namespace

// The sample edition beside the programs (data/, edition_format=2), an offer from a freelancer:
// to a company, with its questions, a discount and three items, or to a private client, without
// them. pelko-build builds each of its templates from a project, and from a table whose columns
// hold the items, as the documents stored in fixtures/sample-offer/built.
class SampleOfferCommandTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    PelkoBuildRun run(const QStringList &arguments) const
    {
        return runPelkoBuild(arguments, m_dir.filePath(QStringLiteral("tmp")));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // `client`'s project with the answers of `lines` in place of its own, or added.
    QString project(const QString &client, const QByteArray &lines) const
    {
        QList<QByteArray> answers = readTestFile(Fixtures + client + QStringLiteral(".pelq")).split('\n');
        for (const QByteArray &line : lines.split('\n')) {
            const QByteArray name = line.left(line.indexOf('=') + 1);
            if (name.isEmpty())
                continue;
            const auto same = [&name](const QByteArray &answer) { return answer.startsWith(name); };
            const auto found = std::find_if(answers.begin(), answers.end(), same);
            if (found == answers.end())
                answers.insert(answers.size() - 1, line);
            else
                *found = line;
        }
        const QString file = path(client + QStringLiteral("-changed.pelq"));
        writeTestFile(file, answers.join('\n'));
        return file;
    }

    static void addDocuments()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part");
        for (const QString &client : {QStringLiteral("company"), QStringLiteral("private")}) {
            const QByteArray name = client.toUtf8();
            QTest::newRow(name + " txt") << client << "Offer letter.txt" << QString();
            QTest::newRow(name + " html") << client << "Offer letter.html" << QString();
            QTest::newRow(name + " docx body") << client << "Offer letter.docx"
                                               << "word/document.xml";
            QTest::newRow(name + " docx footer") << client << "Offer letter.docx"
                                                 << "word/footer1.xml";
            QTest::newRow(name + " pptx") << client << "Offer letter.pptx"
                                          << "ppt/slides/slide1.xml";
        }
    }

    // Each project is built with a seed of its own (its row's in the table below), so that the
    // closing line the answer list picks is the same either way.
    static QString seedOf(const QString &client) { return client == u"company" ? "1" : "2"; }

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(path(QStringLiteral("tmp")))); }

    void cleanup()
    {
        QCOMPARE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Every name the templates use is asked, computed or an answer list, and the question file
    // reads without a problem; the projects answer every question they are asked.
    void sampleEditionChecksClean()
    {
        for (const QStringList &more : {QStringList(), QStringList{"--project", Fixtures + "company.pelq"},
                                        QStringList{"--project", Fixtures + "private.pelq"}}) {
            const PelkoBuildRun check = run(QStringList{"--check"} + more);
            QCOMPARE(check.err, QString());
            QCOMPARE(check.out, QStringLiteral("Checked 4 templates: no findings.\n"));
            QCOMPARE(check.exitCode, 0);
        }
    }

    // No --data-dir: the edition beside the program. The amounts, the subtotal, the discount and
    // the total are computed by the build; the projects hold none of them.
    void buildsEachTemplateFromAProject_data() { addDocuments(); }

    void buildsEachTemplateFromAProject()
    {
        QFETCH(QString, client);
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString output = path(client + QStringLiteral(" ") + templateName);
        const PelkoBuildRun build = run({"--project", Fixtures + client + ".pelq", "--template", templateName,
                                         "--output", output, "--seed", seedOf(client)});
        QCOMPARE(build.err, QString());
        QCOMPARE(build.exitCode, 0);
        const QByteArray built = compared(output, part);
        QVERIFY(!built.isEmpty());
        QCOMPARE(built, stored(client, templateName, part));
    }

    // A client who was a company before and had a discount keeps those answers in the project,
    // but a letter to a private client without a discount shows none of them; computed values in
    // a project are computed again.
    void answersNoLongerAskedAreLeftOut_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part");
        QTest::newRow("txt") << "Offer letter.txt" << QString();
        QTest::newRow("docx") << "Offer letter.docx"
                              << "word/document.xml";
        QTest::newRow("pptx") << "Offer letter.pptx"
                              << "ppt/slides/slide1.xml";
    }

    void answersNoLongerAskedAreLeftOut()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString answers =
            project(QStringLiteral("private"), "clientcompany=Old Company Ltd\nclientvatnumber=PT 999\n"
                                               "numberofdiscount=25\nnumberoftotal=1\nnumberofamount.1=7\n");
        const QString output = path(QStringLiteral("changed ") + templateName);
        const PelkoBuildRun build =
            run({"--project", answers, "--template", templateName, "--output", output, "--seed", "2"});
        QCOMPARE(build.err, QString());
        QCOMPARE(build.exitCode, 0);
        QCOMPARE(compared(output, part), stored(QStringLiteral("private"), templateName, part));
    }

    // The table holds both projects' answers, one client a row, the items as columns items,
    // itemdescription.1, numberofquantity.1, ... (the private client's third item left empty).
    void tableWithGroupColumnsBuildsAsTheProjects_data() { addDocuments(); }

    void tableWithGroupColumnsBuildsAsTheProjects()
    {
        QFETCH(QString, client);
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        const QString extension = templateName.section(u'.', -1);
        const QString folder = path(QStringLiteral("batch-") + QTest::currentDataTag()).replace(u' ', u'-');
        const PelkoBuildRun batch =
            run({"--batch", Fixtures + "clients.csv", "--template", templateName, "--output-pattern",
                 folder + "/{row}-{clientkind}." + extension, "--seed", "0", "--jobs", "2"});
        QCOMPARE(batch.exitCode, 0);
        QCOMPARE(batch.err, QStringLiteral("Built 2 of 2 documents.\n"));
        const QString row = client == u"company" ? QStringLiteral("1") : QStringLiteral("2");
        const QByteArray built = compared(folder + u'/' + row + u'-' + client + u'.' + extension, part);
        QVERIFY(!built.isEmpty());
        QCOMPARE(built, stored(client, templateName, part));
    }

    // An item without its price is missing, and named as the field of its row; a company's name
    // is missing only for a company.
    void missingAnswersOfWhatIsAskedStopTheBuild_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("missing");
        QTest::newRow("a fourth item without its price")
            << "company" << QByteArray("items=4\nitemdescription.4=hosting\nnumberofquantity.4=12\n")
            << "numberofprice.4";
        QTest::newRow("a company without its name")
            << "company" << QByteArray("clientcompany=\n") << "clientcompany";
        QTest::newRow("a discount without its percentage")
            << "private" << QByteArray("discount=yes\n") << "numberofdiscount";
    }

    void missingAnswersOfWhatIsAskedStopTheBuild()
    {
        QFETCH(QString, client);
        QFETCH(QByteArray, lines);
        QFETCH(QString, missing);
        const QString output = path(QStringLiteral("missing.txt"));
        const PelkoBuildRun build =
            run({"--project", project(client, lines), "--template", "Offer letter.txt", "--output", output});
        QCOMPARE(build.exitCode, 3);
        QVERIFY2(build.err.contains(QStringLiteral("\n  ") + missing + u'\n'), qPrintable(build.err));
        QCOMPARE(build.err.count(QStringLiteral("\n  ")), 1);
        QVERIFY(!QFileInfo::exists(output));
    }
};

PELKO_TEST(SampleOfferCommandTest)
#include "SampleOfferCommandTest.moc"
