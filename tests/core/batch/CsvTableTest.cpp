/*
 * Feeds raw bytes to parseCsv and compares the header and rows it returns, or the error it throws,
 * with expected values. Each test is a pair: the _data function fills a table, and Qt Test runs
 * the function of the same name once for each row of it. Input is bytes rather than text because
 * the choice of encoding is part of what is tested.
 */
#include "core/batch/CsvTable.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QTest>

class CsvTableTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("plain, no final line break") << QByteArray("a,b\n1,2\n3,4") << QStringList{"a", "b"}
                                                    << QList<QStringList>{{"1", "2"}, {"3", "4"}};
        // Quotes protect commas and line breaks, and a doubled quote stands for one. The CR LF
        // inside the note survives unchanged, while the one after it ends the row.
        QTest::newRow("quoted comma, doubled quote, CR LF inside and between rows")
            << QByteArray("name,note\r\n\"Smith, Ann\",\"she said \"\"hi\"\"\r\nand left\"\r\n")
            << QStringList{"name", "note"}
            << QList<QStringList>{{"Smith, Ann", "she said \"hi\"\r\nand left"}};
        QTest::newRow("UTF-8 byte-order mark, accents, spaces kept")
            << QByteArray("\xEF\xBB\xBFname,city\n Zo\xC3\xAB , M\xC3\xBCnchen\n")
            << QStringList{"name", "city"}
            << QList<QStringList>{{QString::fromUtf8(" Zo\xC3\xAB "), QString::fromUtf8(" M\xC3\xBCnchen")}};
        // Of the three lines after the header only the middle one, a lone comma, gives a row: two
        // empty fields.
        QTest::newRow("blank lines hold no row, empty fields do")
            << QByteArray("a,b\n\n,\n\n") << QStringList{"a", "b"} << QList<QStringList>{{"", ""}};
        QTest::newRow("header only") << QByteArray("a\n") << QStringList{"a"} << QList<QStringList>{};
        // The byte E9 followed by a line break is not valid UTF-8, so the whole input is read as
        // Windows-1252, where E9 is é.
        QTest::newRow("Windows-1252 export") << QByteArray("name\nJos\xE9\n") << QStringList{"name"}
                                             << QList<QStringList>{{QString::fromUtf8("Jos\xC3\xA9")}};
        // Both sequences are valid UTF-8, so neither may trigger the Windows-1252 reading.
        QTest::newRow("UTF-8 without a mark: four-byte character, noncharacter")
            << QByteArray("a,b\n\xF0\x9F\x98\x80,x\xEF\xBF\xBF\n") << QStringList{"a", "b"}
            << QList<QStringList>{
                   {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("x\xEF\xBF\xBF")}};
        // A surrogate written as UTF-8 is no UTF-8: the bytes are read as Windows-1252.
        QTest::newRow("encoded surrogate") << QByteArray("name\nx\xED\xA0\x80\n") << QStringList{"name"}
                                           << QList<QStringList>{{QStringLiteral("x\u00ED\u00A0\u20AC")}};
    }

    void parses()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        const CsvTable table = parseCsv(csv);
        QCOMPARE(table.header, header);
        QCOMPARE(table.rows, rows);
    }

    void refusesWhatIsNotCsv_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted field never ends") << QByteArray("a\n\"open\n") << "not valid CSV";
        QTest::newRow("text after a closing quote") << QByteArray("a\n\"x\"y\n") << "not valid CSV";
        // Input with no bytes is an error, unlike a header without rows, which parses to an empty
        // table.
        QTest::newRow("empty") << QByteArray() << "empty";
    }

    void refusesWhatIsNotCsv()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, expected);
        try {
            parseCsv(csv);
            // Reached only if parseCsv accepted the input; QFAIL records that and leaves the
            // function.
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }
};

PELKO_TEST(CsvTableTest)
#include "CsvTableTest.moc"
