#include "BuildWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/JumpTrackBox.h"

#include <QAccessible>
#include <QDoubleSpinBox>
#include <QToolButton>

namespace {

QAccessibleInterface *accessibleOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return accessible;
}

// What the window's announcers said to screen readers while it lives: each time one was shown
// anew (what a screen reader speaks a notification on), its role and name as the accessibility
// tree gave them then.
class ToldToScreenReaders : public QObject
{
public:
    explicit ToldToScreenReaders(const QWidget &window)
    {
        for (QWidget *announcer : window.findChildren<QWidget *>(QStringLiteral("announcer")))
            announcer->installEventFilter(this);
    }

    QStringList announcements() const { return m_said; }
    void clear() { m_said.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(watched);
            if (accessible && accessible->role() == QAccessible::Notification)
                m_said.append(accessible->text(QAccessible::Name));
            else
                m_said.append(QStringLiteral("(not a notification)"));
        }
        return false;
    }

private:
    QStringList m_said;
};

// Every control a user reaches, and what a screen reader calls it.
struct Named {
    QWidget *control;
    QAccessible::Role role;
    QString name;
};

} // namespace

// What a screen reader meets in the window: a name and a role for every control, nothing of a
// panel that is not shown, and a word on each new question.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasANameAndARole()
    {
        BuildWindow w([](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Letter.txt"), "[name]");
        });
        const WindowProbe ui = w.ui();
        const auto toolButton = [&w](const char *name) {
            return w.form->findChild<QToolButton *>(QLatin1String(name));
        };
        const QList<Named> window{
            {ui.newProjectButton(), QAccessible::Button, "New project"},
            {ui.openProjectButton(), QAccessible::Button, "Open a project"},
            {toolButton("recentProjectsButton"), QAccessible::ButtonMenu, "Recent projects"},
            {ui.saveProjectButton(), QAccessible::Button, "Save the answers"},
            {ui.buildButton(), QAccessible::Button, "Build a document"},
            {ui.supportButton(), QAccessible::Button, "Support"},
            {ui.faqButton(), QAccessible::Button, "Frequently asked questions"},
            {ui.tutorialsButton(), QAccessible::Button, "Tutorials"},
            {ui.sectionLabel(), QAccessible::StaticText, "Letter"},
            {ui.questionLabel(), QAccessible::StaticText, "Your name?"},
            {ui.answerBox(), QAccessible::EditableText, "Answer"},
            {ui.previousButton(), QAccessible::Button, "Previous question"},
            {ui.questionJumpStrip(), QAccessible::Slider, "Go to a question"},
            {ui.nextButton(), QAccessible::Button, "Next question"},
            {ui.progressBar(), QAccessible::ProgressBar, "Progress"},
        };
        for (const Named &named : window) {
            QVERIFY(named.control);
            QAccessibleInterface *accessible = accessibleOf(named.control);
            const QString shown = named.control->objectName();
            QVERIFY2(accessible->role() == named.role, qPrintable(shown));
            QCOMPARE(accessible->text(QAccessible::Name), named.name);
            QVERIFY2(!accessible->state().invisible, qPrintable(shown));
        }
        // The strip tells where in the questions the user is.
        QAccessibleValueInterface *place = accessibleOf(ui.questionJumpStrip())->valueInterface();
        QVERIFY(place);
        QCOMPARE(place->currentValue().toInt(), 1);
        QCOMPARE(place->minimumValue().toInt(), 1);
        QCOMPARE(place->maximumValue().toInt(), 1);

        w.openPanel();
        const QList<Named> panel{
            {ui.buildPanel(), QAccessible::Pane, "Build a document"},
            {ui.documentKindList(), QAccessible::List, "Kind of document"},
            {ui.templateList(), QAccessible::List, "Templates"},
            {ui.buildDocumentButton(), QAccessible::Button, "Build the chosen template"},
            {ui.viewDocumentButton(), QAccessible::Button, "View the saved document"},
            {ui.finishButton(), QAccessible::Button, "Finish"},
        };
        for (const Named &named : panel) {
            QAccessibleInterface *accessible = accessibleOf(named.control);
            QVERIFY2(accessible->role() == named.role, qPrintable(named.control->objectName()));
            QCOMPARE(accessible->text(QAccessible::Name), named.name);
        }
        QTest::mouseClick(ui.finishButton(), Qt::LeftButton);

        w.ui().questionJumpBox()->open(ui.questionJumpStrip());
        QTRY_VERIFY(ui.questionJumpBox()->isVisible());
        const QList<Named> jump{
            {ui.questionJumpBox(), QAccessible::Pane, "Go to a question"},
            {ui.jumpTrackBox()->numberBox(), QAccessible::SpinBox, "Question number"},
            {ui.closeJumpButton(), QAccessible::Button, "Close"},
        };
        for (const Named &named : jump) {
            QAccessibleInterface *accessible = accessibleOf(named.control);
            QVERIFY2(accessible->role() == named.role, qPrintable(named.control->objectName()));
            QCOMPARE(accessible->text(QAccessible::Name), named.name);
        }
    }

    // A pop-up that is not shown offers nothing: its lists would say their items are showing and
    // focused.
    void hiddenPanelsOfferNothing()
    {
        BuildWindow w([](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Letter.txt"), "[name]");
            edition.write(QStringLiteral("Templates/Note.txt"), "[name]");
        });
        QAccessibleInterface *panel = accessibleOf(w.ui().buildPanel());
        QAccessibleInterface *jump = accessibleOf(w.ui().questionJumpBox());
        for (QAccessibleInterface *hidden : {panel, jump}) {
            QVERIFY(hidden->state().invisible);
            QCOMPARE(hidden->childCount(), 0);
            QCOMPARE(hidden->child(0), nullptr);
        }
        // The window's own tree does not reach the template list either.
        QList<QAccessibleInterface *> reached{accessibleOf(w.form.get())};
        for (qsizetype i = 0; i < reached.size(); ++i)
            for (int child = 0; child < reached.at(i)->childCount(); ++child)
                if (QAccessibleInterface *found = reached.at(i)->child(child))
                    reached.append(found);
        for (const QAccessibleInterface *found : reached)
            QVERIFY2(found->object() != w.ui().templateList(), "the hidden template list is reached");

        w.openPanel();
        QVERIFY(!panel->state().invisible);
        QVERIFY(panel->childCount() > 0);
        QAccessibleInterface *templates = accessibleOf(w.ui().templateList());
        QCOMPARE(panel->indexOfChild(templates) >= 0, true);
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(panel->childCount(), 0);
    }

    // The focus stays in the answer box from question to question: a screen reader is told of
    // each new one, of a refusal the page says in words, and of the last answer.
    void newQuestionsAndRefusalsAreAnnounced()
    {
        WizardWindow w("(About you)\nname=Your <b>name</b>?\n(Letter)\ndatesent=Sent on?\n");
        ToldToScreenReaders told(*w.form);
        w.next();
        QCOMPARE(told.announcements(), QStringList{"This question needs an answer."});
        told.clear();
        w.type(QStringLiteral("Ada"));
        w.next();
        QCOMPARE(told.announcements(), QStringList{"Question 2 of 2. Letter: Sent on?"});
        told.clear();
        w.previous();
        QCOMPARE(told.announcements(), QStringList{"Question 1 of 2. About you: Your name?"});
        w.next();
        told.clear();
        w.type(QStringLiteral("1/2/2026"));
        w.next();
        QCOMPARE(told.announcements(),
                 QStringList{"Every question has an answer. Build (Ctrl+B) makes a document from them."});
        // The strip's place follows the question shown.
        QCOMPARE(accessibleOf(w.ui().questionJumpStrip())->valueInterface()->currentValue().toInt(), 2);
    }
};

PELKO_TEST(AccessibilityTest)
#include "AccessibilityTest.moc"
