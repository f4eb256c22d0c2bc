#include "WizardWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/FloatProgressBar.h"
#include "gui/controls/JumpTrackBox.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QListWidget>

namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// What shows the control: a control that stands in for its parent's focus (the jump box's
// number field) shows it through the parent's frame.
QImage lookOf(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    return (parent && parent->focusProxy() == control ? parent : control)->grab().toImage();
}

// Tabs from the focused control round to it again. Every stop must have a name a screen reader
// can read and must look different while it has the focus. Returns the stops in order.
QList<QWidget *> walkTabStops(const WizardWindow &w)
{
    QList<QWidget *> stops;
    QWidget *start = QApplication::focusWidget();
    QWidget *current = start;
    do {
        // A label stops once per link, so a control may come more than once.
        if (!current || stops.size() > 40) {
            qWarning("Tab did not come round: %s", current ? qPrintable(current->objectName()) : "nothing");
            return {};
        }
        stops.append(current);
        const QString name =
            current->objectName().isEmpty() ? current->metaObject()->className() : current->objectName();
        if (accessibleName(current).trimmed().isEmpty())
            qWarning("no accessible name: %s", qPrintable(name));
        w.waitForAnimations();
        const QImage focused = lookOf(current);
        QTest::keyClick(current, Qt::Key_Tab);
        w.waitForAnimations();
        if (lookOf(current) == focused)
            qWarning("no visible focus mark: %s", qPrintable(name));
        current = QApplication::focusWidget();
    } while (current != start);
    return stops;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget->objectName());
    return names;
}

// Every warning of the walk counts as a failure.
struct FailOnWarnings {
    FailOnWarnings() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
};

} // namespace

// Whatever Tab reaches shows that it has the focus and has a name a screen reader can read.
class FocusAndNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyStopOfTheWindowShowsItsFocus()
    {
        WizardWindow w("(About <a href='https://example.org/s'>you</a>)\nname=Your name?\n"
                       "sign=See <a href='https://example.org/tips'>tips</a> and <a "
                       "href='https://example.org/more'>more</a>.\n");
        w.answerAndNext(QStringLiteral("Ada"));
        w.type(QStringLiteral("Yours"));
        w.next(); // every question answered: Build is on
        QVERIFY(w.ui().buildButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        FailOnWarnings strict;
        const QList<QWidget *> stops = walkTabStops(w);
        // The links of the section name and the question (each link a stop of its own), the tool
        // bar, the answer box and the navigation.
        QCOMPARE(namesOf(stops),
                 QStringList({"answerBox", "previousButton", "questionJumpStrip", "nextButton",
                              "newProjectButton", "openProjectButton", "recentProjectsButton",
                              "saveProjectButton", "buildButton", "supportButton", "faqButton",
                              "tutorialsButton", "sectionLabel", "questionLabel", "questionLabel"}));
    }

    void everyStopOfTheJumpCalloutShowsItsFocus()
    {
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        w.answerAndNext(QStringLiteral("1"));
        w.type(QStringLiteral("2"));
        QTest::keyClick(w.ui().answerBox(), Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(w.ui().questionJumpBox()->isVisible(), 5000);
        QCOMPARE(QApplication::focusWidget(), w.ui().jumpTrackBox()->numberBox());
        FailOnWarnings strict;
        QCOMPARE(namesOf(walkTabStops(w)), QStringList({"numberBox", "closeJumpButton"}));
        QCOMPARE(accessibleName(w.ui().closeJumpButton()), QStringLiteral("Close"));
    }

    void everyStopOfTheBuildPanelShowsItsFocus()
    {
        WizardWindow w("(S)\nname=Your name?\n", [](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Letter.txt"), "[name]");
            edition.write(QStringLiteral("Templates/Letter.html"), "[name]");
        });
        w.type(QStringLiteral("Ada"));
        w.next();
        QTest::keyClick(w.ui().answerBox(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(w.ui().buildPanel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ui().templateList());
        FailOnWarnings strict;
        QCOMPARE(namesOf(walkTabStops(w)),
                 QStringList({"templateList", "buildDocumentButton", "finishButton", "documentKindList"}));
    }

    void tooltipsNameTheKeys()
    {
        WizardWindow w("(S)\na=First?\nb=Second?\n");
        const auto keys = [](QKeySequence::StandardKey key) {
            return QKeySequence(key).toString(QKeySequence::NativeText);
        };
        const QList<std::pair<QWidget *, QString>> expected{
            {w.ui().newProjectButton(), keys(QKeySequence::New)},
            {w.ui().openProjectButton(), keys(QKeySequence::Open)},
            {w.ui().saveProjectButton(), keys(QKeySequence::Save)},
            {w.ui().buildButton(), QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText)},
            {w.ui().tutorialsButton(), keys(QKeySequence::HelpContents)},
            {w.ui().nextButton(), QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)},
            {w.ui().previousButton(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText)},
            {w.ui().questionJumpStrip(),
             QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)},
            {w.ui().buildDocumentButton(), QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)},
            {w.ui().finishButton(), QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)},
            {w.ui().closeJumpButton(), QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)},
        };
        for (const auto &[control, key] : expected)
            QVERIFY2(control->toolTip().contains(key),
                     qPrintable(control->objectName() + ": " + control->toolTip()));
        for (QWidget *control : {w.ui().supportButton(), w.ui().faqButton(), w.ui().viewDocumentButton()})
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));

        // Ctrl+B opens the build panel once the answers are complete.
        w.answerAndNext(QStringLiteral("1"));
        w.type(QStringLiteral("2"));
        w.next();
        QTest::keyClick(w.ui().answerBox(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(w.ui().buildPanel()->isVisible());
    }

    void progressSaysWhereTheUserIs()
    {
        WizardWindow w(threeTwoFourVars());
        QCOMPARE(w.ui().progressBar()->toolTip(), QStringLiteral("Question 1 of 9"));
        w.answerAndNext(QStringLiteral("1"));
        w.answerAndNext(QStringLiteral("2"));
        w.answerAndNext(QStringLiteral("3"));
        QCOMPARE(w.ui().progressBar()->toolTip(), QStringLiteral("Question 4 of 9"));
        QCOMPARE(w.ui().progressBar()->accessibleDescription(), QStringLiteral("Question 4 of 9"));
        // The answer box tells a screen reader which question it answers.
        QCOMPARE(accessibleName(w.ui().answerBox()), QStringLiteral("Answer"));
        QCOMPARE(w.ui().answerBox()->accessibleDescription(), QStringLiteral("Question 4"));
    }

    void linksTakeTheWindowsAccent()
    {
        WizardWindow w("(S)\nq=<a href='https://example.org'>LINKLINKLINK</a>\n");
        const QImage shown = w.ui().questionLabel()->grab().toImage();
        const QColor accent(0x2F, 0x80, 0xED);
        bool found = false;
        for (int y = 0; y < shown.height() && !found; ++y)
            for (int x = 0; x < shown.width() && !found; ++x)
                found = shown.pixelColor(x, y) == accent;
        QVERIFY(found);
    }
};

PELKO_TEST(FocusAndNamesTest)
#include "FocusAndNamesTest.moc"
