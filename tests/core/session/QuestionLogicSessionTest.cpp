/*
 * Drives a ProjectSession through question texts with conditions, choices, a repeated table and
 * computed values, and checks what it asks, records, refuses and builds. The tests parse a text
 * with parseQuestionModel, hand the model to the session, then either type drafts and step along
 * the queue or load a whole NameValueList at once. The queue holds the steps asked at the moment,
 * so its positions shift whenever an answer switches a condition. Rows of the table are kept as
 * ordinary answers: a count under the group's name and cells named "field.row", numbered from 1,
 * while the session's calls count rows from 0.
 */
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Steps without answers: who, name, discount, colours, the items table (section 3), closing; the
// company section waits for "company", the percentage for Yes.
QuestionModel offer()
{
    // Sections count from 0: Client 0, Company 1, Discount 2, Items 3, End 4. The tests spell out
    // these numbers and queue positions, so a question added, moved or made conditional here
    // changes the expected values in most of them. A directive below a question belongs to that
    // question, as "@ask if discount" does to numberofpercent.
    return parseQuestionModel("(Client)\n"
                              "who=Who?\n"
                              "@choice radio: private=A private client | company=A company\n"
                              "name=Name?\n"
                              "(Company)\n"
                              "@ask if who = \"company\"\n"
                              "company=Company?\n"
                              "(Discount)\n"
                              "discount=Discount?\n"
                              "@yesno\n"
                              "numberofpercent=Percent?|||A number, please.\n"
                              "@ask if discount\n"
                              "colours=Colours?\n"
                              "@choice checkboxes: red | green | blue\n"
                              "(Items)\n"
                              "@repeat items 1..3 : Item\n"
                              "description=What?\n"
                              "numberofprice=Price?|||Type a price such as 9.50.\n"
                              "@compute numberofdouble = numberofprice * 2\n"
                              "(End)\n"
                              "@compute numberoftotal = sum numberofdouble\n"
                              "closing=Closing?\n",
                              EditionFormat::logic);
}

// Answers the question the session stands on and stays there, so the caller has to be at the right
// place first and move on itself. False means that the draft was refused.
bool record(ProjectSession &session, const QString &text)
{
    session.setDraft(text);
    return session.commitDraft();
}

// Gives "section.question", both from 0, by the model's own numbering: with the company section
// passed over, the discount is still "2.0" although it is step 2 of the queue.
QString place(const ProjectSession &session)
{
    return QStringLiteral("%1.%2").arg(session.currentSection()).arg(session.currentQuestion());
}

// The group's cells as "description|price" per row.
QStringList rows(const ProjectSession &session)
{
    // Goes through the session's own row and cell calls instead of the stored lines, so it shows
    // what a table view would get. A row with both cells empty comes out as "|".
    QStringList rows;
    for (int row = 0; row < session.groupRowCount(0); ++row)
        rows.append(session.groupCell(0, row, "description") + u'|' +
                    session.groupCell(0, row, "numberofprice"));
    return rows;
}

// Replaces all answers of the session with a table in the form that rows() returns. Every entry
// needs its '|', because both parts are read by index. For example {"a|", "b|2"} becomes items=2,
// description.1=a, description.2=b and numberofprice.2=2.
ProjectSession *withRows(ProjectSession &session, const QStringList &rows)
{
    NameValueList answers;
    answers.setValue("items", QString::number(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QStringList cells = rows.at(row).split(u'|');
        // An empty cell gets no line at all, the same form groupRows() demands of the session
        // after an operation.
        if (!cells.at(0).isEmpty())
            answers.setValue(QStringLiteral("description.%1").arg(row + 1), cells.at(0));
        if (!cells.at(1).isEmpty())
            answers.setValue(QStringLiteral("numberofprice.%1").arg(row + 1), cells.at(1));
    }
    session.setAnswers(answers);
    return &session;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the one without the ending. Each test builds its own session, so none depends on another
// having run.
class QuestionLogicSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void nextAndPreviousPassOverQuestionsNotAsked()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        // Created after the model is set, so that the signals of loading it are not counted.
        QSignalSpy asked(&session, &ProjectSession::askedQuestionsChanged);
        // who, name, discount, colours, the table as one single step, and closing. The company and
        // the percentage wait for their conditions.
        QCOMPARE(session.askedQuestionCount(), 6);

        QVERIFY(record(session, "private"));
        QVERIFY(session.moveToNext());
        QVERIFY(record(session, "Ann"));
        QVERIFY(session.moveToNext());
        QCOMPARE(place(session), QStringLiteral("2.0")); // the company section is passed over
        QCOMPARE(session.queuePosition(), 2);
        // "private" and "Ann" leave the same six steps asked, so recording an answer alone must
        // not send the signal.
        QCOMPARE(asked.count(), 0);

        // Yes asks the percentage: one step more, and Next goes there.
        QVERIFY(record(session, "yes"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(session.askedQuestionCount(), 7);
        QVERIFY(session.moveToNext());
        QCOMPARE(place(session), QStringLiteral("2.1"));
        QVERIFY(record(session, "15"));
        QVERIFY(session.moveToNext());
        QVERIFY(session.moveToNext() == false); // colours has no answer yet
        QVERIFY(record(session, "red\nblue"));
        QVERIFY(session.moveToNext());
        QCOMPARE(session.currentGroup(), 0);
        // A table step has no single question behind it; currentGroup() tells what is shown
        // instead.
        QVERIFY(!session.currentQuestionLine());

        // Back to the first question: company now, and Previous from the discount passes the
        // company's question only while it is asked.
        QVERIFY(session.setQueuePosition(0));
        QVERIFY(record(session, "company"));
        // The six steps of the start, the percentage, since the discount is still yes, and now the
        // company.
        QCOMPARE(session.askedQuestionCount(), 8);
        // The company has taken position 2, so the discount, at 2 before, is now at 3.
        QVERIFY(session.setQueuePosition(3));
        QCOMPARE(place(session), QStringLiteral("2.0"));
        session.moveToPrevious();
        QCOMPARE(place(session), QStringLiteral("1.0"));
        QVERIFY(!session.isFirstPlace());
        QVERIFY(session.setQueuePosition(7));
        QCOMPARE(place(session), QStringLiteral("4.0"));
        // Eight steps make 7 the last valid position; one beyond is refused.
        QVERIFY(!session.setQueuePosition(8));
    }

    void aSkippedAnswerStaysAndBuildsEmpty()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        QVERIFY(record(session, "company"));
        // With who=company the queue runs who, name, company, so position 2 is the company's
        // question.
        QVERIFY(session.setQueuePosition(2));
        QCOMPARE(place(session), QStringLiteral("1.0"));
        QVERIFY(record(session, "ACME"));
        QVERIFY(session.setQueuePosition(0));
        QVERIFY(record(session, "private"));
        QVERIFY(!session.isAsked(1, 0));
        // The stored answer and the answer for the build part here: answerText() still gives what
        // was typed, while buildAnswers() gives an empty value as long as the question is not
        // asked. Nor does such a question count as unanswered.
        QCOMPARE(session.answerText("company"), QStringLiteral("ACME"));
        QCOMPARE(session.buildAnswers().value("company"), QString());
        QVERIFY(!session.unansweredVariables().contains("company"));
        // Asked again, the answer is back, for the build too.
        QVERIFY(record(session, "company"));
        QCOMPARE(session.buildAnswers().value("company"), QStringLiteral("ACME"));
    }

    void theFirstStepIsTheFirstQuestionAsked()
    {
        ProjectSession session;
        // x depends on y, which has no answer yet, so x is not asked and the session has to start
        // on the second question, 0.1. That is still queue position 0, as positions count asked
        // steps.
        session.setQuestionModel(parseQuestionModel("(A)\nx=X?\n@ask if y\ny=Y?\n", EditionFormat::logic));
        QCOMPARE(place(session), QStringLiteral("0.1"));
        QVERIFY(session.isFirstPlace());
        QCOMPARE(session.queuePosition(), 0);
        QCOMPARE(session.askedQuestionCount(), 1);
    }

    void completenessAsksOnlyWhatIsAsked()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        NameValueList answers;
        // company and numberofpercent are left out on purpose: who=private and discount=no switch
        // them off, so the set is complete without them.
        for (const char *line : {"who=private", "name=Ann", "discount=no", "colours=red", "items=1",
                                 "description.1=Design", "numberofprice.1=100", "closing=Bye"})
            answers.append(QString::fromUtf8(line));
        session.setAnswers(answers);
        QCOMPARE(session.unansweredVariables(), QStringList());
        QVERIFY(session.isComplete());
        // Yes brings the percentage in as a missing answer, and the emptied price is reported with
        // its row, as numberofprice.1. The names come in the order of the questions.
        answers.setValue("discount", "yes");
        answers.setValue("numberofprice.1", "");
        session.setAnswers(answers);
        QCOMPARE(session.unansweredVariables(), (QStringList{"numberofpercent", "numberofprice.1"}));
        QVERIFY(!session.isComplete());
        // A row without a price adds nothing, and the sum is then "0", not an empty text.
        QCOMPARE(session.buildAnswers().value("numberoftotal"), QStringLiteral("0"));
    }

    void choicesTakeOnlyTheirOptions_data()
    {
        // Positions are those of a session without answers: 0 is who, 2 the discount, 3 the
        // colours.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("recorded"); // empty: refused
        QTest::newRow("radio value") << 0 << "company"
                                     << "company";
        QTest::newRow("radio label is shown, not recorded") << 0 << "A company"
                                                            << "";
        QTest::newRow("yes in capitals") << 2 << "YES"
                                         << "yes";
        QTest::newRow("neither yes nor no") << 2 << "ja"
                                            << "";
        // Each line is matched in any letter case and recorded in the option's own spelling, but
        // the typed order stays: blue before red, although the model lists red first. One unknown
        // line refuses the whole answer.
        QTest::newRow("check boxes") << 3 << "blue\nRed"
                                     << "blue\nred";
        QTest::newRow("check boxes, one unknown") << 3 << "blue\npink"
                                                  << "";
    }

    void choicesTakeOnlyTheirOptions()
    {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(QString, recorded);
        ProjectSession session;
        session.setQuestionModel(offer());
        QVERIFY(session.setQueuePosition(position));
        QSignalSpy refused(&session, &ProjectSession::draftRefused);
        session.setDraft(typed);
        // The commit must agree with three things: its result, the stored text, which stays empty
        // after a refusal, and exactly one draftRefused signal when it was refused.
        QCOMPARE(session.commitDraft(ProjectSession::Refusal::Announced), !recorded.isEmpty());
        QCOMPARE(session.answerText(session.currentVar()), recorded);
        QCOMPARE(refused.count(), recorded.isEmpty() ? 1 : 0);
        // Makes sure that the position led to a question with choices, so a changed model cannot
        // turn these rows into plain text questions unnoticed.
        QVERIFY(session.questionDirectives(session.currentSection(), session.currentQuestion()).choice !=
                ChoiceKind::None);
    }

    void groupRows_data()
    {
        QTest::addColumn<QStringList>("before");
        // For add, R is the index the new row gets, and -1 puts it at the end; with two rows, 0 to
        // 2 are valid. For move, T is the index where the row ends up, so "move 0 2" turns a, b, c
        // into b, c, a. The limits of one and three rows come from "1..3" in the model.
        QTest::addColumn<QString>("operation"); // add R, remove R, move F T
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("after");
        const QStringList two{"a|1", "b|2"};
        QTest::newRow("add at the end") << two << "add -1" << true << QStringList{"a|1", "b|2", "|"};
        QTest::newRow("add first") << two << "add 0" << true << QStringList{"|", "a|1", "b|2"};
        QTest::newRow("add between") << two << "add 1" << true << QStringList{"a|1", "|", "b|2"};
        QTest::newRow("add past the end") << two << "add 3" << false << two;
        QTest::newRow("add beyond the maximum")
            << QStringList{"a|1", "b|2", "c|3"} << "add -1" << false << QStringList{"a|1", "b|2", "c|3"};
        QTest::newRow("remove the first")
            << QStringList{"a|1", "b|2", "c|3"} << "remove 0" << true << QStringList{"b|2", "c|3"};
        QTest::newRow("remove the last") << two << "remove 1" << true << QStringList{"a|1"};
        QTest::newRow("remove below the minimum")
            << QStringList{"a|1"} << "remove 0" << false << QStringList{"a|1"};
        QTest::newRow("remove a row there is not") << two << "remove 2" << false << two;
        QTest::newRow("move down") << QStringList{"a|1", "b|2", "c|3"} << "move 0 2" << true
                                   << QStringList{"b|2", "c|3", "a|1"};
        QTest::newRow("move up") << QStringList{"a|1", "b|2", "c|3"} << "move 2 0" << true
                                 << QStringList{"c|3", "a|1", "b|2"};
        QTest::newRow("move an empty cell along")
            << QStringList{"a|", "b|2"} << "move 0 1" << true << QStringList{"b|2", "a|"};
        QTest::newRow("move out of range") << two << "move 0 2" << false << two;
    }

    void groupRows()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, operation);
        QFETCH(bool, done);
        QFETCH(QStringList, after);
        ProjectSession session;
        session.setQuestionModel(offer());
        withRows(session, before);
        // Watches from after withRows(), so that the operation alone is counted.
        QSignalSpy rowsChanged(&session, &ProjectSession::groupRowsChanged);
        const QStringList words = operation.split(u' ');
        bool result = false;
        if (words.at(0) == u"add")
            result = session.addGroupRow(0, words.at(1).toInt());
        else if (words.at(0) == u"remove")
            result = session.removeGroupRow(0, words.at(1).toInt());
        else
            result = session.moveGroupRow(0, words.at(1).toInt(), words.at(2).toInt());
        QCOMPARE(result, done);
        QCOMPARE(rows(session), after);
        // The recorded count has to follow the rows, also staying put when the operation is
        // refused.
        QCOMPARE(session.answerText("items"), QString::number(after.size()));
        QCOMPARE(rowsChanged.count(), done ? 1 : 0);
        // No cell is left behind past the last row, and an empty cell has no line.
        for (const QString &line : session.answers().lines()) {
            const QString name = NameValueList::nameOf(line);
            const qsizetype dot = name.lastIndexOf(u'.');
            // Names with a dot are cells, and the number after the last dot is their row. After
            // "remove 0" on three rows, a leftover numberofprice.3 would fail here, as 3 is more
            // than the 2 rows left.
            if (dot > 0) {
                QVERIFY2(name.mid(dot + 1).toInt() <= after.size(), qPrintable(line));
                QVERIFY2(!NameValueList::valueOf(line).isEmpty(), qPrintable(line));
            }
        }
        // Expected for refused operations too, so the answers set by withRows() must already count
        // as unsaved.
        QCOMPARE(session.hasUnsavedChanges(), true);
    }

    void cellsAreCheckedByTheirField()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        QVERIFY(session.addGroupRow(0));
        QSignalSpy answersChanged(&session, &ProjectSession::answersChanged);
        // The message of a refusal is the text after "|||" in the field's question, and a refused
        // value changes nothing, so no signal follows.
        const ProjectSession::CellCheck refused = session.setGroupCell(0, 0, "numberofprice", "cheap");
        QVERIFY(!refused.accepted);
        QCOMPARE(refused.message, QStringLiteral("Type a price such as 9.50."));
        QCOMPARE(answersChanged.count(), 0);
        // The field is found in any letter case and the blanks around the value are dropped; the
        // line is stored under the model's spelling, numberofprice.1. The computed values follow
        // at once: 9.5 * 2 = 19, which is also the sum of the single row.
        QVERIFY(session.setGroupCell(0, 0, "NumberOfPrice", " 9.5 ").accepted);
        QCOMPARE(session.groupCell(0, 0, "numberofprice"), QStringLiteral("9.5"));
        QCOMPARE(session.answerText("numberofprice.1"), QStringLiteral("9.5"));
        QCOMPARE(session.computedCell(0, 0, "numberofdouble"), QStringLiteral("19"));
        QCOMPARE(session.computedValue("numberoftotal"), QStringLiteral("19"));
        QCOMPARE(answersChanged.count(), 1);
        // Blank clears the cell; a field or a row the group has not is refused.
        QVERIFY(session.setGroupCell(0, 0, "numberofprice", "  ").accepted);
        QCOMPARE(session.answers().indexOfName("numberofprice.1"), -1);
        QVERIFY(!session.setGroupCell(0, 1, "description", "x").accepted);
        QVERIFY(!session.setGroupCell(0, 0, "closing", "x").accepted);
        // numberofdouble is a computed column, so it can be read with computedCell() but not typed
        // into.
        QVERIFY(!session.setGroupCell(0, 0, "numberofdouble", "3").accepted);
    }

    void rowsOfAGroupNotAskedStayAsTheyAre()
    {
        ProjectSession session;
        session.setQuestionModel(parseQuestionModel("(S)\nwanted=Items?\n@yesno\n(Items)\n@repeat items\n"
                                                    "@ask if wanted\nname=Name?\n",
                                                    EditionFormat::logic));
        NameValueList answers;
        answers.append("wanted=no");
        answers.append("items=2");
        answers.append("name.1=a");
        answers.append("name.2=b");
        session.setAnswers(answers);
        // The answers say items=2, but with wanted=no the group shows no rows and takes no
        // changes. The stored lines must come through untouched, since a later Yes shows both rows
        // again.
        QCOMPARE(session.groupRowCount(0), 0);
        QVERIFY(!session.addGroupRow(0));
        QVERIFY(!session.removeGroupRow(0, 0));
        QVERIFY(!session.moveGroupRow(0, 0, 1));
        QVERIFY(!session.setGroupCell(0, 0, "name", "x").accepted);
        QCOMPARE(session.answers(), answers);
        QVERIFY(record(session, "yes"));
        QCOMPARE(session.groupRowCount(0), 2);
        QCOMPARE(session.groupCell(0, 1, "name"), QStringLiteral("b"));
    }

    void nextLeavesATableOnlyWhenItIsComplete()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        QVERIFY(session.setQueuePosition(4));
        QCOMPARE(session.currentGroup(), 0);
        QCOMPARE(session.currentVar(), QStringLiteral("items"));
        // A table step takes no draft; its values come in through setGroupCell().
        session.setDraft("typed nowhere");
        QVERIFY(!session.draft());
        QSignalSpy refused(&session, &ProjectSession::draftRefused);
        QVERIFY(!session.moveToNext()); // no row yet: the group takes at least one
        QVERIFY(session.addGroupRow(0));
        QVERIFY(session.setGroupCell(0, 0, "description", "Design").accepted);
        QVERIFY(!session.moveToNext()); // the price is missing
        // Both refused moves were announced, the one for the missing row and the one for the
        // missing price.
        QCOMPARE(refused.count(), 2);
        QVERIFY(session.setGroupCell(0, 0, "numberofprice", "100").accepted);
        QVERIFY(session.moveToNext());
        QCOMPARE(place(session), QStringLiteral("4.0"));
        session.moveToPrevious();
        QCOMPARE(session.currentGroup(), 0);
    }

    void loadedAnswersTheirChoicesAndFieldsRefuse()
    {
        ProjectSession session;
        session.setQuestionModel(offer());
        NameValueList answers;
        // The doubled backslash leaves a backslash and an n in the stored line, the escaped form
        // of a line break; invalidAnswers() reports the answer with a real one. Loading does not
        // refuse such values, it keeps them to be reported.
        for (const char *line : {"who=someone", "discount=Yes", "colours=red\\nblack", "items=2",
                                 "numberofprice.1=cheap", "numberofprice.2=3", "numberofprice.3=dear"})
            answers.append(QString::fromUtf8(line));
        session.setAnswers(answers);
        QStringList refused;
        for (const InvalidAnswer &invalid : session.invalidAnswers())
            refused.append(invalid.variableName + u'=' + invalid.answer + u'|' + invalid.message);
        // "Yes" is an option in another letter case; row 3 is beyond the rows recorded.
        QCOMPARE(refused, (QStringList{"who=someone|", "colours=red\nblack|",
                                       "numberofprice.1=cheap|Type a price "
                                       "such as 9.50."}));
    }

    void problemsOfTheFileAreTheSessions()
    {
        ProjectSession session;
        session.setQuestionModel(parseQuestionModel("(A)\nx=X?\n@nonsense\n", EditionFormat::logic));
        QCOMPARE(session.questionFileProblems().size(), 1);
        QCOMPARE(session.questionFileProblems().at(0).line, 3);
        session.setQuestionModel(parseQuestionModel("(A)\nx=X?\n@nonsense\n"));
        QCOMPARE(session.questionFileProblems().size(), 0);
        QVERIFY(!session.questionLogic());
        QCOMPARE(session.askedQuestionCount(), 2);
        QCOMPARE(session.currentGroup(), -1);
    }
};

// Q_OBJECT is used in a .cpp file, so the output of moc has to be included below, after the class
// is complete; without it the class's meta-object would be undefined when linking.
PELKO_TEST(QuestionLogicSessionTest)
#include "QuestionLogicSessionTest.moc"
