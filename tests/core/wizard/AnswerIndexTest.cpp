/*
 * Runs the same lookups and the same changes through AnswerIndex and a plain NameValueList and
 * compares the two.
 */
#include "core/wizard/AnswerIndex.h"
#include "common/TestRegistry.h"

#include <QTest>

// The index finds what NameValueList finds, without a walk over the answers.
class AnswerIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void findsAsTheListFinds()
    {
        // A repeated name in another letter case, a line without an equals sign and one without a
        // name are where two lookups could part.
        const NameValueList list(
            QStringList{"no equals sign", "Price.1=3", "price.1=stale", "=nameless", "x= ", "ÄRGER=1"});
        AnswerIndex index(list);
        for (const QString name : {"price.1", "PRICE.1", "", "x", "ärger", "missing", "no equals sign"}) {
            QCOMPARE(index.indexOf(name), list.indexOfName(name));
            QCOMPARE(index.value(name), list.value(name));
        }
        QVERIFY(index.hasNonBlank("price.1"));
        QVERIFY(!index.hasNonBlank("x"));
        QVERIFY(!index.hasNonBlank("missing"));

        NameValueList expected = list;
        for (const auto &[name, value] :
             {std::pair{"PRICE.1", "4"}, std::pair{"new", "5"}, std::pair{"NEW", "6"}}) {
            // NEW follows new, so its 6 must replace the 5 just as the list does it.
            index.setValue(name, value);
            expected.setValue(name, value);
        }
        QCOMPARE(index.list(), expected);
    }
};

PELKO_TEST(AnswerIndexTest)
#include "AnswerIndexTest.moc"
