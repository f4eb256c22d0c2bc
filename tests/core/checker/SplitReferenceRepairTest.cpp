/*
 * Checks that references spread over several runs are joined into the first of them. Each slot
 * writes a package with the office fixture, repairs it, reads the result back and compares its
 * parts. The two round trips also build the repaired template with a real engine, so a join that
 * looks right but cannot be filled fails as well. The slots share one folder, and for that reason
 * use file names of their own; initTestCase() must have redirected TMP before cleanup() can look
 * for leftovers.
 */
#include "core/checker/SplitReferenceRepair.h"
#include "OfficeFixture.h"
#include "common/TestRegistry.h"
#include "core/builders/BuildError.h"
#include "core/builders/PrepareDocument.h"
#include "core/checker/TemplateChecker.h"
#include "core/engine/EngineFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Split references joined into the first of their runs: the template afterwards checks clean
// and builds with every answer, and nothing else in it has changed.
class SplitReferenceRepairTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OwnTemporaryFolders> m_temporary;
    // Made together with the test object, before initTestCase() creates the work folder, so it
    // cannot lie inside the folder that cleanup() expects to be empty.
    QTemporaryDir m_dir;

    // items is among the questions because the Word round trip builds a list from its answer.
    static KnownNames names() { return {{"clientname", "clientcity", "datestart", "items"}, {"colours"}}; }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The part with every text element's content taken out, and the blanks it was told to keep:
    // what must stay as it was.
    static QByteArray markup(QByteArray xml)
    {
        // The attribute has to go first: the expression below looks for a bare <w:t> or <a:t>. It
        // goes from both sides of a comparison, as a repair may add it where a text now begins
        // with a blank. For example, <w:t xml:space="preserve">Dear [client</w:t> becomes
        // <w:t></w:t>.
        xml.replace(" xml:space=\"preserve\"", "");
        return QString::fromUtf8(xml)
            .remove(QRegularExpression(QStringLiteral("(?<=<w:t>|<a:t>)[^<]*")))
            .toUtf8();
    }

    // The template built with the answers, and the text of its filled parts.
    QByteArray builtDocument(const QString &templatePath, OutputKind kind, const QStringList &answers)
    {
        // The engine is captured by reference and has to live until the document is finished.
        EngineFixture engine;
        const TemplateFiller filler = [&](QString &text, OutputKind partKind) {
            text = engine.fill(answers, text, partKind);
        };
        // The extension follows the template, so the Word and the slide round trip write to
        // different files.
        const QString output = path(QStringLiteral("built") + templateExtensionOf(templatePath));
        const std::unique_ptr<PreparedDocument> document = prepareDocument(templatePath, kind, filler);
        // Saving comes before finish(), which ends the work on the document.
        document->saveTo(output);
        document->finish();
        QByteArray text;
        for (const auto &[name, bytes] : readPackage(output)) {
            // Only the main Word part and the slides are collected, in package order. Text in
            // headers, notes or other parts would not show up here.
            if (name.startsWith(u"word/document") || name.startsWith(u"ppt/slides/slide"))
                text += bytes;
        }
        return text;
    }

private slots:
    // Runs once, ahead of the first test slot, so the redirected TMP is in force for all of them.
    void initTestCase() { m_temporary = std::make_unique<OwnTemporaryFolders>(); }

    void cleanup() { QCOMPARE(m_temporary->leftInWorkFolder(), QStringList()); }

    void wordTemplateRoundTrip()
    {
        // Four paragraphs hold split references and the last holds a whole one, which must not be
        // listed as joined. In the second paragraph the middle run gives "city]" to the run before
        // it and takes "start long]" from the run after it, so one run takes part in two joins.
        const QString body =
            // A spelling mark and a bold run inside the name.
            "<w:p><w:r><w:t xml:space=\"preserve\">Dear [client</w:t></w:r><w:proofErr "
            "w:type=\"spellStart\"/>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t>name</w:t></w:r><w:proofErr w:type=\"spellEnd\"/>"
            "<w:r><w:t xml:space=\"preserve\"> capwords], welcome</w:t></w:r></w:p>"
            // Two in one paragraph, the second beginning where the first ends; text with entities.
            "<w:p><w:r><w:t>[client</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>city] &amp; [date</w:t></w:r>"
            "<w:r><w:t>start long] &lt;ok&gt;</w:t></w:r></w:p>"
            // The closing bracket alone in the next run, followed by a blank Word would drop.
            "<w:p><w:r><w:t>[clientname caps</w:t></w:r><w:r><w:t>] thanks</w:t></w:r></w:p>"
            // A list that can be made once joined.
            "<w:p>" +
            wordNumbering() + "<w:r><w:t>[ite</w:t></w:r><w:r><w:t>ms bullet-list]</w:t></w:r></w:p>" +
            wordParagraph("[clientcity]");
        // The content means nothing to Word. It only has to come through the repair byte for byte.
        const QByteArray styles = "<w:styles>unchanged</w:styles>";
        QVERIFY(writeDocx(path("Letter.docx"), body, {{"word/styles.xml", styles}}));

        const TemplateRepair repair =
            repairSplitReferences(path("Letter.docx"), path("Repaired.docx"), ReferenceNames(names()));
        QStringList joined;
        for (const JoinedReference &reference : repair.joined)
            joined.append(QStringLiteral("%1 %2 %3 %4")
                              .arg(reference.part)
                              .arg(reference.paragraph)
                              .arg(reference.reference)
                              .arg(reference.pieces));
        // The last number counts the runs a reference was spread over: "[client", "name" and "
        // capwords]" make 3. Two references in one paragraph are listed in reading order.
        QCOMPARE(
            joined,
            (QStringList{"word/document.xml 1 [clientname capwords] 3", "word/document.xml 2 [clientcity] 2",
                         "word/document.xml 2 [datestart long] 2", "word/document.xml 3 [clientname caps] 2",
                         "word/document.xml 4 [items bullet-list] 2"}));
        QVERIFY(repair.notJoined.isEmpty());
        QCOMPARE(repair.joined.first().excerpt, QStringLiteral("Dear [clientname capwords], welcome"));

        const PackageEntries before = readPackage(path("Letter.docx"));
        const PackageEntries after = readPackage(path("Repaired.docx"));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(entryBytes(after, "word/styles.xml"), styles);
        QCOMPARE(entryBytes(after, "[Content_Types].xml"), entryBytes(before, "[Content_Types].xml"));
        const QByteArray repaired = entryBytes(after, "word/document.xml");
        // With the texts blanked on both sides, this proves that no run, property or spelling mark
        // was removed, even where a run has lost all its text.
        QCOMPARE(markup(repaired), markup(entryBytes(before, "word/document.xml")));
        // Each reference in its first run, that run's formatting kept; the rest of the text stays put.
        for (const char *piece :
             {"<w:r><w:t xml:space=\"preserve\">Dear [clientname capwords]</w:t></w:r>",
              "<w:r><w:rPr><w:b/></w:rPr><w:t></w:t></w:r>", "<w:t xml:space=\"preserve\">, welcome</w:t>",
              "<w:r><w:t>[clientcity]</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> "
              "&amp; "
              "[datestart long]</w:t>",
              "<w:t xml:space=\"preserve\"> &lt;ok&gt;</w:t>", "<w:t xml:space=\"preserve\"> thanks</w:t>"})
            QVERIFY2(repaired.contains(piece), piece);

        // No findings at all also means that the list reference, now in one piece in its numbered
        // paragraph, is accepted as a list.
        QCOMPARE(TemplateChecker(names()).check(path("Repaired.docx")), QList<TemplateFinding>());
        // The doubled backslash puts a backslash and an n into the answer, not a line break. The
        // build makes two list entries of it, Shop and Training.
        const QByteArray built = builtDocument(path("Repaired.docx"), okDOCX,
                                               {"clientname=marta kowalski", "clientcity=Lisbon",
                                                "datestart=4/1/2024", "items=Shop\\nTraining"});
        for (const char *answer : {"Dear Marta Kowalski</w:t>", "Lisbon", "Monday, 04/01/2024",
                                   "MARTA KOWALSKI</w:t>", "<w:t>Shop</w:t>", "<w:t>Training</w:t>"})
            QVERIFY2(built.contains(answer), built.constData());
        // The template has no brackets besides its references, so a single "[" means that one was
        // not filled.
        QVERIFY2(!built.contains('['), built.constData());
    }

    void presentationRoundTrip()
    {
        const QString splitSlide =
            slideTextBox("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>From [date</a:t></a:r>"
                         "<a:r><a:rPr lang=\"en-US\" b=\"1\"/><a:t>start long]</a:t></a:r></a:p>");
        // The first slide is whole and the second split, so the finding must name slide2.xml.
        QVERIFY(writePptx(path("Deck.pptx"), {slideTextBox(slideParagraph("[clientname]")), splitSlide}));
        // Input and output are the same file here: a template can be repaired in place.
        const TemplateRepair repair =
            repairSplitReferences(path("Deck.pptx"), path("Deck.pptx"), ReferenceNames(names()));
        QCOMPARE(repair.joined.size(), 1);
        QCOMPARE(repair.joined.first().part, QStringLiteral("ppt/slides/slide2.xml"));
        const QByteArray slide = entryBytes(readPackage(path("Deck.pptx")), "ppt/slides/slide2.xml");
        // The bold second run stays, with its text now empty.
        QVERIFY2(slide.contains("<a:rPr lang=\"en-US\"/><a:t>From [datestart long]</a:t></a:r><a:r><a:rPr "
                                "lang=\"en-US\" b=\"1\"/><a:t></a:t>"),
                 slide.constData());
        const QByteArray built =
            builtDocument(path("Deck.pptx"), okPPTX, {"clientname=Ann", "datestart=4/1/2024"});
        QVERIFY2(built.contains("From Monday, 04/01/2024") && built.contains("Ann"), built.constData());
    }

    // Text in a character data section is left for the author to retype.
    void whatCannotBeJoinedIsReported()
    {
        // The section's content is "[client", as the two brackets after it belong to the mark that
        // closes the section.
        QVERIFY(writeDocx(path("Odd.docx"), "<w:p><w:r><w:t><![CDATA[[client]]></w:t></w:r>"
                                            "<w:r><w:t>name]</w:t></w:r></w:p>"));
        const TemplateRepair repair =
            repairSplitReferences(path("Odd.docx"), path("Odd2.docx"), ReferenceNames(names()));
        QVERIFY(repair.joined.isEmpty());
        QCOMPARE(repair.notJoined.size(), 1);
        QCOMPARE(repair.notJoined.first().kind, FindingKind::SplitReference);
        QCOMPARE(repair.notJoined.first().reference, QStringLiteral("[clientname]"));
        // The output is written even though nothing was joined, and its document part is
        // unchanged.
        QCOMPARE(entryBytes(readPackage(path("Odd2.docx")), "word/document.xml"),
                 entryBytes(readPackage(path("Odd.docx")), "word/document.xml"));
    }

    // The stage is kept as an int, which a data column can hold without the enum being registered
    // as a meta type.
    void failuresSayWhichSide_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("stage");
        QTest::newRow("no package") << "NotZip.docx"
                                    << "x.docx" << int(BuildError::Stage::Template);
        QTest::newRow("missing") << "None.docx"
                                 << "x.docx" << int(BuildError::Stage::Template);
        QTest::newRow("text template") << "Note.txt"
                                       << "x.txt" << int(BuildError::Stage::Template);
        // This template is sound, but the folder "none" does not exist, so the failure comes only
        // on saving.
        QTest::newRow("no folder to write in") << "Good.docx"
                                               << "none/x.docx" << int(BuildError::Stage::Save);
    }

    void failuresSayWhichSide()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(int, stage);
        // Both input files are written anew for each row, as the slot runs once per row.
        QFile notZip(path("NotZip.docx"));
        QVERIFY(notZip.open(QIODevice::WriteOnly) && notZip.write("no zip") > 0);
        notZip.close();
        QVERIFY(writeDocx(path("Good.docx"), wordParagraph("[clientname]")));
        try {
            repairSplitReferences(path(in), path(out), ReferenceNames(names()));
            // Reached only when the repair did not throw. An exception of another type is not
            // caught below and fails the test too.
            QFAIL("no error");
        } catch (const BuildError &error) {
            QCOMPARE(int(error.stage()), stage);
        }
        // A failed repair must leave no output. The folder is shared, so no other slot may create
        // x.docx or x.txt.
        QVERIFY(!QFileInfo::exists(path(out)));
    }
};

PELKO_TEST(SplitReferenceRepairTest)
#include "SplitReferenceRepairTest.moc"
