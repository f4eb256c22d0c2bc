/*
 * Checks how a multi-line answer becomes a bulleted or numbered list, as plain text and as HTML.
 * Three layers are covered: building the list from a string, putting it in place of a marker
 * inside a longer text, and letting the engine fixture choose the list from the marker's
 * modifiers. Qt Test calls a slot's _data partner first and then runs the slot once per row, so
 * the column names there must match the names fetched.
 */
#include "core/engine/TextListRendering.h"
#include "common/TestRegistry.h"
#include "core/engine/EngineFixture.h"

#include <QTest>

class TextListRenderingTest : public QObject
{
    Q_OBJECT

private slots:
    void lists_data()
    {
        QTest::addColumn<QString>("listText");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // Bulleted plain text has two line breaks between items, where numbered text has one. The
        // HTML has one break after the opening tag and none between the last item and the closing
        // tag.
        QTest::newRow("bulleted, LF") << "apple\nbanana\ncherry" << false << "- apple\n\n- banana\n\n- cherry"
                                      << "<ul>\n<li>apple</li>\n<li>banana</li>\n<li>cherry</li></ul>";
        QTest::newRow("numbered, LF") << "apple\nbanana\ncherry" << true << "1. apple\n2. banana\n3. cherry"
                                      << "<ol>\n<li>apple</li>\n<li>banana</li>\n<li>cherry</li></ol>";
        QTest::newRow("bulleted, CR LF") << "apple\r\nbanana" << false << "- apple\r\n\r\n- banana"
                                         << "<ul>\r\n<li>apple</li>\r\n<li>banana</li></ul>";
        QTest::newRow("numbered, CR LF") << "apple\r\nbanana" << true << "1. apple\r\n2. banana"
                                         << "<ol>\r\n<li>apple</li>\r\n<li>banana</li></ol>";
        // The leading CR LF is trimmed away yet still decides the line break: LF alone separates
        // the items, but the output joins them with CR LF.
        QTest::newRow("outer empty lines removed") << "\r\n\napple\nbanana\n\n"
                                                   << true << "1. apple\r\n2. banana"
                                                   << "<ol>\r\n<li>apple</li>\r\n<li>banana</li></ol>";
        QTest::newRow("empty line inside: own number, one bullet break")
            << "apple\n\nbanana" << true << "1. apple\n2. \n3. banana"
            << "<ol>\n<li>apple</li>\n<li></li>\n<li>banana</li></ol>";
        // The two empty lines leave no trace in the bulleted text, while the HTML keeps both as
        // empty items.
        QTest::newRow("empty line inside, bulleted")
            << "apple\n\n\nbanana" << false << "- apple\n\n- banana"
            << "<ul>\n<li>apple</li>\n<li></li>\n<li></li>\n<li>banana</li></ul>";
        // A CR without LF does not split an item: plain text keeps it, the HTML drops it and gives
        // "ab".
        QTest::newRow("lone CR stays in a LF list") << "a\rb\nc" << false << "- a\rb\n\n- c"
                                                    << "<ul>\n<li>ab</li>\n<li>c</li></ul>";
        QTest::newRow("empty, bulleted") << "" << false << "- "
                                         << "<ul>\n</ul>";
        QTest::newRow("empty, numbered") << "" << true << ""
                                         << "<ol>\n</ol>";
        QTest::newRow("HTML items not escaped") << "a < b" << false << "- a < b"
                                                << "<ul>\n<li>a < b</li></ul>";
    }

    void lists()
    {
        QFETCH(QString, listText);
        QFETCH(bool, numbered);
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(textList(listText, numbered), text);
        QCOMPARE(htmlList(listText, numbered), html);
    }

    void everyOccurrenceIsReplaced()
    {
        // Markers match with letter case, so "[A list]" must stay as it is.
        QString text = QStringLiteral("[a list] and [a list] but [A list]");
        addAnswerAsListTxt("[a list]", "x\ny", false, text);
        QCOMPARE(text, QStringLiteral("- x\n\n- y and - x\n\n- y but [A list]"));
        text = QStringLiteral("<p>[a number-list]</p>");
        addAnswerAsListHtml("[a number-list]", "x", true, text);
        QCOMPARE(text, QStringLiteral("<p><ol>\n<li>x</li></ol></p>"));
    }

    void engineRendersFirstListModifier_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("txt, twice, CR LF answer")
            << int(okTXT) << "[items list]|[items list]|[items caps]"
            << "- one\r\n\r\n- two \u00A9|- one\r\n\r\n- two \u00A9|ONE\r\nTWO (C)";
        // Blanks and letter case around a modifier do not count. Number-List stands before list,
        // so the items are numbered, and capwords still applies to their text.
        QTest::newRow("txt, number-list first wins") << int(okTXT) << "[items capwords, Number-List ,list]"
                                                     << "1. One\r\n2. Two \u00A9";
        QTest::newRow("html, list text not encoded") << int(okHTML) << "[items bullet-list]"
                                                     << "<ul>\r\n<li>one</li>\r\n<li>two \u00A9</li></ul>";
    }

    void engineRendersFirstListModifier()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        EngineFixture fixture;
        // The fixture takes the answer in escaped form: the literal holds backslash letters, not a
        // real CR LF.
        QCOMPARE(fixture.fill({"items=one\\r\\ntwo \u00A9"}, text, OutputKind(kind)), expected);
    }
};

PELKO_TEST(TextListRenderingTest)
#include "TextListRenderingTest.moc"
