/*
 * Checks how edition question texts are read in the logic format: headings, questions and the @
 * directives between them, plus the problems reported for texts that break the rules. Small texts
 * go through parseQuestionModel, and the tests look at the resulting model, its sections, groups
 * and computes, and the messages describeQuestionFileProblem makes. Two later steps are covered
 * too: takeListChoices, which fills choices from named answer lists after parsing, and
 * choiceAnswerOf, which turns a typed answer into the recorded one. Expected line numbers count
 * from 1 within each text, so adding or removing a line in a text shifts the numbers expected
 * after it.
 */
#include "core/wizard/QuestionLogic.h"
#include "common/TestRegistry.h"
#include "core/wizard/QuestionModel.h"

#include <QTest>

namespace {

// Parses in the logic format, so that model.logic is there for the tests to read. Without a locale
// argument a default-constructed EditionLocale is used.
QuestionModel logic(const QString &text, const EditionLocale &locale = {})
{
    return parseQuestionModel(text, EditionFormat::logic, locale);
}

// Dereferences model.logic without a check, so it takes only models parsed in the logic format.
// The order of the problems is kept, which lets the tests compare order as well as wording.
QStringList described(const QuestionModel &model)
{
    QStringList lines;
    for (const QuestionFileProblem &problem : model.logic->problems)
        lines.append(describeQuestionFileProblem(problem));
    return lines;
}

// Returns one string per option in the order offered: the value, or the label when labels is true.
QStringList values(const QList<ChoiceOption> &options, bool labels = false)
{
    QStringList values;
    for (const ChoiceOption &option : options)
        values.append(labels ? option.label : option.value);
    return values;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row, so the two names must change
// together.
class QuestionLogicTest : public QObject
{
    Q_OBJECT

private slots:
    // The same text without the logic format: the two @ lines are counted as questions beside
    // clienttype, which makes three in one section.
    void formatOneKeepsAtLinesAsQuestions()
    {
        const QString text = "(S)\nclienttype=Who?\n@choice radio: a | b\n@ask if x\n";
        // Leaving the format out has to give the same result as asking for Plain.
        for (const QuestionModel &model :
             {parseQuestionModel(text), parseQuestionModel(text, EditionFormat::Plain)}) {
            QVERIFY(!model.logic);
            QCOMPARE(model.questions,
                     (QList<QStringList>{{"clienttype=Who?", "@choice radio: a | b", "@ask if x"}}));
            QCOMPARE(model.totalQuestions, 3);
        }
    }

    // One text in which the pieces depend on each other: conditions read earlier questions, and
    // the computes read a field and a group. @CHOICE, Radio and "@Ask IF" are written in mixed
    // case to show that case does not matter in directives.
    void readsEveryDirective()
    {
        const QuestionModel model = logic("(Client)\n"
                                          "clienttype=Who?\n"
                                          "# a comment between a question and its directive\n"
                                          "@CHOICE Radio: private=A private client | company\n"
                                          "discount=Discount?\n"
                                          "@yesno\n"
                                          "(Company)\n"
                                          "@ask if clienttype = \"company\"\n"
                                          "companyname=Name?\n"
                                          "@Ask IF discount and clienttype != \"private\"\n"
                                          "colours=Colours?\n"
                                          "@choice checkboxes from palette\n"
                                          "(Items)\n"
                                          "@repeat items 2..5 : Line item\n"
                                          "itemdescription=What?\n"
                                          "numberofprice=Price?\n"
                                          "@compute numberofamount = numberofprice * 2\n"
                                          "(Total)\n"
                                          "@compute numberoftotal = sum numberofamount + count items\n"
                                          "closing=Closing?\n");
        // QVERIFY leaves the test when it fails, so the dereference below is never reached with no
        // logic there.
        QVERIFY(model.logic);
        // From here on the name logic means this reference and hides the helper function.
        const QuestionLogic &logic = *model.logic;
        QCOMPARE(logic.problems, QList<QuestionFileProblem>());
        QCOMPARE(model.sectionNames, (QStringList{"Client", "Company", "Items", "Total"}));
        QCOMPARE(model.totalQuestions, 7);

        // questions is indexed by section, then by question within that section, both from 0.
        const QuestionDirectives &clientType = logic.questions.at(0).at(0);
        QCOMPARE(clientType.choice, ChoiceKind::Radio);
        QCOMPARE(values(clientType.options), (QStringList{"private", "company"}));
        // An option written without "=" is its own label: "private=A private client" splits in
        // two, while "company" serves as both.
        QCOMPARE(values(clientType.options, true), (QStringList{"A private client", "company"}));
        QCOMPARE(clientType.line, 2);
        QCOMPARE(logic.questions.at(0).at(1).choice, ChoiceKind::YesNo);
        QCOMPARE(values(logic.questions.at(0).at(1).options), (QStringList{"yes", "no"}));

        QVERIFY(logic.sections.at(1).askIf);
        QCOMPARE(logic.sections.at(1).askIf->names(), QStringList{"clienttype"});
        QVERIFY(logic.questions.at(1).at(0).askIf);
        QVERIFY(!logic.questions.at(1).at(1).askIf);
        QCOMPARE(logic.questions.at(1).at(1).choice, ChoiceKind::Checkboxes);
        // Parsing only notes the name of the answer list; the options come later through
        // takeListChoices.
        QCOMPARE(logic.questions.at(1).at(1).optionsList, QStringLiteral("palette"));

        QCOMPARE(logic.groups.size(), 1);
        const GroupDefinition &group = logic.groups.at(0);
        QCOMPARE(group.name, QStringLiteral("items"));
        // An index from 0, so the third heading, Items, is 2.
        QCOMPARE(group.section, 2);
        QCOMPARE(group.minimum, 2);
        QCOMPARE(group.maximum, 5);
        QCOMPARE(group.itemLabel, QStringLiteral("Line item"));
        // Only the questions of the section are listed as fields. The compute numberofamount is
        // missing here, yet groupOfField below still finds it in the group.
        QCOMPARE(group.fields, (QStringList{"itemdescription", "numberofprice"}));
        // An index into logic.groups, the counterpart of group.section.
        QCOMPARE(logic.sections.at(2).group, 0);
        // The name is looked up without regard to case.
        QCOMPARE(logic.groupOfField(u"NUMBEROFPRICE"), 0);
        QCOMPARE(logic.groupOfField(u"numberofamount"), 0);
        QCOMPARE(logic.groupOfField(u"closing"), -1);

        QCOMPARE(logic.computes.size(), 2);
        QCOMPARE(logic.computes.at(0).name, QStringLiteral("numberofamount"));
        QCOMPARE(logic.computes.at(0).group, 0);
        QCOMPARE(logic.computes.at(1).name, QStringLiteral("numberoftotal"));
        // -1 marks a compute outside any group; it may still read the group through sum and count.
        QCOMPARE(logic.computes.at(1).group, -1);
        QCOMPARE(logic.computes.at(1).line, 19);
    }

    // The computes are stored in the order they can be worked out, not as written. The text gives
    // c, b, d; c needs b and d needs both, so the result is b, c, d. Reading a compute defined
    // further down is therefore no problem.
    void computesComeAfterWhatTheyRead()
    {
        const QuestionModel model = logic("(S)\nnumberofa=A?\n"
                                          "@compute numberofc = numberofb + 1\n"
                                          "@compute numberofb = numberofa * 2\n"
                                          "@compute numberofd = numberofc + numberofb\n");
        QCOMPARE(model.logic->problems, QList<QuestionFileProblem>());
        QStringList order;
        for (const ComputeDefinition &compute : model.logic->computes)
            order.append(compute.name);
        QCOMPARE(order, (QStringList{"numberofb", "numberofc", "numberofd"}));
    }

    // Each row expects the full number of problems, so a text must break one rule without setting
    // off others. The expected strings are only beginnings of messages, which leaves the rest of
    // the wording free to change.
    void problems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // each "line N: " and a part of the message

        QTest::newRow("unknown directive") << "(S)\na=A?\n@asc if b\n"
                                           << QStringList{"line 3: \"@asc\" is no directive"};
        QTest::newRow("directive before any heading")
            << "@yesno\n(S)\na=A?\n"
            << QStringList{"line 1: @yesno stands before the first"};
        QTest::newRow("ask without if") << "(S)\na=A?\n@ask a\n"
                                        << QStringList{"line 3: @ask is followed by \"if\""};
        QTest::newRow("condition that cannot be read")
            << "(S)\na=A?\nb=B?\n@ask if a = = 1\n"
            << QStringList{"line 4: the condition cannot be read at column"};
        QTest::newRow("condition reads a name nothing defines")
            << "(S)\na=A?\nb=B?\n@ask if nobody\n"
            << QStringList{"line 4: the condition reads \"nobody\""};
        QTest::newRow("second ask if") << "(S)\na=A?\nb=B?\n@ask if a\n@ask if a\n"
                                       << QStringList{"line 5: a second @ask if"};
        // The compute in between ends the run of lines that belong to question a, so the condition
        // has nothing to attach to.
        QTest::newRow("ask if after a compute") << "(S)\na=A?\n@compute numberofx = 1\n@ask if a\n"
                                                << QStringList{"line 4: @ask if stands right after"};
        // Two options are written here, but both are blank and neither counts.
        QTest::newRow("choice without options") << "(S)\na=A?\n@choice radio:  |  \n"
                                                << QStringList{"line 3: the choice has no options"};
        QTest::newRow("choice of no kind")
            << "(S)\na=A?\n@choice buttons: x | y\n"
            << QStringList{"line 3: @choice is followed by radio, list or checkboxes"};
        QTest::newRow("choice under a heading")
            << "(S)\n@choice list: x\na=A?\n"
            << QStringList{"line 2: @choice stands right after the question"};
        // Values are compared without regard to case, so x and X clash. The message quotes the
        // second one as written.
        QTest::newRow("value offered twice") << "(S)\na=A?\n@choice list: x | X=Again\n"
                                             << QStringList{"line 3: the value \"X\" is offered twice"};
        QTest::newRow("option without a value") << "(S)\na=A?\n@choice list: x | =Label\n"
                                                << QStringList{"line 3: the option \"=Label\" has no value"};
        // @yesno already gives the question its choices, so the later directive is the one
        // reported.
        QTest::newRow("choice and yesno on one question")
            << "(S)\na=A?\n@yesno\n@choice list: x\n"
            << QStringList{"line 4: the question has its choices already"};
        QTest::newRow("list choice without a list name")
            << "(S)\na=A?\n@choice list from\n"
            << QStringList{"line 3: @choice list from names the answer list"};
        QTest::newRow("repeat under a question")
            << "(S)\na=A?\n@repeat items\n"
            << QStringList{"line 3: @repeat stands right after a section heading"};
        QTest::newRow("repeat with rows the wrong way round")
            << "(S)\n@repeat items 5..2\na=A?\n"
            << QStringList{"line 2: the rows of a group run from"};
        // Shares its message with the row above: 1..5000 is in order but exceeds the upper limit.
        QTest::newRow("repeat beyond the largest table")
            << "(S)\n@repeat items 1..5000\na=A?\n"
            << QStringList{"line 2: the rows of a group run from"};
        QTest::newRow("group named as a question") << "(S)\na=A?\n(T)\n@repeat a\nb=B?\n"
                                                   << QStringList{"line 4: the group \"a\" has the name of"};
        QTest::newRow("check boxes in a group") << "(S)\n@repeat items\na=A?\n@choice checkboxes: x | y\n"
                                                << QStringList{"line 3: check boxes cannot stand"};
        QTest::newRow("field asked outside its group too")
            << "(S)\n@repeat items\na=A?\n(T)\na=Again?\n"
            << QStringList{"line 5: \"a\" is a question outside the group"};
        QTest::newRow("compute without =") << "(S)\na=A?\n@compute total\n"
                                           << QStringList{"line 3: @compute is followed by a name"};
        QTest::newRow("compute that cannot be read")
            << "(S)\na=A?\n@compute numberofx = 1 +\n"
            << QStringList{"line 3: numberofx cannot be computed from \"1 +\""};
        QTest::newRow("compute that refers to itself")
            << "(S)\na=A?\n@compute numberofx = numberofx + 1\n"
            << QStringList{"line 3: \"numberofx\" refers to itself."};
        // The two computes form one circle, which gives one problem, at the first of them, and not
        // one for each.
        QTest::newRow("computes that refer to each other")
            << "(S)\na=A?\n@compute numberofx = numberofy + 1\n@compute numberofy = numberofx * 2\n"
            << QStringList{"line 3: \"numberofx\" refers to itself through \"numberofy\"."};
        QTest::newRow("compute reads a name nothing defines")
            << "(S)\na=A?\n@compute numberofx = numberofnothing\n"
            << QStringList{"line 3: \"numberofx\" reads \"numberofnothing\""};
        QTest::newRow("compute named as a question")
            << "(S)\nnumberofa=A?\n@compute numberofa = 1\n"
            << QStringList{"line 3: \"numberofa\" is computed, and also"};
        // numberofa exists, but as a plain question; sum needs a field of a group.
        QTest::newRow("sum of what is no field") << "(S)\nnumberofa=A?\n@compute numberofx = sum numberofa\n"
                                                 << QStringList{"line 3: \"numberofx\" adds up"};
        QTest::newRow("count of what is no group")
            << "(S)\nnumberofa=A?\n@compute numberofx = count numberofa\n"
            << QStringList{"line 3: \"numberofx\" counts the rows"};
        QTest::newRow("a field read outside its group")
            << "(S)\n@repeat items\nnumberofp=P?\n(T)\nb=B?\n@compute numberofx = numberofp\n"
            << QStringList{"line 6: \"numberofx\" reads \"numberofp\", a field of the group \"items\""};
        // Differs from conditions, where a bare group name is accepted, as in "@ask if items > 0"
        // in the rows for sound files.
        QTest::newRow("a group read by name in a compute")
            << "(S)\n@repeat items\nnumberofp=P?\n(T)\nb=B?\n@compute numberofx = items\n"
            << QStringList{"line 6: \"numberofx\" reads the group \"items\": write count items"};
        QTest::newRow("a field read by a condition outside its group")
            << "(S)\n@repeat items\np=P?\n(T)\nb=B?\n@ask if p\n"
            << QStringList{"line 6: the condition reads \"p\", a field"};
        // An unwanted word, a circular compute and an unknown directive come from different rules,
        // yet the list has to follow the lines of the text.
        QTest::newRow("problems in the order of their lines")
            << "(S)\na=A?\n@yesno extra\n@compute numberofx = numberofx\n@bogus\n"
            << QStringList{"line 3: @yesno takes nothing after it", "line 4: \"numberofx\" refers to itself.",
                           "line 5: \"@bogus\" is no directive"};
    }

    void problems()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QStringList found = described(logic(text));
        // Must come before the loop: a shorter found list ends the test here instead of being read
        // past its end.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(found.at(i).startsWith(expected.at(i)), qPrintable(found.at(i)));
    }

    // A compute of 200,000 additions is refused (it would run the stack out when worked out), and
    // the message keeps the start and the end of what it says, not the whole line.
    void longLinesGiveShortProblems()
    {
        // Each " + 1" is four characters, so the compute line runs to more than 800,000.
        const QString text = QStringLiteral("(S)\nnumberofa=A?\n@compute numberofx = numberofa") +
                             QStringLiteral(" + 1").repeated(200000) + u'\n';
        const QStringList found = described(logic(text));
        QCOMPARE(found.size(), 1);
        // Only 100 characters are printed on failure, so that a message that was not shortened
        // does not flood the test output.
        QVERIFY2(found.first().startsWith(u"line 3: numberofx cannot be computed from \"numberofa + 1 + 1"),
                 qPrintable(found.first().left(100)));
        QVERIFY2(found.first().endsWith(u"the expression has more than 1000 operations."),
                 qPrintable(found.first().right(100)));
        QVERIFY(found.first().size() < 450);
    }

    void soundFilesHaveNoProblems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a condition on a later question") << "(S)\na=A?\n@ask if b\nb=B?\n";
        // Several permitted things at once: a group that may have 0 rows, a condition that reads
        // the group by name and a compute written below it, and a sum over a compute of the group
        // instead of a question.
        QTest::newRow("a condition on a group and a compute")
            << "(S)\n@repeat items 0..3\nnumberofp=P?\n@compute numberofq = numberofp * 2\n"
               "(T)\n@ask if items > 0 and numberoftotal > 10\nb=B?\n@compute numberoftotal = sum "
               "numberofq\n";
        // Both questions are fields of the same group, so the condition can read kind. The same
        // read from another section is a problem.
        QTest::newRow("a field's condition on its row")
            << "(S)\n@repeat items\nkind=K?\nnumberofp=P?\n@ask if kind = \"x\"\n";
        // Relies on the de-DE locale set in soundFilesHaveNoProblems, where the comma is the
        // decimal sign and 1,5 is one number.
        QTest::newRow("numbers in the edition's form")
            << "(S)\nnumberofa=A?\n@compute numberofb = numberofa * 1,5\n";
        QTest::newRow("a section left without questions takes its condition with it")
            << "(S)\na=A?\n(Empty)\n@ask if a\n(T)\nb=B?\n";
        QTest::newRow("a section left without questions keeps its compute")
            << "(S)\nnumberofa=A?\n(Empty)\n@compute numberofb = numberofa\n";
    }

    // All rows are read with de-DE, so any number added to the table has to be in German form.
    void soundFilesHaveNoProblems()
    {
        QFETCH(QString, text);
        const QuestionModel model = logic(text, EditionLocale::fromName("de-DE"));
        QCOMPARE(described(model), QStringList());
    }

    void choicesFromAnswerLists()
    {
        QuestionModel model = logic("(S)\nclosing=Closing?\n@choice list from Closings\n"
                                    "mood=Mood?\n@choice radio from moods\n"
                                    "tone=Tone?\n@choice radio from empty\n");
        // The lookup keeps two cases apart: nullopt for a list that does not exist and an empty
        // list for one without entries. Each leads to its own message below.
        takeListChoices(model, [](const QString &name) -> std::optional<QStringList> {
            if (name == u"Closings")
                return QStringList{"Kind regards", " ", "Best wishes", "kind regards"};
            if (name == u"empty")
                return QStringList{};
            return std::nullopt;
        });
        const QuestionLogic &logic = *model.logic;
        // Four entries become two: the blank one is dropped, and "kind regards" repeats the first
        // entry in another case, so the first spelling stays. Unlike a value repeated in a
        // directive, this is not reported as a problem.
        QCOMPARE(values(logic.questions.at(0).at(0).options), (QStringList{"Kind regards", "Best wishes"}));
        // Whole messages are compared here, with the line of the @choice directive and not that of
        // its question.
        QCOMPARE(described(model),
                 (QStringList{"line 5: the choice takes its options from the answer list \"moods\", "
                              "which the edition has not.",
                              "line 7: the answer list \"empty\" has no entries to choose from."}));
    }

    void choiceAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("recorded"); // "<refused>" for none
        const QString refused = QStringLiteral("<refused>");
        QTest::newRow("radio value") << "radio"
                                     << "company"
                                     << "company";
        // Spaces around the answer and its case are ignored, and the option's own spelling is what
        // gets recorded.
        QTest::newRow("radio value in another case") << "radio"
                                                     << " COMPANY "
                                                     << "company";
        QTest::newRow("radio label is no value") << "radio"
                                                 << "A company" << refused;
        QTest::newRow("radio two values") << "radio"
                                          << "private\ncompany" << refused;
        // A blank answer is accepted and recorded as an empty string, which is not the same as
        // being refused.
        QTest::newRow("list blank") << "list"
                                    << "  "
                                    << "";
        // The blank line and the second company are dropped, and Private takes the option's
        // spelling. The order follows the answer, not the directive, which offers private first.
        QTest::newRow("check boxes, one per line") << "checkboxes"
                                                   << "company\n\nPrivate\ncompany"
                                                   << "company\nprivate";
        // One unknown line refuses the whole answer; company is not recorded on its own.
        QTest::newRow("check boxes, one unknown") << "checkboxes"
                                                  << "company\nother" << refused;
        QTest::newRow("yes and no") << "yesno"
                                    << "Yes"
                                    << "yes";
        QTest::newRow("yes and no, only those") << "yesno"
                                                << "maybe" << refused;
    }

    void choiceAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(QString, recorded);
        // @yesno brings its own options, while the other kinds share private and company, so the
        // rows for those kinds must use these two values.
        const QString directive = kind == u"yesno"
                                      ? QStringLiteral("@yesno")
                                      : QStringLiteral("@choice %1: private=P | company=C").arg(kind);
        const QuestionModel model = logic("(S)\nq=Q?\n" + directive + u'\n');
        const std::optional<QString> got = choiceAnswerOf(model.logic->questions.at(0).at(0), answer);
        // The marker stands in for nullopt, so a refusal cannot be confused with the empty string
        // recorded for a blank answer.
        QCOMPARE(got.value_or(QStringLiteral("<refused>")), recorded);
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header; its name has to follow the file's.
PELKO_TEST(QuestionLogicTest)
#include "QuestionLogicTest.moc"
