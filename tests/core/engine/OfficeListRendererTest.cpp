/*
 * Checks how a list answer is rendered into Word and PowerPoint parts. The templates below have
 * one slot for the text under test, surrounded by content that has to come out unchanged, and
 * small builders produce the markup expected for a list of items. Most tests pass an answer and a
 * part through EngineFixture::fill and compare the complete part, so a change outside the list
 * fails too. The last one calls OfficeListRenderer directly to check its return value as well as
 * the text.
 */
#include "core/engine/OfficeListRenderer.h"
#include "common/TestRegistry.h"
#include "common/WellFormedXml.h"
#include "core/engine/EngineFixture.h"

#include <QTest>

namespace {

// The table cell carries a list reference of its own, and the paragraph with a lone space and a
// comment shows that whitespace and comments survive. QString::arg fills %1, so the part must hold
// no other place marker.
const QString WordPart = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>\n"
    "  <w:p><w:r><w:t xml:space=\"preserve\">Benefits: </w:t></w:r></w:p>\n"
    "  %1\n"
    "  <w:p><w:r><w:t xml:space=\"preserve\"> </w:t></w:r><!-- kept --></w:p>\n"
    "  <w:tbl><w:tr><w:tc><w:p><w:r><w:t>[benefits list]</w:t></w:r></w:p></w:tc></w:tr></w:tbl>\n"
    "<w:sectPr w:rsidR=\"00A1\"/></w:body></w:document>");

// The numbering has both a level and an id, which qualifies the paragraph for rendering. The
// paragraph properties are repeated for each item, but the bold of the run is not:
// wordListParagraphs expects none.
const QString NumberedWordParagraph =
    QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"1\"/><w:numId "
                   "w:val=\"7\"/></w:numPr>"
                   "</w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>%1</w:t></w:r></w:p>");

// Items are inserted as they are, so callers pass text that is already escaped.
QString wordListParagraphs(const QStringList &items)
{
    QString paragraphs;
    for (const QString &item : items)
        paragraphs +=
            QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"1\"/>"
                           "<w:numId w:val=\"7\"/></w:numPr></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>")
                .arg(item);
    return paragraphs;
}

const QString SlidePart = QStringLiteral(
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
    "<p:nvGrpSpPr/><p:sp><p:nvSpPr/><p:txBody><a:bodyPr/>%1</p:txBody></p:sp>"
    "<p:sp><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>keep me</a:t></a:r></a:p></p:txBody></p:sp>"
    "<p:grpSp><p:sp><p:txBody><a:p><a:r><a:t>[benefits list]</a:t></a:r></a:p></p:txBody></p:sp></p:grpSp>"
    "</p:spTree></p:cSld></p:sld>");

// The box has no a:lstStyle, whereas slideListParagraphs begins with an empty one, so the renderer
// is expected to add it.
const QString SlideTitleAndReference =
    QStringLiteral("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>Our benefits</a:t></a:r></a:p>"
                   "<a:p><a:r><a:t>%1</a:t></a:r></a:p>");

// A numbered item gets a negative indent equal to its left margin, so the number hangs to the left
// of the text. A bulleted item gets no a:pPr and takes whatever bullet the shape inherits.
QString slideListParagraphs(const QStringList &items, bool numbered)
{
    QString paragraphs = QStringLiteral("<a:lstStyle/>");
    for (const QString &item : items) {
        paragraphs += QStringLiteral("<a:p>");
        if (numbered)
            paragraphs += QStringLiteral("<a:pPr marL=\"514350\" lvl=\"0\" indent=\"-514350\">"
                                         "<a:buAutoNum type=\"arabicPeriod\"/></a:pPr>");
        paragraphs +=
            QStringLiteral("<a:r><a:rPr lang=\"en-US\" dirty=\"0\" smtClean=\"0\"/><a:t>%1</a:t></a:r>"
                           "<a:endParaRPr lang=\"en-US\" dirty=\"0\" smtClean=\"0\"/></a:p>")
                .arg(item);
    }
    return paragraphs;
}

// The breaks are a literal backslash and letter, not control characters. Splitting gives Dental,
// Vision, an empty line and a padded last line. The empty one is dropped, the last is trimmed, its
// dash becomes a hyphen and its ampersand is escaped, which leaves the three BenefitItems.
const QString Benefits = QStringLiteral("benefits=Dental\\nVision\\r\\n\\n  R&D \u2013 lab  ");
const QStringList BenefitItems{"Dental", "Vision", "R&amp;D - lab"};

} // namespace

class OfficeListRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void wordNumberedParagraphBecomesOneParagraphPerItem_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("number-list, capitals") << "[Benefits number-list]";
        // The look of the list comes from the paragraph's own numbering, so the kind of list asked
        // for makes no difference in Word.
        QTest::newRow("bullet-list gives the same") << "[benefits bullet-list]";
        QTest::newRow("list gives the same") << "[benefits caps,list]";
    }

    void wordNumberedParagraphBecomesOneParagraphPerItem()
    {
        QFETCH(QString, reference);
        EngineFixture fixture;
        const QString filled =
            fixture.fill({Benefits}, WordPart.arg(NumberedWordParagraph.arg(reference)), okDOCX);
        QStringList items = BenefitItems;
        // Capitals are made before escaping; the other way round the entity would read R&AMP;D and
        // break the XML.
        if (reference.contains("caps"))
            items = {"DENTAL", "VISION", "R&amp;D - LAB"};
        // The paragraph in the table is not rendered; its reference stays.
        QCOMPARE(filled, WordPart.arg(wordListParagraphs(items)));
    }

    void wordPartLeftAsIs_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("paragraph");
        QTest::newRow("plain paragraph")
            << Benefits << "<w:p><w:r><w:t>[benefits number-list]</w:t></w:r></w:p>";
        QTest::newRow("numbering without a level")
            << Benefits
            << "<w:p><w:pPr><w:numPr><w:numId w:val=\"7\"/></w:numPr></w:pPr><w:r><w:t>[benefits "
               "list]</w:t></w:r></w:p>";
        QTest::newRow("answer of empty lines") << "benefits=\\n  \\r\\n"
                                               << NumberedWordParagraph.arg("[benefits list]");
        // Neither w:t holds a complete reference: the first ends right after the name, the second
        // starts with the modifier.
        QTest::newRow("reference split over two runs")
            << Benefits
            << "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
               "<w:r><w:t>[benefits</w:t></w:r><w:r><w:t xml:space=\"preserve\"> list]</w:t></w:r></w:p>";
    }

    void wordPartLeftAsIs()
    {
        QFETCH(QString, answer);
        QFETCH(QString, paragraph);
        EngineFixture fixture;
        const QString part = WordPart.arg(paragraph);
        QCOMPARE(fixture.fill({answer}, part, okDOCX), part);
    }

    void slideTextBoxReplaced_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("numbered, capitals") << "[benefits Number-List]" << true;
        QTest::newRow("bulleted") << "[benefits bullet-list]" << false;
    }

    void slideTextBoxReplaced()
    {
        QFETCH(QString, reference);
        QFETCH(bool, numbered);
        EngineFixture fixture;
        const QString filled =
            fixture.fill({Benefits}, SlidePart.arg(SlideTitleAndReference.arg(reference)), okPPTX);
        // The title line goes with the rest of the box; the grouped shape is not searched.
        QCOMPARE(filled, SlidePart.arg(slideListParagraphs(BenefitItems, numbered)));
    }

    void slideKeepsItsOwnListStyle()
    {
        EngineFixture fixture;
        const QString box =
            QStringLiteral("<a:lstStyle><a:lvl1pPr/></a:lstStyle><a:p><a:r><a:t>[benefits list]</a:t>"
                           "</a:r></a:p>");
        // The helper writes an empty list style, so it is swapped for the one the box already has.
        QString expected = slideListParagraphs({"one"}, false);
        expected.replace("<a:lstStyle/>", "<a:lstStyle><a:lvl1pPr/></a:lstStyle>");
        QCOMPARE(fixture.fill({"benefits=one"}, SlidePart.arg(box), okPPTX), SlidePart.arg(expected));
    }

    void slideWithEmptyAnswerUnchanged()
    {
        EngineFixture fixture;
        // Without items the title line has to survive too, since replacing the box would remove
        // it.
        const QString part = SlidePart.arg(SlideTitleAndReference.arg("[benefits number-list]"));
        QCOMPARE(fixture.fill({"benefits=\\n \\n"}, part, okPPTX), part);
    }

    void listHoldingItsOwnReferenceIsRenderedOnce()
    {
        EngineFixture fixture;
        // The second item lands in a numbered paragraph that again holds a complete list
        // reference. Rendering the result again would find it each time and never end, so it is
        // expected as literal text.
        const QString filled =
            fixture.fill({"benefits=one\\n[benefits list]"},
                         WordPart.arg(NumberedWordParagraph.arg("[benefits list]")), okDOCX);
        QCOMPARE(filled, WordPart.arg(wordListParagraphs({"one", "[benefits list]"})));
    }

    // Control characters pasted into answers (a manual line break, stray C0 codes, U+FFFE, half
    // a surrogate pair) must never make a part that office programs refuse to open.
    void hostileAnswersLeavePartsWellFormed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("part");
        QTest::newRow("docx text") << int(okDOCX)
                                   << WordPart.arg(NumberedWordParagraph.arg("[benefits caps]"));
        QTest::newRow("docx list") << int(okDOCX)
                                   << WordPart.arg(NumberedWordParagraph.arg("[benefits list]"));
        QTest::newRow("pptx text") << int(okPPTX) << SlidePart.arg(SlideTitleAndReference.arg("[benefits]"));
        QTest::newRow("pptx list") << int(okPPTX)
                                   << SlidePart.arg(SlideTitleAndReference.arg("[benefits number-list]"));
    }

    void hostileAnswersLeavePartsWellFormed()
    {
        QFETCH(int, kind);
        QFETCH(QString, part);
        EngineFixture fixture;
        // A lone surrogate cannot be written as an escape in a C++ literal, hence the separate
        // QChar. QStringLiteral takes its length from the array, so the text goes on past the
        // embedded NUL to the final g.
        const QString answer = QStringLiteral("benefits=a\u0001b\u000Bc\td\u001F\uFFFE\uFFFFe") +
                               QChar(0xDC00) + QStringLiteral("\\nf\u0000g");
        const QString filled = fixture.fill({answer}, part, OutputKind(kind));
        // The unfilled part is well formed as well, so without this check a fill that does nothing
        // would pass.
        QVERIFY(filled != part);
        QCOMPARE(xml10Problem(filled), QString());
    }

    void wordListItemsBreakAtVerticalTabsAndKeepTabs()
    {
        EngineFixture fixture;
        const QString filled =
            fixture.fill({"benefits=one\u000Btwo\tthree"},
                         WordPart.arg(NumberedWordParagraph.arg("[benefits list]")), okDOCX);
        QString second = wordListParagraphs({"two"});
        // The tab stays within the item's run as an element between two text elements, while the
        // vertical tab starts a new item.
        second.replace("<w:t>two</w:t>", "<w:t>two</w:t><w:tab/><w:t>three</w:t>");
        QCOMPARE(filled, WordPart.arg(wordListParagraphs({"one"}) + second));
    }

    void brokenPartsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("not XML") << "<w:document><w:body><w:p><w:r><w:t>[a list]</w:t></w:r>";
        QTest::newRow("no body") << "<w:document><w:p><w:r><w:t>[a list]</w:t></w:r></w:p></w:document>";
        QTest::newRow("no shape tree") << "<p:sld><p:cSld><p:sp/></p:cSld></p:sld>";
    }

    void brokenPartsAreLeftAlone()
    {
        QFETCH(QString, part);
        OfficeListRenderer renderer;
        QString text = part;
        // Both methods get each part, including one made for the other format. False means no list
        // was placed, and the text passed by reference must then be unchanged.
        QVERIFY(!renderer.addAnswerAsListDocx("[a list]", "x", false, text));
        QVERIFY(!renderer.addAnswerAsListPptx("[a list]", "x", true, text));
        QCOMPARE(text, part);
    }
};

PELKO_TEST(OfficeListRendererTest)
#include "OfficeListRendererTest.moc"
