/*
 * Checks how a QuestionFlow decides, from a question file and the answers so far, which questions
 * are asked, which of those lack an answer, and what a build reads. The helpers turn plain text
 * into a model and typed lines into escaped answers; a flow is then built from both and only
 * queried. Conditions, repeated rows and computed values feed one another: a question not asked
 * reads as empty in later conditions and sums, and a computed value can in turn decide a question.
 * New answers mean a new flow.
 */
#include "core/wizard/QuestionFlow.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"

#include <QTest>

namespace {

// Sections: 0 Client (2 questions), 1 Company (1), 2 Discount (3), 3 Items (a group of 4 fields
// and a row compute), 4 Total (1 question, 2 computes).
const QString Offer =
    QStringLiteral("(Client)\n"
                   "clienttype=Who?\n"
                   "@choice radio: private | company\n"
                   "clientname=Name?\n"
                   "(Company)\n"
                   "@ask if clienttype = \"company\"\n"
                   "companyname=Company?\n"
                   "(Discount)\n"
                   "discount=Discount?\n"
                   "@yesno\n"
                   "numberofdiscount=Percent?\n"
                   "@ask if discount\n"
                   "numberofbonus=Bonus?\n"
                   "@ask if numberofdiscount > 10\n"
                   "(Items)\n"
                   "@repeat items 1..3 : Item\n"
                   "kind=Kind?\n"
                   "@choice list: good | service\n"
                   "numberofquantity=Quantity?\n"
                   "numberofhours=Hours?\n"
                   "@ask if kind = \"service\"\n"
                   "numberofprice=Price?\n"
                   "@compute numberofamount = numberofquantity * numberofprice\n"
                   "(Total)\n"
                   "@compute numberoftotal = sum numberofamount * (100 - numberofdiscount) / 100\n"
                   "@compute numberofaverage = numberoftotal / count items\n"
                   "notes=Notes?\n"
                   "@ask if numberoftotal > 100\n");

QuestionModel modelOf(const QString &text = Offer, const EditionLocale &locale = {})
{
    // The logic format makes the lines that start with an at sign directives; without it they
    // would be read as questions.
    QuestionModel model = parseQuestionModel(text, EditionFormat::logic, locale);
    // A mistake in a test's question text ends the whole test program here, with the problem
    // named, so that it cannot pass for a wrong result of the flow.
    if (!model.logic->problems.isEmpty())
        qFatal("%s", qPrintable(describeQuestionFileProblem(model.logic->problems.first())));
    return model;
}

// Answers written as typed.
NameValueList answersOf(const QStringList &typed)
{
    // Each line needs an equals sign. Only the first one splits, so a value may hold more of them,
    // and the value is escaped because stored answers are.
    NameValueList answers;
    for (const QString &line : typed) {
        const qsizetype equals = line.indexOf(u'=');
        answers.append(line.left(equals) + u'=' + escapeAnswer(line.mid(equals + 1)));
    }
    return answers;
}

// Writes each step as section.question, both counted from 0. A repeated group is a single step, so
// all rows of Items appear as 3.0.
QStringList stepsOf(const QuestionFlow &flow)
{
    QStringList steps;
    for (const QuestionPlace &place : flow.steps())
        steps.append(QStringLiteral("%1.%2").arg(place.section).arg(place.question));
    return steps;
}

// Row 1 is 1 * 200 = 200 and row 2 is 2 * 10 = 20, so without a discount the total is 220. Only
// row 1 is a service, and its hours are left out on purpose.
const QStringList TwoRows{
    "items=2",     "kind.1=service",       "numberofquantity.1=1", "numberofprice.1=200",
    "kind.2=good", "numberofquantity.2=2", "numberofprice.2=10"};

} // namespace

class QuestionFlowTest : public QObject
{
    Q_OBJECT

private slots:
    // The steps are the places asked in order; missing names those that still lack a good answer.
    // A group without a usable row count is missing under its count's name, items, since there are
    // no cells to name yet.
    void asksWhatTheAnswersCallFor_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("missing");

        QTest::newRow("no answers: conditions on empty answers do not hold")
            << QStringList{} << QStringList{"0.0", "0.1", "2.0", "3.0"}
            << QStringList{"clienttype", "clientname", "discount", "items"};
        // The condition stands before the section's first question, so it governs the section and
        // not one question.
        QTest::newRow("a choice asks a whole section")
            << QStringList{"clienttype=company"} << QStringList{"0.0", "0.1", "1.0", "2.0", "3.0"}
            << QStringList{"clientname", "companyname", "discount", "items"};
        // The blanks around the answer do not count in the comparison either.
        QTest::newRow("text compares without letter case")
            << QStringList{"clienttype= Company "} << QStringList{"0.0", "0.1", "1.0", "2.0", "3.0"}
            << QStringList{"clientname", "companyname", "discount", "items"};
        QTest::newRow("yes asks the percentage, a number over 10 the bonus")
            << QStringList{"discount=yes", "numberofdiscount=20"}
            << QStringList{"0.0", "0.1", "2.0", "2.1", "2.2", "3.0"}
            << QStringList{"clienttype", "clientname", "numberofbonus", "items"};
        // As text, 9 would come after 10 and the bonus would be asked; as numbers, 9 > 10 does not
        // hold.
        QTest::newRow("numbers compare as numbers") << QStringList{"discount=yes", "numberofdiscount=9"}
                                                    << QStringList{"0.0", "0.1", "2.0", "2.1", "3.0"}
                                                    << QStringList{"clienttype", "clientname", "items"};
        // The stored 20 is over 10, but discount=no means the percentage is not asked. The bonus
        // condition then sees an empty answer and the stored 5 is not called for.
        QTest::newRow("a question not asked reads as empty further on")
            << QStringList{"discount=no", "numberofdiscount=20", "numberofbonus=5"}
            << QStringList{"0.0", "0.1", "2.0", "3.0"} << QStringList{"clienttype", "clientname", "items"};
        // The total of 220 is over 100, so notes is asked as 4.0. Hours are missing for row 1
        // only, as row 2 is a good and does not ask them.
        QTest::newRow("rows: a cell asked by its row, a compute asks a question")
            << TwoRows << QStringList{"0.0", "0.1", "2.0", "3.0", "4.0"}
            << QStringList{"clienttype", "clientname", "discount", "numberofhours.1", "notes"};
        // Answered but below the minimum of 1, the count is still reported as missing.
        QTest::newRow("a group below its minimum")
            << QStringList{"items=0"} << QStringList{"0.0", "0.1", "2.0", "3.0"}
            << QStringList{"clienttype", "clientname", "discount", "items"};
        // The count is not rounded to 1 or 2, so kind.1 belongs to no row.
        QTest::newRow("a row count that is no whole number is no rows")
            << QStringList{"items=1.5", "kind.1=good"} << QStringList{"0.0", "0.1", "2.0", "3.0"}
            << QStringList{"clienttype", "clientname", "discount", "items"};
    }

    void asksWhatTheAnswersCallFor()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, missing);
        // Both arguments are temporaries that end with this statement, so what the flow is asked
        // later cannot depend on references to them.
        const QuestionFlow flow(modelOf(), answersOf(answers));
        QCOMPARE(stepsOf(flow), steps);
        QCOMPARE(flow.missing(), missing);
    }

    void cellsAndQuestionsAskedOneByOne()
    {
        const QuestionFlow flow(modelOf(),
                                answersOf(TwoRows + QStringList{"clienttype=private", "companyname=ACME"}));
        QVERIFY(flow.isSectionAsked(0));
        QVERIFY(!flow.isSectionAsked(1));
        QVERIFY(!flow.isAsked(1, 0));
        QVERIFY(flow.isAsked(3, 2)); // its section is asked; the rows decide the cells
        // Groups have their own numbering: this is group 0, though its section is 3.
        QCOMPARE(flow.rowCount(0), 2);
        // The arguments are group, row and field, counted from 0, while answer names count rows
        // from 1. So 0, 0, 2 is numberofhours.1 and 0, 1, 2 is numberofhours.2.
        QVERIFY(flow.isCellAsked(0, 0, 2));
        QVERIFY(!flow.isCellAsked(0, 1, 2));
        QVERIFY(flow.isCellMissing(0, 0, 2));
        QVERIFY(!flow.isCellMissing(0, 1, 2));
        QVERIFY(!flow.isMissing(1, 0)); // not asked, so not missing
        QVERIFY(flow.isMissing(0, 1));
        // The steps are 0.0, 0.1, 2.0, 3.0 and 4.0; section 1 is skipped, so the next step, 2.0,
        // has index 2. A place past the last step gives the number of steps.
        QCOMPARE(flow.stepOf({1, 0}), 2); // a place not asked: the step after it
        QCOMPARE(flow.stepOf({9, 0}), int(flow.steps().size()));
    }

    // Only the lines listed in a row are checked; other lines of the build may differ without
    // failing it.
    void buildAnswers_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("built"); // name=value lines the build reads, unescaped

        // The company name stays in the answers given but is emptied for the build, so a letter
        // cannot print it for a private client.
        QTest::newRow("a question not asked builds as empty")
            << QStringList{"clienttype=private", "companyname=ACME"}
            << QStringList{"clienttype=private", "companyname="};
        QTest::newRow("asked again, its answer is back")
            << QStringList{"clienttype=company", "companyname=ACME"} << QStringList{"companyname=ACME"};
        // The total is 200 + 20 = 220 and the average 220 / 2 = 110.
        QTest::newRow("row computes, a sum, a count")
            << TwoRows
            << QStringList{"numberofamount.1=200", "numberofamount.2=20", "numberoftotal=220",
                           "numberofaverage=110"};
        // With 10 percent off, 220 * 90 / 100 = 198, and over two rows 99. The 8 hours stored for
        // row 2 do not reach the build because that row is no service.
        QTest::newRow("a cell not asked builds empty, and a computed value reads the discount")
            << TwoRows + QStringList{"numberofhours.2=8", "discount=yes", "numberofdiscount=10"}
            << QStringList{"numberofhours.2=", "numberoftotal=198", "numberofaverage=99"};
        // The stored 10 would give 198; since the percentage is not asked, it counts as 0 and the
        // total stays 220.
        QTest::newRow("a discount not asked does not count")
            << TwoRows + QStringList{"discount=no", "numberofdiscount=10"}
            << QStringList{"numberofdiscount=", "numberoftotal=220"};
        QTest::newRow("an answer that is no number counts as 0")
            << QStringList{"items=1", "numberofquantity.1=a few", "numberofprice.1=5"}
            << QStringList{"numberofamount.1=0", "numberoftotal=0"};
        // The sum must use the new 2 * 5 = 10 and not the stored 999. With one row,
        // numberofamount.2 lies outside the group, so it is kept as it is but not added.
        QTest::newRow("stored computed values are computed again")
            << QStringList{"items=1",           "numberofquantity.1=2", "numberofprice.1=5",
                           "numberoftotal=999", "numberofamount.1=999", "numberofamount.2=999"}
            << QStringList{"numberofamount.1=10", "numberoftotal=10", "numberofamount.2=999"};
        // The count of 5 is cut to the maximum of 3, so the 1 * 100 of row 4 is not added. Rows 2
        // and 3 have no numbers and add 0, which leaves 1.
        QTest::newRow("rows beyond the maximum are left out")
            << QStringList{"items=5", "numberofquantity.1=1", "numberofprice.1=1", "numberofquantity.4=1",
                           "numberofprice.4=100"}
            << QStringList{"items=3", "numberoftotal=1"};
    }

    void buildAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, built);
        const NameValueList given = answersOf(answers);
        const QuestionFlow flow(modelOf(), given);
        const NameValueList &build = flow.buildAnswers();
        for (const QString &line : built) {
            const qsizetype equals = line.indexOf(u'=');
            const QString name = line.left(equals);
            // Some rows expect an empty value, so the line itself must be shown to exist before
            // its value is compared.
            QVERIFY2(build.indexOfName(name) >= 0, qPrintable(name));
            QCOMPARE(unescapeAnswer(build.value(name)), line.mid(equals + 1));
        }
        // The answers given are never changed.
        QCOMPARE(given, answersOf(answers));
    }

    void computedValuesToShow()
    {
        const QuestionFlow flow(modelOf(), answersOf(TwoRows));
        // Computed names, like answer names, are found in any letter case.
        QCOMPARE(flow.computedValue("NumberOfTotal"), QStringLiteral("220"));
        QCOMPARE(flow.computedCell(0, 1, "numberofamount"), QStringLiteral("20"));
        // A row compute has no single value, a single compute no cells, and no row past the last.
        QCOMPARE(flow.computedValue("numberofamount"), QString());
        // Asking in the wrong way gives an empty string and not a failure, as the check of
        // failures at the end confirms.
        QCOMPARE(flow.computedCell(0, 0, "numberoftotal"), QString());
        QCOMPARE(flow.computedCell(0, 2, "numberofamount"), QString());
        QCOMPARE(flow.failures(), QList<QuestionFlow::Failure>());
    }

    void failures()
    {
        // Zero rows make count items 0, so the average divides by zero while the total itself can
        // still be computed.
        const QuestionFlow flow(modelOf(), answersOf({"items=0", "clienttype=private"}));
        QCOMPARE(flow.describeFailures(), QStringList{"Cannot compute numberofaverage: it divides by zero."});
        // A failed compute reaches the build as an empty value, not as 0, which could be taken for
        // a result.
        QCOMPARE(unescapeAnswer(flow.buildAnswers().value("numberofaverage")), QString());
        QCOMPARE(flow.computedValue("numberofaverage"), QString());

        const QuestionModel chained = modelOf("(S)\nnumberofa=A?\n@compute numberofb = 1 / numberofa\n"
                                              "@compute numberofc = numberofb + 1\n");
        // 1 / 0 fails for numberofb, and numberofc, which reads it, fails in turn. Its message
        // names the value it depends on, so the first cause can be traced.
        const QuestionFlow failed(chained, answersOf({"numberofa=0"}));
        QCOMPARE(failed.describeFailures(),
                 (QStringList{"Cannot compute numberofb: it divides by zero.",
                              "Cannot compute numberofc: it reads numberofb, which "
                              "cannot be computed."}));

        // The number is far beyond a 64-bit integer. The rows stop at the maximum of 3 and the
        // failure is recorded under items; with 3 rows the average divides by 3, so it adds no
        // failure of its own.
        const QuestionFlow tooMany(modelOf(), answersOf({"items=99999999999999999999999"}));
        QCOMPARE(tooMany.rowCount(0), 3);
        QCOMPARE(tooMany.failures().size(), 1);
        QCOMPARE(tooMany.failures().at(0).name, QStringLiteral("items"));
    }

    void rowCompute_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("amount");
        QTest::newRow("default locale")
            << "" << QStringList{"numberofquantity.1=2.5", "numberofprice.1=9.5"} << "23.75";
        // The comma applies both ways: the cells are read with it and 23.75 is written as 23,75.
        QTest::newRow("decimal comma")
            << "de-DE" << QStringList{"numberofquantity.1=2,5", "numberofprice.1=9,5"} << "23,75";
        // In this locale 2.5 is no number, so it counts as 0 and 0 * 2 gives 0; it is read neither
        // as 25 nor as 2,5.
        QTest::newRow("a full stop is no decimal separator in de-DE")
            << "de-DE" << QStringList{"numberofquantity.1=2.5", "numberofprice.1=2"} << "0";
    }

    void rowCompute()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, answers);
        QFETCH(QString, amount);
        const EditionLocale edition = EditionLocale::fromName(locale);
        // The locale is given to the parser alone, and the flow takes it from the model.
        const QuestionFlow flow(modelOf(Offer, edition), answersOf(QStringList{"items=1"} + answers));
        QCOMPARE(flow.computedCell(0, 0, "numberofamount"), amount);
    }

    void aGroupNotAskedHasNoRows()
    {
        // The condition before the first field governs the whole group. The compute reads both the
        // cells and the row count, so rows left behind by either would show in the total.
        const QuestionModel model =
            modelOf("(S)\nwanted=Items?\n@yesno\n(Items)\n@repeat items 1..5\n"
                    "@ask if wanted\nname=Name?\nnumberofp=Price?\n"
                    "(T)\n@compute numberoftotal = sum numberofp + count items\nend=End?\n");
        const NameValueList given =
            answersOf({"wanted=no", "items=2", "name.1=a", "numberofp.1=3", "name.2=b"});
        const QuestionFlow flow(model, given);
        QCOMPARE(stepsOf(flow), (QStringList{"0.0", "2.0"}));
        QCOMPARE(flow.rowCount(0), 0);
        QCOMPARE(flow.missing(), QStringList{"end"});
        const NameValueList &build = flow.buildAnswers();
        // The build gets a count of 0 although 2 is stored, so that it repeats nothing, and the
        // cells are emptied as well.
        QCOMPARE(build.value("items"), QStringLiteral("0"));
        QCOMPARE(build.value("name.1"), QString());
        QCOMPARE(build.value("numberofp.1"), QString());
        QCOMPARE(build.value("numberoftotal"), QStringLiteral("0"));
        // Asked again, the rows are back.
        const QuestionFlow again(
            model, answersOf({"wanted=yes", "items=2", "name.1=a", "numberofp.1=3", "name.2=b"}));
        QCOMPARE(again.rowCount(0), 2);
        // Only row 1 has a price, so the sum is 3 + 0, and the count adds 2.
        QCOMPARE(again.computedValue("numberoftotal"), QStringLiteral("5"));
        QCOMPARE(again.missing(), (QStringList{"numberofp.2", "end"}));
    }

    // Conditions chain within a row. Row 1 is a good, so its stored 5 hours read as empty and the
    // rate is not asked; in row 2 the same 5 hours count and the rate is missing.
    void aCellNotAskedReadsAsEmptyInItsRow()
    {
        const QuestionModel model = modelOf("(Items)\n@repeat items 1..5\nkind=Kind?\n"
                                            "numberofhours=Hours?\n@ask if kind = \"service\"\n"
                                            "numberofrate=Rate?\n@ask if numberofhours > 0\n");
        const QuestionFlow flow(model, answersOf({"items=2", "kind.1=good", "numberofhours.1=5",
                                                  "kind.2=service", "numberofhours.2=5"}));
        QVERIFY(!flow.isCellAsked(0, 0, 1));
        QVERIFY(!flow.isCellAsked(0, 0, 2));
        QVERIFY(flow.isCellAsked(0, 1, 1));
        QVERIFY(flow.isCellAsked(0, 1, 2));
        QCOMPARE(flow.missing(), QStringList{"numberofrate.2"});
    }

    void aConditionOnAComputeSettles()
    {
        // The compute reads a question that a condition on the compute asks: decided again until
        // what the conditions read stands still.
        const QuestionModel model = modelOf("(S)\nnumberofa=A?\nnumberofb=B?\n@ask if numberofsum < 10\n"
                                            "@compute numberofsum = numberofa + numberofb\n");
        const QuestionFlow small(model, answersOf({"numberofa=2", "numberofb=3"}));
        QCOMPARE(stepsOf(small), (QStringList{"0.0", "0.1"}));
        QCOMPARE(small.computedValue("numberofsum"), QStringLiteral("5"));
        // 20 + 3 is 23, so numberofb is not asked and reads as empty; the sum falls to 20, which
        // is still not under 10, and the result stands. In the small case 2 + 3 = 5 keeps the
        // question asked.
        const QuestionFlow large(model, answersOf({"numberofa=20", "numberofb=3"}));
        QCOMPARE(stepsOf(large), (QStringList{"0.0"}));
        QCOMPARE(large.computedValue("numberofsum"), QStringLiteral("20"));
    }

    void withoutDirectivesEverythingIsAsked()
    {
        // Parsed without the logic format, so the flow must leave an older question file as it
        // was: nothing is skipped, computed or emptied.
        const QuestionModel model = parseQuestionModel("(A)\na=A?\n@ask if a\n(B)\nb=B?\n");
        const NameValueList given = answersOf({"b=x", "extra=1"});
        const QuestionFlow flow(model, given);
        QCOMPARE(stepsOf(flow), (QStringList{"0.0", "0.1", "1.0"}));
        // "@ask if a" is a question without a variable, as it always was.
        QCOMPARE(flow.missing(), (QStringList{"a", ""}));
        // The answers must come back line for line, including extra, which belongs to no question.
        // The same holds through buildAnswersFor, where a null model is allowed and also returns
        // them as given.
        QCOMPARE(flow.buildAnswers(), given);
        QCOMPARE(buildAnswersFor(&model, given), given);
        QCOMPARE(buildAnswersFor(nullptr, given), given);
    }
};

PELKO_TEST(QuestionFlowTest)
#include "QuestionFlowTest.moc"
