/*
 * Compares two answers to the question whether a modifier does anything: the stage that
 * stageActingOn names, and the texts an EngineFixture produces with and without that modifier. The
 * table feeds this comparison row by row, with the stage carried as an int. Two more tests call
 * stageActingOn alone, for names flagged as answer lists and for the words modifierWords()
 * returns. An acting row needs an answer that its modifier visibly changes, or the two texts come
 * out equal and the row fails.
 */
#include "core/engine/ModifierStages.h"
#include "common/TestRegistry.h"
#include "core/engine/EngineFixture.h"

#include <QTest>

// The stage that acts on a modifier, as the template check asks it, agrees with what filling a
// reference does: an item said to do nothing leaves the value as it is, an item said to act
// changes it.
class ModifierStagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows whose stage is None matter as much as the others: they pin that the modifier is
    // silently ignored, not reported.
    void stageAgreesWithTheFill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("stage");
        const int none = int(ModifierStage::None);
        const int number = int(ModifierStage::Number);
        const int date = int(ModifierStage::Date);
        const int letterCase = int(ModifierStage::LetterCase);
        const int list = int(ModifierStage::ListRendering);
        QTest::newRow("caps") << "clientname"
                              << "ann lee"
                              << "caps" << letterCase;
        // The blanks and capitals stay in the item, because the letter-case stage trims an item
        // and ignores its case.
        QTest::newRow("caps with blanks") << "clientname"
                                          << "ann lee"
                                          << " CapWords " << letterCase;
        QTest::newRow("misspelt") << "clientname"
                                  << "ann lee"
                                  << "capwrods" << none;
        QTest::newRow("bullets") << "clientname"
                                 << "ann lee"
                                 << "list" << list;
        QTest::newRow("numbers") << "clientname"
                                 << "ann lee"
                                 << "number-list" << list;
        // The name decides which stages apply, not the answer: "12" could be multiplied, but
        // clientname is no number name.
        QTest::newRow("number modifier on a text") << "clientname"
                                                   << "12"
                                                   << "x2" << none;
        QTest::newRow("date modifier on a text") << "clientname"
                                                 << "3/5/2024"
                                                 << "long" << none;
        // group1 is a key for answer lists, and this reference is asked about with the list flag
        // off.
        QTest::newRow("group on a text") << "clientname"
                                         << "ann lee"
                                         << "group1" << none;
        QTest::newRow("multiply") << "numberofguests"
                                  << "10"
                                  << "x2" << number;
        QTest::newRow("capital X") << "numberofguests"
                                   << "10"
                                   << "X2" << none;
        // Capitals and a leading blank are accepted here, while the multiplier above must be a
        // small x.
        QTest::newRow("round") << "numberofguests"
                               << "10"
                               << " ROUND" << number;
        // Ten is written 10.00 by default, so one decimal shows as 10.0 and counts as a change.
        QTest::newRow("decimals") << "numberofguests"
                                  << "10"
                                  << "decimal1" << number;
        QTest::newRow("Decimal is case-sensitive") << "numberofguests"
                                                   << "10"
                                                   << "Decimal1" << none;
        QTest::newRow("long on a number") << "numberofguests"
                                          << "10"
                                          << "long" << none;
        QTest::newRow("long") << "datestart"
                              << "3/5/2024"
                              << "long" << date;
        // Date items are not trimmed. The built reference holds two blanks, "[datestart  long]",
        // and the second one belongs to the item.
        QTest::newRow("long after a blank") << "datestart"
                                            << "3/5/2024"
                                            << " long" << none;
        QTest::newRow("weekday") << "datestart"
                                 << "3/5/2024"
                                 << "dayofweek" << date;
        QTest::newRow("offset") << "datestart"
                                << "3/5/2024"
                                << "+1d" << date;
        // The offset is searched for within the item, so leading words do not stop it: March 5
        // becomes May 5.
        QTest::newRow("offset inside an item") << "datestart"
                                               << "3/5/2024"
                                               << "in +2m" << date;
        QTest::newRow("multiply on a date") << "datestart"
                                            << "3/5/2024"
                                            << "x2" << none;
    }

    void stageAgreesWithTheFill()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, item);
        QFETCH(int, stage);
        // The false says that the name is not an answer list; no row of this table covers lists.
        QCOMPARE(int(stageActingOn(name, false, item)), stage);
        EngineFixture fixture;
        const QStringList answers{name + "=" + answer};
        const QString plain = fixture.fill(answers, "[" + name + "]");
        const QString modified = fixture.fill(answers, "[" + name + " " + item + "]");
        // Tests for a difference only, so a wrong but changed text would still pass here.
        QCOMPARE(modified != plain, stage != int(ModifierStage::None));
    }

    // The list flag opens the keys same and group; they are matched without regard to blanks
    // around them or letter case.
    void answerListsTakeTheirKeys()
    {
        QCOMPARE(stageActingOn("colours", true, " Same "), ModifierStage::AnswerList);
        QCOMPARE(stageActingOn("colours", true, "Group2"), ModifierStage::AnswerList);
        // The date stage turns a list whose name begins with "date" into a date: nothing is picked.
        QCOMPARE(stageActingOn("dates", true, "same"), ModifierStage::None);
    }

    void everyModifierWordActsSomewhere()
    {
        for (const QString &word : modifierWords()) {
            // One acting probe is enough: the names stand for a number, a date and, with the flag
            // set, an answer list. A word added to modifierWords() that no stage handles fails
            // with that word as the message.
            const bool acts = stageActingOn("numberofx", false, word) != ModifierStage::None ||
                              stageActingOn("datex", false, word) != ModifierStage::None ||
                              stageActingOn("x", true, word) != ModifierStage::None;
            QVERIFY2(acts, qPrintable(word));
        }
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
PELKO_TEST(ModifierStagesTest)
#include "ModifierStagesTest.moc"
