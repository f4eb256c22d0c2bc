/*
 * Checks a list of name=value lines: splitting text into lines, looking a value up by name, and
 * setting values before joining the lines again. The first two checks are driven by data rows,
 * while the last builds one list and changes it step by step, so its later comparisons rest on the
 * earlier calls. Lines without an equals sign are kept but are never found by name.
 */
#include "core/base/NameValueList.h"
#include "common/TestRegistry.h"

#include <QTest>

class NameValueListTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        // CR LF counts as one break, and a break at the very end starts no further line.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringList{"a", "b"};
        // LF ends the first line and CR ends an empty second one, so the pair is a single break
        // only in the order CR LF.
        QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty lines kept") << QStringLiteral("\n\na") << QStringList{"", "", "a"};
        // A NUL is no line break and no end: it stays in its line for the writer to drop.
        QTest::newRow("NUL ends nothing") << QStringLiteral("a\nb") + QChar(0) + QStringLiteral("x\nc")
                                          << QStringList{"a", QStringLiteral("b") + QChar(0) + u'x', "c"};
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void splitsText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(NameValueList::fromText(text).lines(), lines);
    }

    void looksUpNames_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // One list serves most rows. Nothing is trimmed and the first = divides a line, so "x==y"
        // has the name x and the value "=y".
        const QStringList list{"Plan=first", "plan=second", "noequals", "key = spaced", "empty=", "x==y"};
        QTest::newRow("letter case ignored, first wins") << list << "PLAN"
                                                         << "first";
        QTest::newRow("blank before = is part of the name") << list << "key"
                                                            << "";
        QTest::newRow("blank kept in name") << list << "key "
                                            << " spaced";
        QTest::newRow("empty value") << list << "empty"
                                     << "";
        QTest::newRow("value after first =") << list << "x"
                                             << "=y";
        QTest::newRow("line without = never found") << list << "noequals"
                                                    << "";
        QTest::newRow("empty name finds nothing") << list << ""
                                                  << "";
        QTest::newRow("non-ASCII letter case") << QStringList{"ÉTÉ=summer"} << "été"
                                               << "summer";
    }

    void looksUpNames()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(NameValueList(lines).value(name), value);
    }

    void setReplacesInPlaceOrAppends()
    {
        NameValueList list(QStringList{"a=1", "junk", "B=2", "b=3"});
        // The name is matched without regard to letter case, so B=2 is the first match. Its line
        // is rewritten with the name as passed in, and the later b=3 stays as it was.
        list.setValue(QStringLiteral("b"), QStringLiteral("new"));
        list.setValue(QStringLiteral("c"), QStringLiteral(" spaced "));
        QCOMPARE(list.lines(), (QStringList{"a=1", "junk", "b=new", "b=3", "c= spaced "}));
        // An empty value leaves the line in place as "A=" instead of removing it.
        list.setValue(QStringLiteral("A"), QString());
        QCOMPARE(list.line(0), QStringLiteral("A="));
        // Joining puts LF after each line, the last one included.
        QCOMPARE(list.text(), QStringLiteral("A=\njunk\nb=new\nb=3\nc= spaced \n"));
    }
};

PELKO_TEST(NameValueListTest)
#include "NameValueListTest.moc"
