#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/window/MainWindow.h"
#include "gui/window/WindowSettings.h"
#include "gui/window/answer/ChoiceBox.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

const QByteArray LogicConfig = "app_name=Offers\nproject_extension=abc\nedition_format=2\n";

// A client who is a company is asked for its name; a discount for its percentage; the items are
// a table with a computed amount, and their total is worked out below them.
const QByteArray OfferVars = "(Client)\n"
                             "kind=Who is it for?\n"
                             "@choice radio: private=A person | company=A company\n"
                             "company=What is the company called?\n"
                             "@ask if kind = \"company\"\n"
                             "name=Whom do you write to?\n"
                             "(Items)\n"
                             "@repeat item 0..5 : Item\n"
                             "what=What is it?\n"
                             "numberofquantity=How many?\n"
                             "numberofprice=At what price?\n"
                             "@compute numberofamount = numberofquantity * numberofprice\n"
                             "(Total)\n"
                             "@compute numberoftotal = sum numberofamount\n"
                             "closing=How do you close?\n";

QAccessibleInterface *accessibleOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return accessible;
}

// The texts of the outline's entries, a section's questions indented, each with its mark as a
// screen reader hears it.
QStringList outlineEntries(const QTreeWidget *tree)
{
    QStringList entries;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *section = tree->topLevelItem(i);
        entries.append(section->data(0, Qt::AccessibleTextRole).toString());
        for (int j = 0; j < section->childCount(); ++j)
            entries.append(QStringLiteral("  ") +
                           section->child(j)->data(0, Qt::AccessibleTextRole).toString());
    }
    return entries;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Types into the table's current cell, as a user does: the first key opens the cell's editor,
// which takes the rest.
void typeIntoCell(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// The same, and leaves the cell with Tab.
void typeCell(const QString &text)
{
    typeIntoCell(text);
    press(Qt::Key_Tab);
}

// Through the offer's first questions by the keyboard (a person, to "Jane") to its table of items.
QTableWidget *goToTheItems(const WizardWindow &w)
{
    press(Qt::Key_Space);
    w.nextByKeyboard();
    w.type(QStringLiteral("Jane"));
    w.nextByKeyboard();
    return w.form->findChild<QTableWidget *>(QStringLiteral("groupTable"));
}

} // namespace

// The window of an edition whose questions have logic: choices, questions asked only when an
// earlier answer calls for them, a group's table, the outline and the review; everything by the
// keyboard, as a user without a mouse goes.
class QuestionLogicWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each window starts with the outline as a first start shows it.
        windowSettings().remove(QStringLiteral("outlineShown"));
    }

    void choicesRecordTheirValues_data()
    {
        QTest::addColumn<QByteArray>("directive");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QStringList>("labels");
        // The focus starts on the first option (or the closed drop-down) with nothing chosen.
        QTest::newRow("option buttons")
            << QByteArray("@choice radio: a=Alpha | b=Beta | c=Gamma")
            << QList<int>{Qt::Key_Down, Qt::Key_Down} << "c" << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("drop-down") << QByteArray("@choice list: a=Alpha | b=Beta")
                                   << QList<int>{Qt::Key_Down, Qt::Key_Down} << "b"
                                   << QStringList{"Alpha", "Beta"};
        QTest::newRow("check boxes, one value a line")
            << QByteArray("@choice checkboxes: a=Alpha | b=Beta | c=Gamma")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << "a\nc"
            << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("yes and no") << QByteArray("@yesno") << QList<int>{Qt::Key_Down} << "no"
                                    << QStringList{"Yes", "No"};
        QTest::newRow("labels are the edition's own text")
            << QByteArray("@choice radio: r&d=R&D | ops") << QList<int>{Qt::Key_Space} << "r&d"
            << QStringList{"R&&D", "ops"};
    }

    void choicesRecordTheirValues()
    {
        QFETCH(QByteArray, directive);
        QFETCH(QList<int>, keys);
        QFETCH(QString, recorded);
        QFETCH(QStringList, labels);
        WizardWindow w("(Choice)\npick=Which one?\n" + directive + "\nafter=And then?\n", LogicConfig);
        auto *choice = w.form->findChild<ChoiceBox *>(QStringLiteral("choiceBox"));
        QVERIFY(choice && choice->isVisible());
        QVERIFY(!w.ui().answerBox()->isVisible());
        QCOMPARE(accessibleOf(choice)->text(QAccessible::Name), QStringLiteral("Which one?"));
        QStringList shown;
        if (auto *list = choice->findChild<QComboBox *>(QStringLiteral("choiceList"))) {
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->itemText(i));
            QCOMPARE(list->currentIndex(), -1);
        } else {
            for (int i = 1;
                 auto *button = choice->findChild<QAbstractButton *>(QStringLiteral("choiceOption%1").arg(i));
                 ++i) {
                shown.append(button->text());
                QVERIFY(!button->isChecked());
            }
        }
        QCOMPARE(shown, labels);
        QVERIFY(choice->isAncestorOf(QApplication::focusWidget()));
        for (const int key : keys)
            press(key);
        w.nextByKeyboard();
        QCOMPARE(w.form->session().answerText(QStringLiteral("pick")), recorded);
        QCOMPARE(w.shownQuestion(), QStringLiteral("And then?"));
        // Back again, the choice shows what was recorded, and the answer box is back for a plain
        // question.
        w.previousByKeyboard();
        QCOMPARE(w.shownQuestion(), QStringLiteral("Which one?"));
        QVERIFY(choice->isVisible());
        QCOMPARE(choice->value(), recorded);
    }

    void aChoiceLeftEmptyIsRefusedInWords()
    {
        WizardWindow w("(Choice)\npick=Which one?\n@choice radio: a | b\nafter=And then?\n", LogicConfig);
        w.nextByKeyboard();
        QCOMPARE(w.shownQuestion(), QStringLiteral("Which one?"));
        const auto *status = w.form->findChild<QLabel *>(QStringLiteral("answerStatus"));
        QVERIFY(status->isVisible());
        QVERIFY(!status->text().isEmpty());
    }

    void questionsFollowTheAnswers()
    {
        WizardWindow w(OfferVars, LogicConfig);
        // A person: the company question is not asked, and not counted.
        press(Qt::Key_Space);
        w.nextByKeyboard();
        QCOMPARE(w.shownQuestion(), QStringLiteral("Whom do you write to?"));
        QCOMPARE(w.form->session().askedQuestionCount(), 4);
        QCOMPARE(w.shownNumber(), 2);
        // A company after all: it is asked, right after the choice.
        w.previousByKeyboard();
        press(Qt::Key_Down);
        w.nextByKeyboard();
        QCOMPARE(w.shownQuestion(), QStringLiteral("What is the company called?"));
        QCOMPARE(w.form->session().askedQuestionCount(), 5);
    }

    void theGroupTableByKeyboard()
    {
        WizardWindow w(OfferVars, LogicConfig);
        auto *table = goToTheItems(w);
        QVERIFY(table && table->isVisible());
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Amount"));
        QCOMPARE(table->rowCount(), 0);
        // Without rows the focus waits on Add a Row; Ctrl++ adds one and goes into its first cell.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("groupAddRowButton"));
        press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), table);
        typeCell(QStringLiteral("Design"));
        typeCell(QStringLiteral("2"));
        typeCell(QStringLiteral("150"));
        QCOMPARE(w.recorded(QStringLiteral("item")), QStringLiteral("1"));
        QCOMPARE(w.recorded(QStringLiteral("what.1")), QStringLiteral("Design"));
        QCOMPARE(w.recorded(QStringLiteral("numberofprice.1")), QStringLiteral("150"));
        // The amount is worked out, shown, and cannot be typed in.
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("300"));
        QVERIFY(!(table->item(0, 3)->flags() & Qt::ItemIsEditable));
        // Tab from the last cell leaves the table.
        QCOMPARE(table->currentColumn(), 3);
        press(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != table);

        // A second row; a price that is no number is refused in words, and not recorded.
        press(Qt::Key_Plus, Qt::ControlModifier);
        typeCell(QStringLiteral("Hosting"));
        typeCell(QStringLiteral("1"));
        typeCell(QStringLiteral("lots"));
        const auto *status = w.form->findChild<QLabel *>(QStringLiteral("groupStatus"));
        QVERIFY(status->isVisible());
        QVERIFY2(status->text().startsWith(QStringLiteral("Row 2, At what price?")),
                 qPrintable(status->text()));
        QVERIFY(w.recorded(QStringLiteral("numberofprice.2")).isEmpty());
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("lots"));
        table->setCurrentCell(1, 2);
        table->setFocus();
        typeCell(QStringLiteral("40"));
        QVERIFY(status->isHidden());
        QCOMPARE(w.recorded(QStringLiteral("numberofprice.2")), QStringLiteral("40"));

        // Move the second row up, by its key; then remove the first (now Hosting).
        table->setCurrentCell(1, 0);
        table->setFocus();
        press(Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(w.recorded(QStringLiteral("what.1")), QStringLiteral("Hosting"));
        QCOMPARE(w.recorded(QStringLiteral("what.2")), QStringLiteral("Design"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Hosting"));
        QCOMPARE(table->currentRow(), 0);
        press(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.recorded(QStringLiteral("item")), QStringLiteral("1"));
        QCOMPARE(w.recorded(QStringLiteral("what.1")), QStringLiteral("Design"));
        QCOMPARE(table->rowCount(), 1);

        // Next leaves the complete table; the total is shown read-only on the page of its section.
        w.nextByKeyboard();
        QCOMPARE(w.shownQuestion(), QStringLiteral("How do you close?"));
        const auto *values = w.form->findChild<QLabel *>(QStringLiteral("computedValues"));
        QVERIFY(values->isVisible());
        QCOMPARE(values->text(), QStringLiteral("Total: 300"));
    }

    // The keys that move on take a cell still being typed in with them: it is recorded first, as
    // Tab would have recorded it, and one press moves on; a cell refused there stops the move.
    void movingOnWithACellOpen()
    {
        WizardWindow w(OfferVars, LogicConfig);
        auto *table = goToTheItems(w);
        press(Qt::Key_Plus, Qt::ControlModifier);
        typeCell(QStringLiteral("Design"));
        typeCell(QStringLiteral("2"));
        typeIntoCell(QStringLiteral("15"));
        // The cell's editor has the keys.
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(table->isAncestorOf(QApplication::focusWidget()));
        w.nextByKeyboard();
        QCOMPARE(w.recorded(QStringLiteral("numberofprice.1")), QStringLiteral("15"));
        QCOMPARE(w.shownQuestion(), QStringLiteral("How do you close?"));

        w.previousByKeyboard();
        QCOMPARE(table->rowCount(), 1);
        table->setCurrentCell(0, 2);
        table->setFocus();
        typeIntoCell(QStringLiteral("lots"));
        w.nextByKeyboard();
        QVERIFY(w.shownQuestion() != QStringLiteral("How do you close?"));
        QCOMPARE(w.recorded(QStringLiteral("numberofprice.1")), QStringLiteral("15"));
        const auto *status = w.form->findChild<QLabel *>(QStringLiteral("groupStatus"));
        QVERIFY(status->isVisible());

        // Saving takes the cell being typed in too.
        table->setCurrentCell(0, 2);
        table->setFocus();
        typeIntoCell(QStringLiteral("20"));
        QVERIFY(table->isAncestorOf(QApplication::focusWidget()));
        w.dialogs->savePaths.enqueue(w.edition.baseDir() + QStringLiteral("/offer.abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1);
        QCOMPARE(w.recorded(QStringLiteral("numberofprice.1")), QStringLiteral("20"));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QVERIFY(status->isHidden());
    }

    void theOutlineFollowsAndGoes()
    {
        WizardWindow w(OfferVars, LogicConfig);
        auto *tree = w.form->findChild<QTreeWidget *>(QStringLiteral("outlineTree"));
        QVERIFY(tree->isVisible());
        QCOMPARE(outlineEntries(tree),
                 (QStringList{"Client, no answer yet", "  Who is it for?, no answer yet",
                              "  Whom do you write to?, no answer yet", "Items (rows: 0), answered",
                              "Total, no answer yet", "  How do you close?, no answer yet"}));
        press(Qt::Key_Down);
        w.nextByKeyboard();
        // The company's question comes in; the choice is marked answered; the current one chosen.
        QCOMPARE(outlineEntries(tree).mid(0, 3),
                 (QStringList{"Client, no answer yet", "  Who is it for?, answered",
                              "  What is the company called?, no answer yet"}));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("What is the company called?"));
        // Return on an entry goes there, and the focus to its answer.
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(2)->child(0));
        press(Qt::Key_Return);
        QCOMPARE(w.shownQuestion(), QStringLiteral("How do you close?"));
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());

        // F9 hides it, and the next window remembers.
        press(Qt::Key_F9);
        QVERIFY(!tree->isVisible());
        WizardWindow again(OfferVars, LogicConfig);
        QVERIFY(again.form->findChild<QWidget *>(QStringLiteral("outlinePanel"))->isHidden());
        QVERIFY(!again.form->findChild<QAction *>(QStringLiteral("outlineAction"))->isChecked());
        // Build with answers missing shows it again, with what is missing.
        press(Qt::Key_B, Qt::ControlModifier);
        QVERIFY(again.form->findChild<QWidget *>(QStringLiteral("outlinePanel"))->isVisible());
        const auto *note = again.form->findChild<QLabel *>(QStringLiteral("outlineMissingNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Questions without an answer yet: 3."));
    }

    void theReviewShowsEveryAnswerAndLinksBack()
    {
        WizardWindow w(OfferVars, LogicConfig);
        w.form->session().setAnswers(NameValueList::fromText(
            "kind=company\ncompany=Acme\nitem=2\nwhat.1=Design\nnumberofquantity.1=2\n"
            "numberofprice.1=10\nwhat.2=Hosting\nnumberofquantity.2=1\n"
            "numberofprice.2=5\n"));
        press(Qt::Key_R, Qt::ControlModifier);
        auto *review = w.form->findChild<QTextBrowser *>(QStringLiteral("reviewText"));
        QVERIFY(review->isVisible());
        QVERIFY(!w.ui().answerBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), review);
        const QString text = review->toPlainText();
        // The choice by its label, the company asked, the missing answers marked, the group as a
        // table with its amounts, the total worked out.
        for (const char *expected :
             {"A company", "Acme", "No answer yet", "Design", "Hosting", "20", "Total: 25"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QStringLiteral(" in ") + text));
        QCOMPARE(text.count(QStringLiteral("No answer yet")), 2);
        // Tab to the first link and Return: back at that question.
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        QVERIFY(!review->isVisible());
        QCOMPARE(w.shownQuestion(), QStringLiteral("Who is it for?"));

        // Build from the review: the answers are missing, and the window says which.
        press(Qt::Key_R, Qt::ControlModifier);
        QTest::mouseClick(w.form->findChild<QAbstractButton *>(QStringLiteral("reviewBuildButton")),
                          Qt::LeftButton);
        const QStringList asked = w.dialogs->texts(ScriptedDialogs::Kind::Confirmation);
        QVERIFY(!asked.isEmpty());
        QVERIFY2(asked.last().contains(QStringLiteral("Whom do you write to?")), qPrintable(asked.last()));
    }

    // A field that is a choice is chosen in its cell, by the arrows or an option's first letter,
    // and the cell shows the option's label while it records the value.
    void aChoiceInATableIsChosen()
    {
        const QByteArray vars = "(Items)\n"
                                "@repeat item 1..3 : Item\n"
                                "what=What is it?\n"
                                "unit=Counted in?\n"
                                "@choice list: h=Hours | d=Days\n"
                                "billed=Billed?\n"
                                "@yesno\n";
        WizardWindow w(vars, LogicConfig);
        auto *table = w.form->findChild<QTableWidget *>(QStringLiteral("groupTable"));
        QVERIFY(table && table->isVisible());
        if (table->rowCount() == 0)
            press(Qt::Key_Plus, Qt::ControlModifier);
        table->setCurrentCell(0, 0);
        table->setFocus();
        typeCell(QStringLiteral("Design"));
        QCOMPARE(table->currentColumn(), 1);
        press(Qt::Key_F2);
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("groupChoiceCell"));
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown.append(box->itemText(i));
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("Hours"), QStringLiteral("Days")}));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(w.recorded(QStringLiteral("unit.1")), QStringLiteral("d"));
        press(Qt::Key_Tab);
        QCOMPARE(table->item(0, 1)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Days"));
        const QModelIndex unit = table->model()->index(0, 1);
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForIndex(unit));
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(unit.data(), QLocale()), QStringLiteral("Days"));

        // Yes or No, by its first letter; the empty entry takes the answer back.
        QCOMPARE(table->currentColumn(), 2);
        typeIntoCell(QStringLiteral("y"));
        QCOMPARE(w.recorded(QStringLiteral("billed.1")), QStringLiteral("yes"));
        press(Qt::Key_Home);
        QVERIFY(w.recorded(QStringLiteral("billed.1")).isEmpty());
        press(Qt::Key_Tab);
        QVERIFY(w.form->findChild<QLabel *>(QStringLiteral("groupStatus"))->isHidden());
        // The review shows the label too.
        press(Qt::Key_R, Qt::ControlModifier);
        const QString review = w.form->findChild<QTextBrowser *>(QStringLiteral("reviewText"))->toPlainText();
        const QStringList cells = review.split(u'\n');
        QVERIFY2(cells.contains(QStringLiteral("Days")) && !cells.contains(QStringLiteral("d")),
                 qPrintable(review));
    }

    // The buttons under a table keep their whole labels: on one line where they fit, else on
    // as many lines as they need (a narrow window, long labels, a large scale).
    void theTableButtonsAreNeverCut()
    {
        WizardWindow w(OfferVars, LogicConfig);
        auto *table = goToTheItems(w);
        QWidget *group = table->parentWidget();
        const QList<QAbstractButton *> buttons{
            group->findChild<QAbstractButton *>(QStringLiteral("groupAddRowButton")),
            group->findChild<QAbstractButton *>(QStringLiteral("groupRemoveRowButton")),
            group->findChild<QAbstractButton *>(QStringLiteral("groupMoveUpButton")),
            group->findChild<QAbstractButton *>(QStringLiteral("groupMoveDownButton"))};
        for (const int width : {900, 420, 260}) {
            group->resize(width, 400);
            QApplication::processEvents();
            QSet<int> lines;
            for (const QAbstractButton *button : buttons) {
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1 at %2").arg(button->objectName()).arg(width)));
                QVERIFY(button->geometry().right() < group->width());
                lines.insert(button->y());
            }
            QVERIFY(width < 900 || lines.size() == 1);
            QVERIFY(width > 260 || lines.size() > 1);
        }
    }

    // A review longer than the window is read by the keyboard: Page Down and Page Up scroll it
    // wherever the focus is on the page, End and Home go to its ends.
    void theReviewScrollsByKeyboard()
    {
        WizardWindow w(OfferVars, LogicConfig);
        w.form->session().setAnswers(NameValueList::fromText(
            "kind=company\ncompany=Acme\nname=" +
            QString(40, u'x').replace(QStringLiteral("x"), QStringLiteral("line\\n")) +
            "\nitem=5\nwhat.1=Design\nwhat.2=Hosting\nwhat.3=Care\nwhat.4=Shop\nwhat.5=Texts\n"));
        w.form->resize(w.form->minimumSizeHint());
        press(Qt::Key_R, Qt::ControlModifier);
        auto *review = w.form->findChild<QTextBrowser *>(QStringLiteral("reviewText"));
        QScrollBar *bar = review->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the review fits the window: no scrolling to test");
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        const int page = bar->value();
        press(Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        // From a link, and from the buttons under the review.
        press(Qt::Key_Tab);
        press(Qt::Key_PageDown);
        QCOMPARE(bar->value(), page);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        w.form->findChild<QAbstractButton *>(QStringLiteral("reviewBackButton"))->setFocus();
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_PageUp);
        QCOMPARE(bar->value(), bar->maximum() - page);
    }

    // The fixture edition: a choice whose options are an answer list's entries.
    void choicesFromAnAnswerList()
    {
        const QString fixture = QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/logic-edition/");
        const auto read = [&fixture](const QString &name) {
            QFile file(fixture + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        WizardWindow w(read(QStringLiteral("vars.txt")), read(QStringLiteral("config.txt")),
                       {{QStringLiteral("Lists/services.txt"), read(QStringLiteral("Lists/services.txt"))}});
        QVERIFY(w.form->session().hasQuestionModel());
        // A private client without a discount: the services are the fifth question asked.
        w.form->session().setAnswers(
            NameValueList::fromText(QStringLiteral("clienttype=private\ndiscount=no\n")));
        QVERIFY(w.form->session().setQueuePosition(4));
        QCOMPARE(w.shownQuestion(), QStringLiteral("Which services does the offer cover?"));
        auto *choice = w.form->findChild<ChoiceBox *>(QStringLiteral("choiceBox"));
        QCOMPARE(choice->kind(), ChoiceKind::Checkboxes);
        QStringList labels;
        for (int i = 1; i <= 3; ++i)
            labels.append(
                choice->findChild<QAbstractButton *>(QStringLiteral("choiceOption%1").arg(i))->text());
        QCOMPARE(labels, (QStringList{"Design", "Development", "Hosting"}));
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        w.nextByKeyboard();
        QCOMPARE(w.form->session().answerText(QStringLiteral("services")), QStringLiteral("Development"));
    }

    void aWindowWithoutLogicStaysAsItWas()
    {
        WizardWindow w("(Letter)\nname=Your name?\n@choice radio: a | b\n");
        for (const char *name : {"outlinePanel", "reviewPage", "reviewButton", "outlineButton", "choiceBox"})
            QVERIFY2(w.form->findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
        press(Qt::Key_F9);
        press(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(w.form->findChild<QWidget *>(QStringLiteral("outlinePanel"))->isHidden());
        QVERIFY(w.form->findChild<QWidget *>(QStringLiteral("reviewPage"))->isHidden());
        // The "@" line is a question as it always was.
        QVERIFY(w.ui().answerBox()->isVisible());
        QCOMPARE(w.form->session().askedQuestionCount(), 2);
    }
};

PELKO_TEST(QuestionLogicWindowTest)
#include "QuestionLogicWindowTest.moc"
