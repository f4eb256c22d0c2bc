#include "core/batch/BatchBuild.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/builders/BuildFlow.h"
#include "core/builders/PdfConversion.h"
#include "core/engine/TemplateEngine.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder with a text template that uses answers, a base answer and an answer list.
class BatchFixture
{
public:
    BatchFixture()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Lists"));
        setFileFromString(path("Lists/Greetings.txt"), QStringLiteral("Hello\nDear\nHi [name]\nGood day\n"));
        setFileFromString(path("letter.txt"),
                          QStringLiteral("[greetings], [name caps]!\n[note]\n[city] "
                                         "[greetings] [greetings same] [greetings same]\n"));
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    BatchRequest request(const QByteArray &csv, const QString &pattern) const
    {
        BatchRequest request;
        request.templatePath = path("letter.txt");
        request.kind = okTXT;
        request.listsFolder = path("Lists");
        request.baseAnswers =
            NameValueList({QStringLiteral("city=Oslo"), QStringLiteral("note=from the base")});
        request.table = parseCsv(csv);
        request.outputPattern = path(pattern);
        request.seed = 40;
        request.jobs = 2;
        return request;
    }

    // What one build of the answers with the seed gives, written as every text document is.
    QByteArray singleBuild(const NameValueList &answers, quint32 seed) const
    {
        TemplateEngine engine(path("Lists"), seed);
        QString text = getFileToString(path("letter.txt"));
        engine.replaceVars(answers, okTXT, text);
        return encodeText(text);
    }

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BatchBuildTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Nothing a build makes for itself goes to the machine's own temporary folder.
        QVERIFY(m_temp.isValid());
        // Which variable names the temporary folder depends on the platform, so all three are set.
        // Fixtures are made after this runs, so their folders lie inside m_temp too.
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            qputenv(name, QFile::encodeName(m_temp.path()));
    }

    // Every row equals a single build of its answers with the seed plus its row number, however
    // many threads share the rows.
    void rowsEqualSingleBuilds_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one thread") << 1;
        QTest::newRow("two threads") << 2;
        QTest::newRow("more threads than rows") << 9;
    }

    void rowsEqualSingleBuilds()
    {
        QFETCH(int, jobs);
        BatchFixture fixture;
        QByteArray csv("name,note\n");
        for (int row = 1; row <= 6; ++row)
            csv += QStringLiteral("Client %1,\"line one\r\nline, two\"\n").arg(row).toUtf8();
        BatchRequest request = fixture.request(csv, "out/{row}-{name}.txt");
        request.jobs = jobs;
        BatchBuild batch(request);
        const QList<BatchRowResult> results = batch.run();
        QCOMPARE(results.size(), 6);
        for (const BatchRowResult &result : results) {
            QCOMPARE(result.outcome, BatchRowResult::Outcome::Built);
            QCOMPARE(result.outputPath, fixture.path(QStringLiteral("out/%1-Client %1.txt").arg(result.row)));
            const NameValueList answers = batch.answersOfRow(result.row);
            QCOMPARE(answers.value("note"), QStringLiteral("line one\\r\\nline, two"));
            QCOMPARE(answers.value("city"), QStringLiteral("Oslo"));
            QCOMPARE(readAll(result.outputPath), fixture.singleBuild(answers, 40 + result.row));
        }
        // Different seeds per row: not every letter greets alike.
        QSet<QByteArray> greetings;
        for (const BatchRowResult &result : results)
            greetings.insert(readAll(result.outputPath).split(',').first());
        QVERIFY(greetings.size() > 1);
    }

    // A failing row is reported with its reason; the others are built.
    void failingRowsDoNotStopTheOthers()
    {
        BatchFixture fixture;
        QDir().mkpath(fixture.path("out/blocked.txt")); // a folder where row 3's file should go
        // Each row meets a different end: Ann is complete, Bob has an empty note, Cy's file name
        // is taken by a folder, and Di has two fields under three columns.
        BatchRequest request =
            fixture.request("name,note,file\nAnn,x,a\nBob,,b\nCy,z,blocked\nDi,w\n", "out/{file}.txt");
        // The question makes note an answer the template needs, so Bob's empty field counts as
        // missing although the base answers hold a note.
        request.questions = {{QStringLiteral("note=A note?")}};
        BatchBuild batch(request);
        QList<int> reported;
        const QList<BatchRowResult> results =
            batch.run([&](const BatchRowResult &result) { reported.append(result.row); });
        // Two threads may finish the rows in any order. Only the callback's row numbers need
        // sorting, as the result list is already in row order.
        std::sort(reported.begin(), reported.end());
        QCOMPARE(reported, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(results.at(0).outcome, BatchRowResult::Outcome::Built);
        QVERIFY(QFile::exists(fixture.path("out/a.txt")));
        QCOMPARE(results.at(1).outcome, BatchRowResult::Outcome::Incomplete);
        QVERIFY2(results.at(1).reason.contains("note"), qPrintable(results.at(1).reason));
        QVERIFY(!QFile::exists(fixture.path("out/b.txt")));
        QCOMPARE(results.at(2).outcome, BatchRowResult::Outcome::CannotWrite);
        QVERIFY2(results.at(2).reason.contains("Cannot save"), qPrintable(results.at(2).reason));
        QCOMPARE(results.at(3).outcome, BatchRowResult::Outcome::TemplateFailed);
        QVERIFY2(results.at(3).reason.contains("2 fields"), qPrintable(results.at(3).reason));
    }

    // The template is read once for all rows; one that cannot be read fails each row with what a
    // single build of it says, and rows in a folder of their own each get it made.
    void everyRowMeetsTheTemplateAsASingleBuildDoes()
    {
        BatchFixture fixture;
        BatchRequest request = fixture.request("name,note\nAnn,x\nBob,y\n", "out/{name}/letter.txt");
        BatchBuild built(request);
        const QList<BatchRowResult> results = built.run();
        QCOMPARE(results.size(), 2);
        for (const BatchRowResult &result : results) {
            QCOMPARE(result.outcome, BatchRowResult::Outcome::Built);
            QCOMPARE(readAll(result.outputPath),
                     fixture.singleBuild(built.answersOfRow(result.row), request.seed + quint32(result.row)));
        }

        request.templatePath = fixture.path("no such letter.txt");
        BuildFlow single;
        const BuildStepOutcome alone =
            single.prepare(request.templatePath, okTXT, [](QString &, OutputKind) {});
        QVERIFY(alone.failure);
        const QString expected = alone.failure->headline();
        BatchBuild missing(request);
        for (const BatchRowResult &result : missing.run()) {
            QCOMPARE(result.outcome, BatchRowResult::Outcome::TemplateFailed);
            QVERIFY2(result.reason.startsWith(expected), qPrintable(result.reason));
        }
    }

    // With question logic, cells are checked as a single build checks its project: a choice's
    // column takes only its options, a group's columns (field.R) their field's rule.
    void cellsAreCheckedByTheQuestionsLogic()
    {
        BatchFixture fixture;
        BatchRequest request =
            fixture.request("kind,item,what.1,numberofprice.1,numberofprice.2,numberofprice.0\n"
                            "company,2,Design,lots,5,x\n"
                            "someone,1,Care,10,,\n"
                            "Person,1,Care,7.5,,\n",
                            "out/{row}.txt");
        const QuestionModel model = parseQuestionModel(
            QStringLiteral(
                "(Client)\nkind=Who is it for?\n@choice radio: person=A person | company=A company\n"
                "(Items)\n@repeat item 0..5 : Item\nwhat=What is it?\nnumberofprice=At what price?\n"),
            EditionFormat::logic);
        QVERIFY(model.logic && model.logic->problems.isEmpty());
        request.questions = model.questions;
        request.questionModel = std::make_shared<QuestionModel>(model);
        request.format = EditionFormat::logic;
        request.allowIncomplete = true;
        BatchBuild batch(request);
        const QList<BatchRowResult> results = batch.run();
        const auto refused = [&results](int row) {
            QStringList cells;
            for (const InvalidAnswer &cell : results.at(row).refusedCells)
                cells.append(cell.variableName + u'=' + cell.answer);
            return cells;
        };
        QCOMPARE(refused(0), QStringList{QStringLiteral("numberofprice.1=lots")});
        QCOMPARE(refused(1), QStringList{QStringLiteral("kind=someone")});
        // An option in another letter case is the option; a row numbered 0 is no row of the group.
        QCOMPARE(refused(2), QStringList());
        for (const BatchRowResult &result : results)
            QCOMPARE(result.outcome, BatchRowResult::Outcome::Built);
    }

    // A NUL in a field is dropped from the document; the rest of the field and of the document stay.
    void nulInAFieldCutsNothing()
    {
        BatchFixture fixture;
        BatchBuild batch(fixture.request(QByteArray("name,note\nAnn,\"x") + '\0' + "y\"\n", "out/{row}.txt"));
        const QList<BatchRowResult> results = batch.run();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().outcome, BatchRowResult::Outcome::Built);
        const QByteArray document = readAll(results.first().outputPath);
        QVERIFY2(document.contains(", ANN!\nxy\nOslo "), document.constData());
        QVERIFY(!document.contains('\0'));
    }

    // Problems of the whole batch are found before any row is built.
    void refusedBeforeBuilding_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two rows, one file") << QByteArray("name\nAnn\nBob\nAnn\n") << "out/{name}.txt"
                                            << "Rows 1 and 3";
        // The colon and the question mark both turn into an underscore, so both rows would write
        // a_b.txt. Names have to be compared after this replacement, not as they stand in the
        // table.
        QTest::newRow("unsafe characters make two rows alike")
            << QByteArray("name\na:b\na?b\n") << "out/{name}.txt"
            << "Rows 1 and 2";
        QTest::newRow("column given twice") << QByteArray("name,Name\nx,y\n") << "{row}.txt"
                                            << "both name";
        QTest::newRow("blank column name") << QByteArray("name, \nx,y\n") << "{row}.txt"
                                           << "no variable name";
        QTest::newRow("pattern names no column") << QByteArray("name\nx\n") << "{client}.txt"
                                                 << "{client}";
        // With the name x the path goes down to out/x and then up three times, which ends one
        // folder above the fixture's own.
        QTest::newRow("a row's path leaves the folder")
            << QByteArray("name\nx\n") << "out/{name}/../../../escape-{row}.txt"
            << "Row 1 would write";
    }

    void refusedBeforeBuilding()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        BatchFixture fixture;
        try {
            BatchBuild batch(fixture.request(csv, pattern));
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
        // The output folder is not there either, so the refusal came before anything was prepared
        // on disk.
        QVERIFY(!QFileInfo::exists(fixture.path("out")));
    }

    void pdfNeedsLibreOfficeAndAnOfficeTemplate()
    {
        BatchFixture fixture;
        // A text template never gives a PDF.
        QVERIFY_THROWS_EXCEPTION(PdfUnavailable, BatchBuild(fixture.request("name\nx\n", "{row}.pdf")));
        // Without LibreOffice the error says what to install.
        const QByteArray path = qgetenv("PATH");
        // PATH is pointed at a folder without programs and PELKO_SOFFICE is emptied, so a
        // LibreOffice installed on the machine cannot be found.
        qputenv("PATH", QFile::encodeName(m_temp.path()));
        qputenv("PELKO_SOFFICE", "");
        BatchRequest request = fixture.request("name\nx\n", "{row}.pdf");
        request.kind = okDOCX;
        QString message;
        try {
            BatchBuild batch(request);
        } catch (const PdfUnavailable &error) {
            message = error.message();
        }
        // PATH is put back before the check, since a failing QVERIFY returns from the function at
        // once and later tests would run with the wrong PATH.
        qputenv("PATH", path);
        QVERIFY2(message.contains("libreoffice-writer-nogui"), qPrintable(message));
    }

private:
    QTemporaryDir m_temp;
};

PELKO_TEST(BatchBuildTest)
#include "BatchBuildTest.moc"
