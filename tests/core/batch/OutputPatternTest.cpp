/*
 * Checks how a pattern such as out/{name}.txt becomes one path per row. The constructor takes the
 * pattern with the column names and refuses what it cannot fill; pathFor() then puts in a row's
 * number and fields, cleans each field, and refuses a path outside the folder that folder() gives.
 * The tests compare paths as text and write no files.
 */
#include "core/batch/OutputPattern.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QDir>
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
        // Each of the ten characters becomes its own underscore, the tab included, so a slash in a
        // field cannot start a new folder.
        QTest::newRow("separators and reserved characters")
            << "out/{clientname}.txt" << QStringList{"a/b\\c:d*e?f\"g<h>i|j\tk", ""}
            << "out/a_b_c_d_e_f_g_h_i_j_k.txt";
        // The two dots become two underscores. The second field is trimmed to one dot first and so
        // gives one underscore.
        QTest::newRow("a field of dots cannot climb out")
            << "out/{clientname}/{city}.txt" << QStringList{"..", " . "} << "out/__/_.txt";
        QTest::newRow("spaces around a field and a name trimmed")
            << "{ city }-{row}.txt" << QStringList{"", "  Oslo "} << "Oslo-7.txt";
        QTest::newRow("an empty or blank field is an underscore")
            << "{clientname}-{city}.txt" << QStringList{"", " \t "} << "_-_.txt";
    }

    void namesEachRow()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        // Fields are matched to columns by position: the first belongs to clientname, the second
        // to city.
        QCOMPARE(OutputPattern(pattern, {"clientname", "city"}).pathFor(7, fields), expected);
    }

    // An empty field becomes "_", wherever it stands: a relative pattern never turns absolute, an
    // absolute one never leaves its folder, and no path has an empty folder name.
    void emptyFieldsStayInside_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("expected");
        // These put fields first, last, side by side and alone between slashes. Were an empty
        // field to leave nothing behind, the first pattern with three empty fields would give
        // ///victim.txt, an absolute path.
        const QStringList patterns{
            "{a}/{b}/{c}/victim.txt",   "{a}/escape-{b}{c}.txt", "{a}{b}/{c}", "out/{a}/{b}-{c}.txt",
            "/srv/out/{a}/{b}/{c}.txt", "/{a}/{b}{c}",           "/{a}{b}{c}"};
        const QStringList values{"tmp", "x", "y"};
        for (const QString &pattern : patterns) {
            // Every choice of empty fields, none to all three.
            for (int empty = 0; empty < 8; ++empty) {
                QStringList fields;
                QString expected = pattern;
                for (int index = 0; index < 3; ++index) {
                    const bool isEmpty = empty & (1 << index);
                    fields.append(isEmpty ? QString() : values.at(index));
                    expected.replace(u'{' + QString(QChar(u'a' + index)) + u'}',
                                     isEmpty ? QStringLiteral("_") : values.at(index));
                }
                QTest::addRow("%s, empty %d", qPrintable(pattern), empty) << pattern << fields << expected;
            }
        }
    }

    void emptyFieldsStayInside()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        const OutputPattern output(pattern, {"a", "b", "c"});
        const QString path = output.pathFor(1, fields);
        QCOMPARE(path, expected);
        QCOMPARE(path.startsWith(u'/'), pattern.startsWith(u'/'));
        QVERIFY2(!path.contains(QStringLiteral("//")), qPrintable(path));
        // The folder is what stands before the first field, cut at its last slash, so it is the
        // same for every row. The longer absolute prefix has to be tested before the lone slash,
        // which it would also match.
        const QString folder = pattern.startsWith(u"/srv/out/") ? QStringLiteral("/srv/out")
                               : pattern.startsWith(u"out/")    ? QStringLiteral("out")
                               : pattern.startsWith(u'/')       ? QStringLiteral("/")
                                                                : QStringLiteral(".");
        QCOMPARE(output.folder(), folder);
    }

    // A pattern's own ".." may name a folder, but no row's path may climb out of it.
    void pathsLeavingTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected"); // empty: refused
        // With x in the field the path goes into x, back out, and then one folder above the
        // current one.
        QTest::newRow("climbs out after a field") << "{a}/../../x-{row}.txt" << QString();
        QTest::newRow("climbs out of an absolute folder") << "/srv/out/{a}/../../{row}.txt" << QString();
        // Once the field is undone by the dots, this path is the folder itself and leaves no file
        // name to write to.
        QTest::newRow("names its folder itself") << "/{a}/.." << QString();
        QTest::newRow("the current folder itself") << "{a}/.." << QString();
        QTest::newRow("the folder named is the parent") << "../{a}-{row}.txt"
                                                        << "../x-3.txt";
        QTest::newRow("a colon first names a file like any other") << ":{a}-{row}.txt"
                                                                   << ":x-3.txt";
        // The dots undo only the field's own folder, so the file still lands in out. The path is
        // returned as filled in, without being shortened to out/3.txt.
        QTest::newRow("down and up again within") << "out/{a}/../{row}.txt"
                                                  << "out/x/../3.txt";
    }

    void pathsLeavingTheFolderAreRefused()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const OutputPattern output(pattern, {"a"});
        if (!expected.isEmpty()) {
            QCOMPARE(output.pathFor(3, {"x"}), expected);
            return;
        }
        try {
            output.pathFor(3, {"x"});
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("Row 3 would write")),
                     qPrintable(error.message()));
            // The message also quotes the folder that the path would have left, exactly as
            // folder() gives it.
            QVERIFY2(error.message().contains(u'"' + output.folder() + u'"'), qPrintable(error.message()));
        }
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
            // No row is needed for the error: the pattern is checked against the columns as soon
            // as the object is made.
            OutputPattern(pattern, {"clientname", "city"});
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }
};

PELKO_TEST(OutputPatternTest)
#include "OutputPatternTest.moc"
