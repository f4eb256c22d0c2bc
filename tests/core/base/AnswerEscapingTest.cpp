#include "core/base/AnswerEscaping.h"
#include "common/TestRegistry.h"

#include <QTest>

namespace {

// The escaping of every answer has always had: line breaks only.
QString lineBreaksEscaped(QString answer)
{
    answer.replace(u'\r', QStringLiteral("\\r"));
    answer.replace(u'\n', QStringLiteral("\\n"));
    return answer;
}

} // namespace

class AnswerEscapingTest : public QObject
{
    Q_OBJECT

private slots:
    // Written form of typical answers; each comes back exactly.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("LF") << "First\nSecond"
                            << "First\\nSecond";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\\r\\nb";
        QTest::newRow("backslash before other letters stays") << "C:\\temp"
                                                              << "C:\\temp";
        QTest::newRow("network path stays") << "\\\\server\\share"
                                            << "\\\\server\\share";
        QTest::newRow("typed backslash-n doubles") << "C:\\new folder"
                                                   << "C:\\\\new folder";
        QTest::newRow("typed backslash-r doubles") << "D:\\reports"
                                                   << "D:\\\\reports";
        QTest::newRow("two typed backslashes before n") << "a\\\\nb"
                                                        << "a\\\\\\\\nb";
        QTest::newRow("backslash ending a line") << "end\\\nnext"
                                                 << "end\\\\\\nnext";
        QTest::newRow("backslash at the very end") << "C:\\"
                                                   << "C:\\";
        QTest::newRow("letters r and n alone") << "rn"
                                               << "rn";
    }

    void roundTrips()
    {
        QFETCH(QString, answer);
        QFETCH(QString, escaped);
        QCOMPARE(escapeAnswer(answer), escaped);
        QCOMPARE(unescapeAnswer(escaped), answer);
    }

    // Every text of up to six characters made of the characters that matter: it stays on one
    // line, comes back exactly, and without a backslash it is written as it always was.
    void everyShortTextRoundTrips()
    {
        const QString alphabet = QStringLiteral("\\rn\r\nx");
        QStringList texts{QString()};
        for (int length = 1; length <= 6; ++length) {
            QStringList longer;
            for (const QString &text : std::as_const(texts))
                if (text.size() == length - 1)
                    for (const QChar c : alphabet)
                        longer.append(text + c);
            texts += longer;
        }
        for (const QString &text : std::as_const(texts)) {
            const QString escaped = escapeAnswer(text);
            QVERIFY2(!escaped.contains(u'\r') && !escaped.contains(u'\n'), qPrintable(escaped));
            QCOMPARE(unescapeAnswer(escaped), text);
            if (!text.contains(u'\\'))
                QCOMPARE(escaped, lineBreaksEscaped(text));
        }
    }

    // Lines of files written before backslashes were doubled.
    void readsEarlierFiles_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("line breaks") << "a\\r\\nb"
                                     << "a\r\nb";
        QTest::newRow("folder") << "C:\\temp\\x"
                                << "C:\\temp\\x";
        QTest::newRow("network path") << "\\\\server\\share"
                                      << "\\\\server\\share";
        QTest::newRow("one backslash before n is a line break") << "C:\\new"
                                                                << "C:\new";
        // Ambiguous before: a backslash ending a line, or two typed backslashes and an n.
        QTest::newRow("two backslashes before n") << "a\\\\nb"
                                                  << "a\\nb";
    }

    void readsEarlierFiles()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QCOMPARE(unescapeAnswer(written), read);
    }
};

PELKO_TEST(AnswerEscapingTest)
#include "AnswerEscapingTest.moc"
