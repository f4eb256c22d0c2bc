/*
 * Runs the template checker over small templates and compares everything it reports. Before each
 * row init() writes a new edition to disk, with five questions and two answer lists, and the
 * checker judges names and modifiers against it. Text rows go through checkText(), office rows are
 * packed by the fixture, and findings are flattened into strings, so one finding too many fails
 * like one too few. Later slots add a project's answers, or damage the edition before a checker is
 * made. Slots that look at the first finding compare the list beforehand.
 */
#include "core/checker/TemplateChecker.h"
#include "OfficeFixture.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"

#include <QTest>

// Templates read against a small edition: each kind of finding, where it is reported and what
// it says; and what must not be reported.
class TemplateCheckerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEdition> m_edition;
    std::unique_ptr<OwnTemporaryFolders> m_temporary; // where nothing may be left

    // dataDir() has to end in a slash, since the folder name is appended directly.
    QString templatePath(const QString &name) const { return m_edition->dataDir() + "Templates/" + name; }

    // "kind part paragraph-or-line reference" per finding, in order.
    static QStringList summaries(const QList<TemplateFinding> &findings)
    {
        // The part is empty for text templates, and simplified() closes the gap this leaves, so
        // those rows read "unknown-name 1 [x]" without a part.
        QStringList summaries;
        for (const TemplateFinding &finding : findings) {
            summaries.append(QStringLiteral("%1 %2 %3 %4")
                                 .arg(findingKindName(finding.kind), finding.part)
                                 .arg(finding.line)
                                 .arg(finding.reference)
                                 .simplified());
        }
        return summaries;
    }

    // Each call makes a new checker, so it sees the edition as the slot has changed it by then.
    QList<TemplateFinding> checkText(const QString &fileName, const QString &text)
    {
        m_edition->write("Templates/" + fileName, text.toUtf8());
        return TemplateChecker(m_edition->dataDir()).check(templatePath(fileName));
    }

private slots:
    // Qt Test runs this once before the first init(), so TMP is redirected by the time the first
    // edition is made.
    void initTestCase() { m_temporary = std::make_unique<OwnTemporaryFolders>(); }

    // A check leaves nothing in the temporary folder, also after a failure.
    void cleanup() { QCOMPARE(m_temporary->leftInWorkFolder(), QStringList()); }

    // Runs before each data row, so a slot may add lists or remove the questions without affecting
    // the next. The new edition is made before the old one is destroyed by the assignment.
    void init()
    {
        m_edition = std::make_unique<TestEdition>();
        // The start of a name gives its kind: datestart is a date, numberofguests a number, and
        // the other three are texts. The rows on misplaced modifiers rely on this.
        m_edition->write("vars.txt", "(Client)\nclientname=Name?\nclientcity=City?\ndatestart=Start?\n"
                                     "numberofguests=Guests?\nitems=Items, one per line?\n");
        // A list is called by its file name without the extension. The templates write [colours]
        // and [opening lines], so case does not matter and a name may contain a blank.
        m_edition->write("Lists/Colours.txt", "red\ngreen\n");
        m_edition->write("Lists/Opening Lines.txt", "Hello\n");
    }

    // "saying" is a fragment that the first finding's message must contain; an empty one skips
    // that check.
    void textTemplates_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("saying");

        // Modifiers are joined by a comma without a blank after it. The name is written in mixed
        // case on purpose and must still be known.
        QTest::newRow("every modifier in its place")
            << "Note.txt"
            << "[ClientName capwords] [numberofguests x2,integer] [datestart +14d,long] [colours group1] "
               "[opening lines caps] [items bullet-list] [clientcity]"
            << QStringList() << QString();
        // A digit or a blank after the bracket, or a "=" or ":" after a name nobody defines, makes
        // it ordinary text. A plain [x] would be reported, as a later row shows.
        QTest::newRow("brackets that are no references")
            << "Note.txt"
            << "See [1], tick [ ], a[href=x], [Note: later] and [ x]." << QStringList() << QString();
        // "clientnames" begins with a known name but counts as a name of its own, so it is unknown
        // rather than cut short.
        QTest::newRow("a name nobody defines")
            << "Note.txt"
            << "Dear [clientnam capwords], [clientnames]"
            << QStringList{"unknown-name 1 [clientnam capwords]", "unknown-name 1 [clientnames]"}
            << "No question and no answer list is called \"clientnam\"";
        QTest::newRow("a misspelt modifier")
            << "Note.txt"
            << "[clientname capwrods]" << QStringList{"unknown-modifier 1 [clientname capwrods]"}
            << "\"capwrods\" is no modifier and does nothing. Did you mean \"capwords\"?";
        // The blank stays part of the modifier, so it is read as " long" and matches nothing,
        // while caps before it is accepted.
        QTest::newRow("a blank before long")
            << "Note.txt"
            << "[datestart caps, long]" << QStringList{"unknown-modifier 1 [datestart caps, long]"}
            << "\" long\" does nothing: \"long\" counts only when it follows the comma";
        QTest::newRow("a number modifier on a text")
            << "Note.txt"
            << "[clientname x2]" << QStringList{"unknown-modifier 1 [clientname x2]"}
            << "it changes numbers, and clientname is no number variable";
        // On a number, "+" adds what follows it, and "2d" is no number. On the text in the next
        // row the same modifier is taken for a date offset, so the message differs.
        QTest::newRow("a date offset on a number")
            << "Note.txt"
            << "[numberofguests +2d]" << QStringList{"unknown-modifier 1 [numberofguests +2d]"}
            << "the number after \"+\" in \"+2d\" cannot be read, so it counts as 0";
        QTest::newRow("a date offset on a text")
            << "Note.txt"
            << "[clientcity +2d]" << QStringList{"unknown-modifier 1 [clientcity +2d]"}
            << "it changes dates, and clientcity is no date variable";
        // Only the reference to the answer is reported. On the list, same is in its place.
        QTest::newRow("same on an answer and on a list")
            << "Note.txt"
            << "[clientname same] [colours same]" << QStringList{"unknown-modifier 1 [clientname same]"}
            << "it shares the picks of an answer list";
        // The modifier is recognised by its beginning, and what follows it must be the number of
        // decimals.
        QTest::newRow("decimals that cannot be read")
            << "Note.txt"
            << "[numberofguests decimalx]" << QStringList{"unknown-modifier 1 [numberofguests decimalx]"}
            << "the number of decimals in \"decimalx\" cannot be read";
        // Each modifier is judged by itself: one is misspelt and the other is meant for numbers,
        // which gives two findings for the same reference.
        QTest::newRow("two problems in one reference")
            << "Note.txt"
            << "[clientname capwrods,x2]"
            << QStringList{"unknown-modifier 1 [clientname capwrods,x2]",
                           "unknown-modifier 1 [clientname capwrods,x2]"}
            << QString();
        // The "]" on the next line does not close the reference, because a reference ends with its
        // paragraph.
        QTest::newRow("closed by the paragraph's end")
            << "Note.txt"
            << "Dear [clientname caps\nand more]" << QStringList{"unclosed-reference 1 [clientname caps"}
            << "its paragraph ends without a \"]\"";
        // The second reference is whole and known, so only the first is reported.
        QTest::newRow("running into the next reference")
            << "Note.txt"
            << "[clientname caps and [clientcity]" << QStringList{"unclosed-reference 1 [clientname caps and"}
            << "a \"]\" is missing before the next \"[\"";
        // The finding quotes just "[clientname", up to the known name, and leaves out the sentence
        // that runs on behind it.
        QTest::newRow("cut short by punctuation")
            << "Note.txt"
            << "Dear [clientname, see you soon" << QStringList{"unclosed-reference 1 [clientname"}
            << "\",\" follows the name";
        // The only "]" belongs to the second reference and must not be taken as the end of the
        // first.
        QTest::newRow("cut short, a \"]\" further on")
            << "Note.txt"
            << "[clientcity's [clientname]" << QStringList{"unclosed-reference 1 [clientcity"}
            << "\"'\" follows the name";
        // Compare "[Note: later]" above: the colon counts as a mistake only because clientname is
        // a known name.
        QTest::newRow("cut short by a colon")
            << "Note.txt"
            << "[clientname:x]" << QStringList{"unclosed-reference 1 [clientname"}
            << "\":\" follows the name";
        // The hyphen makes "clientname-x" a longer name, so the known name in it is not seen as
        // cut short. The brackets of the citations are ordinary text.
        QTest::newRow("a longer name is no cut-short reference")
            << "Note.txt"
            << "[clientnames] [clientname-x, y] (Lee [2001], Roe [a, b])"
            << QStringList{"unknown-name 1 [clientnames]"} << QString();
        QTest::newRow("the lines are counted")
            << "Note.txt"
            << "one\r\ntwo\rthree [x]\nfour [y]" << QStringList{"unknown-name 3 [x]", "unknown-name 4 [y]"}
            << QString();
        QTest::newRow("a script's brackets in HTML")
            << "Page.html"
            << "<p>[clientname]</p><script>\nvar a = b[i];\n</script><p>[oops]</p>"
            << QStringList{"unknown-name 3 [oops]"} << QString();
        // In a text template the script tag has no meaning, so the same bracket is a reference to
        // an unknown name.
        QTest::newRow("the same in a text template")
            << "Page.txt"
            << "<script>var a = b[i];</script>" << QStringList{"unknown-name 1 [i]"} << QString();
        // From 1/1/0001 to 12/31/9999 there are 3652058 days, so an offset of -3652058d still
        // works for the very last date and is not reported. With +9999y even the year 1 becomes
        // 10000. The first offset is one more than a signed 32-bit integer holds, and the message
        // must still quote it as written.
        QTest::newRow("an offset beyond every date")
            << "Note.txt"
            << "[datestart +2147483648d,long] [datestart -3652058d] [datestart +9999y]"
            << QStringList{"out-of-range 1 [datestart +2147483648d,long]",
                           "out-of-range 1 [datestart +9999y]"}
            << "In \"[datestart +2147483648d,long]\", the offset +2147483648d moves every date beyond the "
               "years "
               "1 to 9999, so every build stops there.";
    }

    void textTemplates()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, saying);
        const QList<TemplateFinding> findings = checkText(fileName, text);
        // A row with a text in "saying" needs at least one expected finding, or first() below
        // would have nothing to return.
        QCOMPARE(summaries(findings), expected);
        if (!saying.isEmpty())
            QVERIFY2(findings.first().message.contains(saying), qPrintable(findings.first().message));
    }

    void excerptShowsTheTextAroundAReference()
    {
        // The excerpt is cut between words on both sides, each cut marked by an ellipsis, and the
        // tab before the reference is shown as a blank.
        const QList<TemplateFinding> findings =
            checkText("Note.txt", "It was a long and winding road that led us here, dear\t[clientnam], "
                                  "and now the sun sets slowly over the quiet hills of home.");
        QCOMPARE(findings.size(), 1);
        QCOMPARE(
            findings.first().excerpt,
            QStringLiteral("…winding road that led us here, dear [clientnam], and now the sun sets slowly "
                           "over…"));
        // A finding in a text template is introduced by its line alone; the excerpt follows on an
        // indented line of its own.
        QCOMPARE(describeFinding(findings.first()), QStringLiteral("line 1: ") + findings.first().message +
                                                        QStringLiteral("\n    ") + findings.first().excerpt);
    }

    // A mistake repeated in many lines is held once: the findings share their texts, and
    // each still reads as its own.
    void repeatedFindingsShareTheirTexts()
    {
        // The first two lines are identical, so even their excerpts can be shared. The third has
        // another name and must get texts of its own.
        const QList<TemplateFinding> findings =
            checkText("Note.txt", "Dear [clientnam],\nDear [clientnam],\nDear [clientcty],\n");
        QCOMPARE(summaries(findings), QStringList({"unknown-name 1 [clientnam]", "unknown-name 2 [clientnam]",
                                                   "unknown-name 3 [clientcty]"}));
        const TemplateFinding &first = findings.at(0), &second = findings.at(1), &third = findings.at(2);
        // isSharedWith() asks whether both strings use the same data in memory. Comparing them for
        // equality would also pass with separate copies.
        QVERIFY(second.message.isSharedWith(first.message));
        QVERIFY(second.excerpt.isSharedWith(first.excerpt));
        QVERIFY(second.reference.isSharedWith(first.reference));
        QVERIFY(third.message != first.message);
        QVERIFY(third.message.contains(u"clientcty"));
        QCOMPARE(third.excerpt, QStringLiteral("Dear [clientcty],"));
    }

    // The extra part, when a row names one, is added to the package beside the Word body or the
    // slide.
    void officeTemplates_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("content"); // a Word body, or the shapes of one slide
        QTest::addColumn<QString>("extraPart");
        QTest::addColumn<QString>("extraXml");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("excerpt"); // of the first finding

        // The runs hold "Dear [client", "name" and " capwords], welcome", with a spelling mark
        // between the first two, as Word leaves it.
        const QString splitOverThreeRuns =
            "<w:p><w:r><w:t xml:space=\"preserve\">Dear [client</w:t></w:r><w:proofErr "
            "w:type=\"spellStart\"/>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t>name</w:t></w:r>"
            "<w:r><w:t xml:space=\"preserve\"> capwords], welcome</w:t></w:r></w:p>";
        QTest::newRow("docx: typed in one go") << "A.docx" << wordParagraph("Dear [clientname capwords],")
                                               << QString() << QString() << QStringList() << QString();
        // The excerpt shows the paragraph as a reader sees it, with the runs put together.
        QTest::newRow("docx: split over three runs")
            << "A.docx" << splitOverThreeRuns << QString() << QString()
            << QStringList{"split-reference word/document.xml 1 [clientname capwords]"}
            << "Dear [clientname capwords], welcome";
        // The name is looked up after the runs are joined, so the reference is reported as split
        // and as unknown, in that order.
        QTest::newRow("docx: a split name nobody defines")
            << "A.docx"
            << "<w:p><w:r><w:t>[cli</w:t></w:r><w:r><w:t>ent]</w:t></w:r></w:p>" << QString() << QString()
            << QStringList{"split-reference word/document.xml 1 [client]",
                           "unknown-name word/document.xml 1 [client]"}
            << "[client]";
        // The same kind of reference in a paragraph with numbering is accepted; the next row takes
        // the numbering away.
        QTest::newRow("docx: list in a numbered paragraph")
            << "A.docx" << wordParagraph("[items bullet-list]", wordNumbering()) << QString() << QString()
            << QStringList() << QString();
        // The paragraph before it carries no finding but is counted, so the list is in paragraph
        // 2.
        QTest::newRow("docx: list in a plain paragraph")
            << "A.docx" << wordParagraph("Intro") + wordParagraph("[items number-list]") << QString()
            << QString() << QStringList{"list-not-rendered word/document.xml 2 [items number-list]"}
            << "[items number-list]";
        // The paragraph has numbering, so it is the table cell alone that keeps the list from
        // being made.
        QTest::newRow("docx: list in a table cell")
            << "A.docx"
            << "<w:tbl><w:tr><w:tc>" + wordParagraph("[items list]", wordNumbering()) +
                   "</w:tc></w:tr></w:tbl>"
            << QString() << QString() << QStringList{"list-not-rendered word/document.xml 1 [items list]"}
            << "[items list]";
        // A text box comes twice: as a shape, and as the fallback copy for older programs.
        QTest::newRow("docx: list in a text box")
            << "A.docx"
            << "<w:p><w:r><w:t>Box:</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
               "<w:drawing><w:txbxContent>" +
                   wordParagraph("[items list]", wordNumbering()) +
                   "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent>" +
                   wordParagraph("[items list]", wordNumbering()) +
                   "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>"
            << QString() << QString() << QStringList{"list-not-rendered word/document.xml 2 [items list]"}
            << "[items list]";
        // The paragraph of a text box is one of its own, numbered after the one that holds it;
        // text after the box is the outer paragraph's again. Text outside every paragraph,
        // however deep, is no paragraph's.
        QTest::newRow("docx: a paragraph inside another")
            << "A.docx"
            << "<w:p><w:r><w:t>[client</w:t></w:r><w:r><w:t>name] </w:t></w:r><w:r><w:drawing><w:txbxContent>"
               "<w:p><w:r><w:t>In [client</w:t></w:r><w:r><w:t>name]</w:t></w:r></w:p></w:txbxContent>"
               "</w:drawing></w:r><w:r><w:t>and [cli</w:t></w:r><w:r><w:t>entname]</w:t></w:r></w:p>"
               "<w:r><w:r><w:t>[cli</w:t><w:r><w:t>entname]</w:t></w:r></w:r></w:r>"
            << QString() << QString()
            << QStringList{"split-reference word/document.xml 1 [clientname]",
                           "split-reference word/document.xml 1 [clientname]",
                           "split-reference word/document.xml 2 [clientname]"}
            << "[clientname] and [clientname]";
        // A build does not fill headers, so both references get the same finding, and the name
        // nobody defines is not reported a second time as unknown.
        QTest::newRow("docx: a reference in a header")
            << "A.docx" << wordParagraph("Body") << "word/header1.xml"
            << QString::fromUtf8(wordHeaderXml(wordParagraph("For [clientname] of [nobody]")))
            << QStringList{"not-filled word/header1.xml 1 [clientname]",
                           "not-filled word/header1.xml 1 [nobody]"}
            << "For [clientname] of [nobody]";
        // On a slide the text box needs no numbering for a list to be accepted, unlike a Word
        // paragraph.
        QTest::newRow("pptx: list in a text box")
            << "A.pptx" << slideTextBox(slideParagraph("[items number-list]")) << QString() << QString()
            << QStringList() << QString();
        // The same text box one level deeper, inside a group, is no longer a place for a list.
        QTest::newRow("pptx: list in a group of shapes")
            << "A.pptx"
            << "<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/>" + slideTextBox(slideParagraph("[items list]")) +
                   "</p:grpSp>"
            << QString() << QString() << QStringList{"list-not-rendered ppt/slides/slide1.xml 1 [items list]"}
            << "[items list]";
        // Slides use other elements for paragraphs and runs, but the finding reads as it does for
        // Word.
        QTest::newRow("pptx: split over two runs")
            << "A.pptx"
            << slideTextBox("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>From [date</a:t></a:r>"
                            "<a:r><a:rPr lang=\"en-US\" b=\"1\"/><a:t>start long]</a:t></a:r></a:p>")
            << QString() << QString()
            << QStringList{"split-reference ppt/slides/slide1.xml 1 [datestart long]"}
            << "From [datestart long]";
        // The notes are a part of their own that builds do not fill, even though the name is
        // known.
        QTest::newRow("pptx: a reference in the speaker notes")
            << "A.pptx" << slideTextBox(slideParagraph("Hi")) << "ppt/notesSlides/notesSlide1.xml"
            << "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
               "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>" +
                   slideTextBox(slideParagraph("Ask [clientname]")) + "</p:spTree></p:cSld></p:notes>"
            << QStringList{"not-filled ppt/notesSlides/notesSlide1.xml 1 [clientname]"} << "Ask [clientname]";
    }

    void officeTemplates()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, content);
        QFETCH(QString, extraPart);
        QFETCH(QString, extraXml);
        QFETCH(QStringList, expected);
        QFETCH(QString, excerpt);
        PackageEntries more;
        if (!extraPart.isEmpty())
            more.append({extraPart, extraXml.toUtf8()});
        // The fixture's writers get a bare path, so the folder is made here. checkText() does
        // without this because it writes through the edition.
        QDir().mkpath(m_edition->dataDir() + "Templates");
        const QString path = templatePath(fileName);
        // The file name picks the format: the content is the whole Word body, or the shapes of a
        // single slide.
        QVERIFY(fileName.endsWith(u"docx") ? writeDocx(path, content, more)
                                           : writePptx(path, {content}, more));
        const QList<TemplateFinding> findings = TemplateChecker(m_edition->dataDir()).check(path);
        QCOMPARE(summaries(findings), expected);
        if (!excerpt.isEmpty())
            QCOMPARE(findings.first().excerpt, excerpt);
    }

    // For the pptx rows "part" serves twice, as the entry to write into the package and as the
    // part the finding must name. For the others it is empty, since the finding concerns the whole
    // file.
    void unreadableTemplatesAreFindings_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("saying");
        QTest::newRow("no package")
            << "A.docx" << QByteArray("not a zip") << QString()
            << "The template cannot be read. The package cannot be read: it is not a zip package.";
        // These three bytes are the UTF-8 byte order mark, so a file holding nothing else counts
        // as empty.
        QTest::newRow("empty text") << "A.txt" << QByteArray("\xEF\xBB\xBF") << QString()
                                    << "The template is empty: a build stops with \"Operation aborted\".";
        QTest::newRow("empty part") << "A.pptx" << QByteArray() << "ppt/slides/slide1.xml"
                                    << "The part is empty";
        // The element is not closed. Its [clientname] must not be reported as well, since the slot
        // allows exactly one finding.
        QTest::newRow("part no XML") << "B.pptx" << QByteArray("<p:sld>[clientname]")
                                     << "ppt/slides/slide1.xml"
                                     << "not well-formed XML";
    }

    void unreadableTemplatesAreFindings()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, part);
        QFETCH(QString, saying);
        // The docx row goes the other way, because its bytes stand for the file itself and must
        // not become a package.
        if (fileName.endsWith(u"pptx")) {
            QDir().mkpath(m_edition->dataDir() + "Templates");
            QVERIFY(writePackage(templatePath(fileName), {{part, bytes}}));
        } else {
            m_edition->write("Templates/" + fileName, bytes);
        }
        // A template that cannot be read is answered with a finding. An exception from check()
        // would fail the row.
        const QList<TemplateFinding> findings =
            TemplateChecker(m_edition->dataDir()).check(templatePath(fileName));
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().kind, FindingKind::UnreadableTemplate);
        QCOMPARE(findings.first().part, part);
        QVERIFY2(findings.first().message.contains(saying), qPrintable(findings.first().message));
    }

    // With the answers of a project, the references whose date or number those answers put
    // beyond what a document holds: builds with them stop there.
    void answersOutOfRange_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("saying");
        // Both values lie at the edge: 12/17/9999 plus 14 days is 12/31/9999, the last day
        // allowed, and 999999999999999 times 8 can still be written without decimals.
        QTest::newRow("within range") << QStringList{"datestart=12/17/9999", "numberofguests=999999999999999"}
                                      << QString() << QStringList() << QString();
        QTest::newRow("a date moved past 9999, each reference")
            << QStringList{"datestart=12/31/9999", "numberofguests=3"} << QString()
            << QStringList{"out-of-range 1 [datestart +14d,long]", "out-of-range 3 [datestart +14d,long]"}
            << "In \"[datestart +14d,long]\", the answer \"12/31/9999\" to datestart cannot be filled: moved "
               "by "
               "+14d, the date lies after the year 9999, so builds with these answers stop there.";
        // The answer is about 1e20, and x8 makes it 8e+20. Only the reference with the integer
        // modifier is reported; [numberofguests] beside it, written with decimals, is not.
        QTest::newRow("a number too large without decimals")
            << QStringList{"datestart=1/1/2024", "numberofguests=99999999999999999999"} << QString()
            << QStringList{"out-of-range 2 [numberofguests x8,integer]"}
            << "the number 8e+20 is too large to be written without decimals";
        // Of two lines for one name the first counts. If the second did, 1/1/2024 plus 14 days
        // would give no finding.
        QTest::newRow("the first line of a name, as builds take it")
            << QStringList{"datestart=12/31/9999", "datestart=1/1/2024"} << QString()
            << QStringList{"out-of-range 1 [datestart +14d,long]", "out-of-range 3 [datestart +14d,long]"}
            << QString();
        // The first line answers datestart whatever its capitals, but spelt "DateStart" it is not
        // taken for a date, so no offset is applied that could go out of range.
        QTest::newRow("the name as written decides the kind")
            << QStringList{"DateStart=12/31/9999", "datestart=1/1/2024"} << QString() << QStringList()
            << QString();
        QTest::newRow("read in the edition's locale")
            << QStringList{"datestart=31.12.9999", "numberofguests=3"} << "de-DE"
            << QStringList{"out-of-range 1 [datestart +14d,long]", "out-of-range 3 [datestart +14d,long]"}
            << "the answer \"31.12.9999\" to datestart";
        // With the month first, 31.12.9999 is no date. Builds then use today's date, and 14 days
        // later is well within range.
        QTest::newRow("the default locale does not read it")
            << QStringList{"datestart=31.12.9999"} << QString() << QStringList() << QString();
    }

    void answersOutOfRange()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        QFETCH(QString, saying);
        m_edition->write("Templates/Note.txt",
                         "[datestart] [datestart +14d,long]\n[numberofguests x8,integer] [numberofguests]\n"
                         "[datestart +14d,long]");
        // The answers are set before check(), and apply to this checker only; the one made at the
        // end of the slot has none.
        TemplateChecker checker(m_edition->dataDir());
        checker.setAnswers(NameValueList(answers),
                           locale.isEmpty() ? EditionLocale() : EditionLocale::fromName(locale));
        const QList<TemplateFinding> findings = checker.check(templatePath("Note.txt"));
        QCOMPARE(summaries(findings), expected);
        if (!saying.isEmpty())
            QVERIFY2(findings.first().message.contains(saying), qPrintable(findings.first().message));
        // Without the answers, none of it.
        QCOMPARE(TemplateChecker(m_edition->dataDir()).check(templatePath("Note.txt")),
                 QList<TemplateFinding>());
    }

    void answerListsThatStopEveryBuild()
    {
        // The two file names differ only in case, which list names ignore, so they are the same
        // list twice. This takes a file system that keeps Colours.txt and colours.txt apart.
        m_edition->write("Lists/colours.txt", "blue\n");
        const TemplateChecker checker(m_edition->dataDir());
        // Trouble with the edition itself is kept apart from the findings of a template, so it
        // does not turn up in the result of checkText() below.
        QCOMPARE(checker.editionFindings().size(), 1);
        QCOMPARE(checker.editionFindings().first().kind, FindingKind::UnusableLists);
        QVERIFY(checker.editionFindings().first().message.contains(u"Duplicates not allowed"));
        // The lists are still known by name, so their references are no unknown names.
        QCOMPARE(checkText("Note.txt", "[colours] [opening lines]"), QList<TemplateFinding>());
    }

    void withoutQuestionsOnlyListsAreKnown()
    {
        // The edition now has lists but no questions. That is no error in itself: [colours] stays
        // known, and clientname becomes an unknown name.
        QFile::remove(m_edition->dataDir() + "vars.txt");
        QCOMPARE(summaries(checkText("Note.txt", "[colours] [clientname]")),
                 QStringList{"unknown-name 1 [clientname]"});
    }
};

// The class with Q_OBJECT lives in a source file, so the moc output has to be included here, after
// the class is complete.
PELKO_TEST(TemplateCheckerTest)
#include "TemplateCheckerTest.moc"
