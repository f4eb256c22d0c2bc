#include "BuildWindow.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/StringFns.h"
#include "core/session/ProjectFile.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace {

// How a step went for the user: the longest the event loop went without turning (no paint, no
// timer) and how long the whole step took, in milliseconds.
struct StepTimes {
    qint64 longestStall = -1;
    qint64 duration = -1;
};

// Runs `step` from the event loop, as a click comes, waits until `done` and a little beyond for
// what follows it, and says how it went; a duration of -1 when `done` never came.
StepTimes timesOf(const std::function<void()> &step, const std::function<bool()> &done)
{
    QElapsedTimer sinceTurn;
    QElapsedTimer sinceStart;
    qint64 longest = 0;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] { longest = std::max(longest, sinceTurn.restart()); });
    sinceStart.start();
    sinceTurn.start();
    turns.start();
    QTimer::singleShot(0, step);
    if (!QTest::qWaitFor(done, 60000))
        return {};
    QTest::qWait(200);
    return {std::max(longest, sinceTurn.elapsed()), sinceStart.elapsed()};
}

} // namespace

// An answer of 50 MB in a project: the window opens it, shows it and builds from it without
// ever freezing, and keeps it whole. The box shows such an answer in part, read-only.
class LargeAnswerTest : public QObject
{
    Q_OBJECT

private slots:
    void fiftyMegabyteAnswerNeverFreezesTheWindow_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("line");
        const QString lines =
            QStringLiteral("All work and no play makes a dull letter. 0123456789 abcdefghij\n");
        const QString oneLine =
            QStringLiteral("All work and no play makes a dull letter. 0123456789 abcdefghij ");
        QTest::newRow("many lines") << "name" << lines;
        QTest::newRow("one line") << "name" << oneLine;
        // A date or number question refuses such an answer: the window says so at once and at
        // Build, and still saves it as it came.
        QTest::newRow("date, many lines") << "dateofletter" << lines;
        QTest::newRow("number, one line") << "numberofpages" << oneLine;
    }

    void fiftyMegabyteAnswerNeverFreezesTheWindow()
    {
        QFETCH(QString, variable);
        QFETCH(QString, line);
        const bool plain = variable == u"name";
        QTemporaryDir out;
        QString big;
        big.reserve(50'000'000 + line.size());
        while (big.size() < 50'000'000)
            big += line;
        big = big.trimmed();
        NameValueList answers;
        answers.setValue(variable, escapeAnswer(big));
        answers.setValue(QStringLiteral("town"), QStringLiteral("Lisbon"));
        const QString project = out.filePath(QStringLiteral("big.abc"));
        writeProjectFile(project, answers);
        const QString letter = out.filePath(QStringLiteral("letter.txt"));

        // A build may grow to 16 times its template and 16 MiB more: this one has room for the answer.
        const QByteArray padding = QByteArray(2'500'000, '.') + '\n';
        WizardWindow w("(Letter)\n" + variable.toUtf8() + "=Your answer?\ntown=Your town?\n",
                       [&](const TestEdition &edition) {
                           edition.write(QStringLiteral("Templates/Letter.txt"),
                                         "[" + variable.toUtf8() + "]\n" + padding);
                       });
        QList<StepTimes> steps;
        QStringList stepNames;
        w.dialogs->openPaths.enqueue(project);
        stepNames << QStringLiteral("open");
        steps << timesOf([&] { QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton); },
                         [&] { return w.form->session().projectPath() == project; });
        // Shown in part, read-only, and said so.
        QVERIFY(w.ui().answerBox()->isReadOnly());
        QVERIFY(w.ui().clearAnswerButton()->isVisible());
        QVERIFY(w.shownAnswer().size() < 20'000);
        QVERIFY(big.startsWith(w.shownAnswer().chopped(1)));
        QCOMPARE(w.form->session().isCurrentAnswerRefused(), !plain);
        // Clear stays in reach in the smallest window.
        w.form->resize(w.form->minimumSizeHint());
        QTRY_COMPARE(w.form->size(), w.form->minimumSizeHint());
        const QWidget *page = w.ui().questionPage();
        const QAbstractButton *clear = w.ui().clearAnswerButton();
        QVERIFY(page->rect().contains(QRect(clear->mapTo(page, QPoint(0, 0)), clear->size())));
        QVERIFY(w.ui().answerBox()->height() >= 40);
        QVERIFY(w.ui().answerBox()->geometry().bottom() < clear->mapTo(page, QPoint(0, 0)).y());
        if (plain) {
            stepNames << QStringLiteral("next") << QStringLiteral("previous");
            steps << timesOf([&] { w.next(); }, [&] { return w.form->session().currentVar() == u"town"; });
            steps << timesOf([&] { w.previous(); },
                             [&] { return w.form->session().currentVar() == u"name"; });
            QVERIFY(w.ui().answerBox()->isReadOnly());

            w.dialogs->savePaths.enqueue(letter);
            stepNames << QStringLiteral("build panel");
            steps << timesOf(
                [&] { QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton); },
                [&] { return !w.ui().isCheckingTemplates() && w.ui().buildPanel()->isVisible(); });
            const QList<QListWidgetItem *> text =
                w.ui().documentKindList()->findItems(QStringLiteral("TXT"), Qt::MatchExactly);
            QCOMPARE(text.size(), 1);
            w.ui().documentKindList()->setCurrentItem(text.constFirst());
            w.ui().templateList()->setCurrentRow(0);
            stepNames << QStringLiteral("build");
            steps << timesOf([&] { QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton); },
                             [&] { return !w.dialogs->savePaths.size() && !w.ui().isBuilding(); });
            QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error).join(u'|').left(500), QString());
            QVERIFY(getFileToString(letter) == big + u'\n' + QString::fromLatin1(padding));
            QVERIFY(!w.form->session().hasUnsavedChanges());
            QTest::keyClick(w.ui().buildPanel(), Qt::Key_Escape);
            QTRY_VERIFY(!w.ui().buildPanel()->isVisible());
        } else {
            // Build names the refused answer by its beginning and offers to go to it.
            w.next();
            QCOMPARE(w.form->session().currentVar(), variable);
            w.dialogs->confirmAnswers.enqueue(true);
            stepNames << QStringLiteral("build");
            steps << timesOf(
                [&] { QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton); },
                [&] { return w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).size() == 1; });
            const QString refusal = w.dialogs->texts(ScriptedDialogs::Kind::Confirmation).value(0);
            QVERIFY2(refusal.contains(variable + QStringLiteral(": ") + big.left(80) + u'\n'),
                     qPrintable(refusal.left(500)));
            QVERIFY(!w.ui().buildPanel()->isVisible());
        }
        // Saved as it came, under another name.
        const QString copy = out.filePath(QStringLiteral("copy.abc"));
        w.dialogs->savePaths.enqueue(copy);
        stepNames << QStringLiteral("save");
        steps << timesOf([&] { QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton); },
                         [&] { return w.form->session().projectPath() == copy; });
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QVERIFY(readProjectFile(copy).value(variable) == escapeAnswer(big));
        // Every step came to its end, and the window kept turning while the file was read: a read
        // on the user-interface thread stalls for the whole step. How short the stalls are is
        // the window benchmark's (bench/window), which reads this line.
        QStringList shown;
        for (const StepTimes &times : steps) {
            QVERIFY(times.duration >= 0);
            shown << QStringLiteral("%1 of %2").arg(times.longestStall).arg(times.duration);
        }
        qInfo("stalls in ms (%s): %s", qPrintable(stepNames.join(u", ")), qPrintable(shown.join(u", ")));
        QVERIFY2(steps.constFirst().longestStall * 2 < steps.constFirst().duration,
                 qPrintable(shown.constFirst()));
        if (!plain)
            return;

        // Clear gives the box back for another answer, which replaces the long one.
        QTest::mouseClick(w.ui().clearAnswerButton(), Qt::LeftButton);
        QVERIFY(!w.ui().answerBox()->isReadOnly());
        QVERIFY(!w.ui().clearAnswerButton()->isVisible());
        QCOMPARE(w.shownAnswer(), QString());
        w.type(QStringLiteral("ann lee"));
        w.next();
        QCOMPARE(w.form->session().answerText(QStringLiteral("name")), QStringLiteral("ann lee"));
        QVERIFY(w.form->session().hasUnsavedChanges());
    }
};

PELKO_TEST(LargeAnswerTest)
#include "LargeAnswerTest.moc"
