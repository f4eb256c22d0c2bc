/*
 * Pins down how an answer is rewritten before it goes into a document, with one column for each
 * way of encoding. Each value runs through the office encoder twice, with its last argument false
 * and then true, and through the HTML and text encoders. A second test checks that encodeAnswer()
 * returns the matching pair of forms for a given output kind.
 */
#include "core/engine/AnswerEncoding.h"
#include "common/TestRegistry.h"

#include <QTest>

class AnswerEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void encoders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("officeList");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Only the office form escapes markup. The list form keeps & and < as typed, and so does
        // the HTML form, which means that markup in an answer reaches an HTML document unchanged.
        QTest::newRow("XML specials") << "Tom & Jerry <2> \"x\""
                                      << "Tom &amp; Jerry &lt;2&gt; &quot;x&quot;"
                                      << "Tom & Jerry <2> \"x\""
                                      << "Tom & Jerry <2> \"x\""
                                      << "Tom & Jerry <2> \"x\"";
        // The office forms straighten both double quotes and the closing single quote, but the
        // opening single quote U+2018 stays curly.
        QTest::newRow("curly quotes") << "\u201Chi\u201D it\u2019s \u2018q"
                                      << "\"hi\" it's \u2018q"
                                      << "\"hi\" it's \u2018q"
                                      << "\u201Chi\u201D it\u2019s \u2018q"
                                      << "\u201Chi\u201D it\u2019s \u2018q";
        // The ellipsis becomes three dots in all four forms, whereas dashes turn into hyphens only
        // in the office forms.
        QTest::newRow("dashes and ellipsis") << "a\u2013b\u2014c\u2026"
                                             << "a-b-c..."
                                             << "a-b-c..."
                                             << "a\u2013b\u2014c..."
                                             << "a\u2013b\u2014c...";
        QTest::newRow("signs") << "\u00A9\u00AE\u2122 \u00A3\u00A7"
                               << "\u00A9\u00AE\u2122 \u00A3\u00A7"
                               << "\u00A9\u00AE\u2122 \u00A3\u00A7"
                               << "&copy;&reg;&trade; \u00A3\u00A7"
                               << "(C)(R)(TM) \u00A3\u00A7";
        // Existing entities are not recognised: the & of &amp; is escaped like any other, giving
        // &amp;amp; in the office form. Encoding a value twice would therefore show in the
        // document.
        QTest::newRow("ampersand escaped once") << "&amp;"
                                                << "&amp;amp;"
                                                << "&amp;"
                                                << "&amp;"
                                                << "&amp;";
        // XML 1.0 has no place for these, not even as character references: office parts drop
        // them; text and HTML documents keep what was typed.
        const QString forbidden = QStringLiteral("a\u0001b\u001Fc\u0000d\uFFFEe\uFFFFf") + QChar(0xD800) +
                                  u'g' + QChar(0xDC00) + u'h';
        // Seven characters go and the eight letters a to h remain. The two surrogates count as
        // forbidden because each stands alone, with a letter between them.
        QTest::newRow("characters XML forbids") << forbidden << "abcdefgh"
                                                << "abcdefgh" << forbidden << forbidden;
        // A complete surrogate pair is one valid character and must survive the filter that drops
        // lone halves. U+FFFD is the last allowed character before the forbidden U+FFFE.
        QTest::newRow("surrogate pairs and allowed controls stay") << "\U0001F600\t\r\n\uFFFD"
                                                                   << "\U0001F600\t\r\n\uFFFD"
                                                                   << "\U0001F600\t\r\n\uFFFD"
                                                                   << "\U0001F600\t\r\n\uFFFD"
                                                                   << "\U0001F600\t\r\n\uFFFD";
        // A manual line break pasted from a word processor.
        QTest::newRow("vertical tab is a line break") << "a\u000Bb"
                                                      << "a\r\nb"
                                                      << "a\r\nb"
                                                      << "a\u000Bb"
                                                      << "a\u000Bb";
    }

    void encoders()
    {
        QFETCH(QString, value);
        QFETCH(QString, office);
        QFETCH(QString, officeList);
        QFETCH(QString, html);
        QFETCH(QString, text);
        // The last argument decides about escaping: false gives text ready for the XML part, true
        // gives list text with the same replacements but with & and < left alone.
        QCOMPARE(prepareAnswerForOfficeX(value, okDOCX, false), office);
        QCOMPARE(prepareAnswerForOfficeX(value, okPPTX, true), officeList);
        QCOMPARE(prepareAnswerForHtmlOutput(value), html);
        QCOMPARE(prepareAnswerForTextOutput(value), text);
    }

    void listTextPerKind()
    {
        const QString value = QStringLiteral("a & b\u2026");
        // For office kinds listText has the ellipsis replaced but the & unescaped, while encoded
        // below carries both changes.
        QCOMPARE(encodeAnswer(okDOCX, value).listText, QStringLiteral("a & b..."));
        QCOMPARE(encodeAnswer(okPPTX, value).encoded, QStringLiteral("a &amp; b..."));
        // For text and HTML listText is the answer as typed; even the ellipsis, which their
        // encoders would replace, is kept.
        QCOMPARE(encodeAnswer(okTXT, value).listText, value);
        QCOMPARE(encodeAnswer(okHTML, value).listText, value);
    }
};

PELKO_TEST(AnswerEncodingTest)
#include "AnswerEncodingTest.moc"
