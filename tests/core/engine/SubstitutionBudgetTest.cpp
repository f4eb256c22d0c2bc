#include "core/engine/SubstitutionBudget.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/engine/EngineFixture.h"

#include <QTest>

namespace {

// v1=[v2][v2], v2=[v3][v3], ...: every level doubles the text.
QStringList doublingAnswers(int levels)
{
    QStringList answers;
    for (int level = 1; level < levels; ++level)
        answers.append(QStringLiteral("v%1=[v%2][v%2]").arg(level).arg(level + 1));
    answers.append(QStringLiteral("v%1=xxxxxxxx").arg(levels));
    return answers;
}

// The error, or an empty text when the fill went through.
QString fillError(EngineFixture &fixture, const QStringList &answers, const QString &text)
{
    try {
        fixture.fill(answers, text);
    } catch (const PelkoError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class SubstitutionBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    // Depth is limited elsewhere; these grow by fan-out at every level.
    void runawayGrowthStopsNamingTheReference_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("reference");
        QTest::newRow("answers doubling over 22 levels") << doublingAnswers(22) << QString() << "[v";
        // Nine levels of nested entries, ten references each: 10^9 picks.
        QTest::newRow("list entry referring to its list ten times")
            << QStringList() << QStringLiteral("[r]").repeated(10) << "\"[r]\"";
    }

    void runawayGrowthStopsNamingTheReference()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, list);
        QFETCH(QString, reference);
        EngineFixture fixture;
        if (!list.isEmpty())
            fixture.writeList(QStringLiteral("r.txt"), list + u'\n');
        const QString error = fillError(fixture, answers, answers.isEmpty() ? "[r]" : "[v1]");
        QVERIFY2(error.contains(reference), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("16 times")), qPrintable(error));
        QCOMPARE(fixture.engine().varReplacementRecursionDepth(), 0);
    }

    void ordinaryGrowthIsWithinTheBudget()
    {
        EngineFixture fixture;
        // A long pasted answer in a short template, and one used many times.
        const QString longAnswer = QStringLiteral("paragraph of text ").repeated(400000);
        QCOMPARE(fixture.fill({"essay=" + longAnswer}, "[essay]").size(), longAnswer.size());
        const QString text = QStringLiteral("[a] [b] ").repeated(20000);
        QCOMPARE(fixture.fill({"a=" + QString(300, u'a'), "b=" + QString(300, u'b')}, text).size(),
                 20000 * (600 + 2));
        // Twelve levels of doubling are a lot, but still ordinary in size.
        QCOMPARE(fixture.fill(doublingAnswers(12), "[v1]"), QString(8 << 11, u'x'));
    }

    // The parts of one document share one budget: each slide alone is within it, all of them
    // together are not.
    void oneBudgetForAllTextsFilledWhileAScopeIsOpen()
    {
        EngineFixture fixture;
        const QStringList answers = doublingAnswers(17); // over a million characters a text
        QString error;
        {
            const SubstitutionBudget::Scope build;
            try {
                for (int slide = 0; slide < 20; ++slide)
                    fixture.fill(answers, "[v1]");
            } catch (const PelkoError &failure) {
                error = failure.message();
            }
        }
        QVERIFY2(error.contains(QStringLiteral("\"[v")), qPrintable(error));
        // Without a scope every text has a budget of its own.
        for (int slide = 0; slide < 20; ++slide)
            QCOMPARE(fixture.fill(answers, "[v1]").size(), 8 << 16);
    }
};

PELKO_TEST(SubstitutionBudgetTest)
#include "SubstitutionBudgetTest.moc"
