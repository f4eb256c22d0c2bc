#include "core/batch/OutputPattern.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QTest>

class OutputPatternTest : public QObject
{
    Q_OBJECT

private slots:
    void namesEachRow_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("row and column, letter case ignored")
            << "letters/{row}-{ClientName}.docx" << QStringList{"Ann Lee", "x"} << "letters/7-Ann Lee.docx";
        QTest::newRow("separators and reserved characters")
            << "out/{clientname}.txt" << QStringList{"a/b\\c:d*e?f\"g<h>i|j\tk", ""}
            << "out/a_b_c_d_e_f_g_h_i_j_k.txt";
        QTest::newRow("a field of dots cannot climb out")
            << "out/{clientname}/{city}.txt" << QStringList{"..", " . "} << "out/__/_.txt";
        QTest::newRow("spaces around a field and a name trimmed")
            << "{ city }-{row}.txt" << QStringList{"", "  Oslo "} << "Oslo-7.txt";
    }

    void namesEachRow()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        QCOMPARE(OutputPattern(pattern, {"clientname", "city"}).pathFor(7, fields), expected);
    }

    void refusesPatternsItCannotFill_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown column") << "{client}.txt"
                                        << "{client}";
        QTest::newRow("unclosed brace") << "{row.txt"
                                        << "without its";
    }

    void refusesPatternsItCannotFill()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        try {
            OutputPattern(pattern, {"clientname", "city"});
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }
};

PELKO_TEST(OutputPatternTest)
#include "OutputPatternTest.moc"
