/*
 * Checks how the edition format decides which parts of an Office package are filled and whether
 * block tags such as [#if] and [#each] are carried out. Some tests ask isOfficePartToFill
 * directly; others write a small package, run it through prepareDocument with a filler from
 * engineFiller, and read the saved entries back. The last test calls the filler on plain text,
 * without a package, to reach the limit on how much block copies may add. Files go into one
 * temporary folder that belongs to the test object.
 */
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/builders/BuildError.h"
#include "core/builders/EngineFiller.h"
#include "core/builders/OfficeBuild.h"
#include "core/builders/PackageFixture.h"
#include "core/builders/PrepareDocument.h"
#include "core/engine/TemplateEngine.h"

#include <QTemporaryDir>
#include <QTest>

// Which parts a build fills in an edition with blocks and in one without, and what the engine's
// filler does with blocks before it fills references.
class LogicBuildTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path for direct use in a call. QVERIFY cannot be used in a function that returns
    // a value, so a fixture that cannot be written ends the run through qFatal.
    QString package(const PackageEntries &entries, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        if (!writePackage(path, entries))
            qFatal("cannot write the package fixture");
        return path;
    }

    // Puts the text into a single run without escaping it, so it must be valid XML as it stands.
    // Both arguments are filled in one pass, which leaves any percent sign inside the text alone.
    // part("hdr", "x") yields a w:hdr element with one paragraph holding x.
    static QByteArray part(const char *root, const QString &text)
    {
        return QStringLiteral("<w:%1 xmlns:w=\"w\"><w:p><w:r><w:t>%2</w:t></w:r></w:p></w:%1>")
            .arg(QString::fromLatin1(root), text)
            .toUtf8();
    }

    // The format is handed over twice: to the filler, which decides what happens to blocks, and to
    // prepareDocument, which selects the parts. They must agree. Each call saves over the same
    // file, but the entries are returned in memory, so an earlier result stays valid after a later
    // build.
    PackageEntries build(const QString &templatePath, OutputKind kind, EditionFormat format,
                         const QStringList &answers)
    {
        TemplateEngine engine(m_dir.filePath(QStringLiteral("Lists")), 1);
        const std::unique_ptr<PreparedDocument> document =
            prepareDocument(templatePath, kind, engineFiller(engine, NameValueList(answers), format), format);
        const QString out = m_dir.filePath(QStringLiteral("out"));
        document->saveTo(out);
        return readPackage(out);
    }

private slots:
    void partsFilledByFormat_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("logic");
        QTest::newRow("main text") << "word/document.xml" << true << true;
        QTest::newRow("header") << "word/header2.xml" << false << true;
        QTest::newRow("footer") << "word/footer1.xml" << false << true;
        QTest::newRow("footnotes") << "word/footnotes.xml" << false << true;
        QTest::newRow("endnotes") << "word/endnotes.xml" << false << true;
        // This row and those below are false in both formats: comments and styles are left alone,
        // and a header counts only directly under word/, not in a sub-folder or as a relationships
        // file.
        QTest::newRow("comments") << "word/comments.xml" << false << false;
        QTest::newRow("styles") << "word/styles.xml" << false << false;
        QTest::newRow("header in a sub-folder") << "word/glossary/header1.xml" << false << false;
        QTest::newRow("header's relationships") << "word/_rels/header1.xml.rels" << false << false;
    }

    void partsFilledByFormat()
    {
        QFETCH(QString, part);
        QTEST(isOfficePartToFill(part, okDOCX, EditionFormat::Plain), "plain");
        QTEST(isOfficePartToFill(part, okDOCX, EditionFormat::Logic), "logic");
    }

    void slidePartsByFormat()
    {
        QVERIFY(isOfficePartToFill(QStringLiteral("ppt/slides/slide1.xml"), okPPTX, EditionFormat::Plain));
        QVERIFY(!isOfficePartToFill(QStringLiteral("ppt/notesSlides/notesSlide1.xml"), okPPTX,
                                    EditionFormat::Plain));
        // Speaker notes follow the same split as headers and footers: filled with blocks, left
        // alone without. Slide layouts are not filled even in the edition with blocks.
        QVERIFY(isOfficePartToFill(QStringLiteral("ppt/notesSlides/notesSlide1.xml"), okPPTX,
                                   EditionFormat::Logic));
        QVERIFY(!isOfficePartToFill(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), okPPTX,
                                    EditionFormat::Logic));
    }

    // With blocks every text part is filled, each with blocks; without, only the main text, and a
    // block tag is text like any other.
    void everyTextPartWithBlocks()
    {
        const QString templatePath =
            package({{QStringLiteral("word/document.xml"), part("document", "[#if vip]VIP [#end][name]")},
                     {QStringLiteral("word/header1.xml"), part("hdr", "[#if vip]Dear [#end][name]")},
                     {QStringLiteral("word/footnotes.xml"), part("footnotes", "[#each g][#index][#end]")},
                     {QStringLiteral("word/comments.xml"), part("comments", "[name]")}},
                    QStringLiteral("blocks.docx"));
        // With these answers the [#if vip] text stays, [name] becomes Ann, and [#each g] makes
        // three copies whose [#index] counts 1, 2, 3, hence 123 in the footnotes.
        const QStringList answers{"name=Ann", "vip=yes", "g=3"};
        const PackageEntries logic = build(templatePath, okDOCX, EditionFormat::Logic, answers);
        // The leading > shows that the removed tags left nothing behind in front of the text.
        QVERIFY(entryBytes(logic, "word/document.xml").contains(">VIP Ann</w:t>"));
        QVERIFY(entryBytes(logic, "word/header1.xml").contains(">Dear Ann</w:t>"));
        QVERIFY(entryBytes(logic, "word/footnotes.xml").contains(">123</w:t>"));
        QCOMPARE(entryBytes(logic, "word/comments.xml"), part("comments", "[name]"));
        const PackageEntries plain = build(templatePath, okDOCX, EditionFormat::Plain, answers);
        // The tags stay as typed while [name] beside them is still filled. The header has the same
        // tags and the same reference but must come back byte for byte.
        QVERIFY(entryBytes(plain, "word/document.xml").contains("<w:t>[#if vip]VIP [#end]Ann</w:t>"));
        QCOMPARE(entryBytes(plain, "word/header1.xml"), part("hdr", "[#if vip]Dear [#end][name]"));
    }

    // A part's problem names the part; nothing is built.
    void aFailureNamesItsPart()
    {
        const QString templatePath =
            package({{QStringLiteral("word/document.xml"), part("document", "fine")},
                     {QStringLiteral("word/footer3.xml"), part("ftr", "[#if vip]never closed")}},
                    QStringLiteral("broken.docx"));
        TemplateEngine engine(m_dir.filePath(QStringLiteral("Lists")), 1);
        try {
            // The main text is fine and the fault sits in the footer, so the message has to name
            // the footer. Its paragraph number counts within that part.
            prepareDocument(templatePath, okDOCX, engineFiller(engine, NameValueList(), EditionFormat::Logic),
                            EditionFormat::Logic);
            QFAIL("the build went on");
        } catch (const BuildError &error) {
            QVERIFY2(error.reason().contains(
                         "word/footer3.xml: Paragraph 1: \"[#if vip]\": This block is never closed"),
                     qPrintable(error.reason()));
        }
    }

    // Copies draw on the build's budget, with the rows' answers granted besides the template: 5,000
    // rows of 4,000 characters pass with their answers, and stop without them.
    void copiesDrawOnTheBuildsBudget()
    {
        // 5,000 copies of 4,000 characters make 20,000,000 characters of padding, which is past
        // the budget when the answers hold nothing but the row count.
        const QString padding(4000, u'.');
        const QString blocks = QStringLiteral("[#each g][f]") + padding + QStringLiteral("[#end]");
        TemplateEngine engine(m_dir.filePath(QStringLiteral("Lists")), 1);
        QStringList answers{"g=5000"};
        QString text = blocks;
        try {
            engineFiller(engine, NameValueList(answers), EditionFormat::Logic)(text, okTXT);
            QFAIL("the copies went past the budget");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().startsWith("Filling \"[#each g]\" makes the document too large"),
                     qPrintable(error.message()));
        }
        const QString value(300, u'v');
        // Adds f.1 to f.5000 with 300 characters each, 1,500,000 in all. The result is now longer
        // than the one refused above, yet it passes, because these answers raise what the build
        // may add.
        for (int row = 1; row <= 5000; ++row)
            answers.append(QStringLiteral("f.%1=").arg(row) + value);
        // The filler edits its argument in place, so the second attempt starts again from the
        // original blocks and not from what the failed one left.
        text = blocks;
        engineFiller(engine, NameValueList(answers), EditionFormat::Logic)(text, okTXT);
        // 5,000 rows of 300 + 4,000 characters give exactly 21,500,000, so no row is missing and
        // nothing stands between rows.
        QCOMPARE(text.size(), 5000 * (value.size() + padding.size()));
        QVERIFY(text.startsWith(value + padding + value));
    }
};

PELKO_TEST(LogicBuildTest)
#include "LogicBuildTest.moc"
