#include "WizardWindow.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The answers files in the window's recovery folder (their locks left out).
QStringList RecoveryFiles()
{
    QStringList files = QDir(WizardWindow::recoveryFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".lock")); });
    return files;
}

// Ends the window the way a crash would, leaving its files, and starts another on the same
// edition and data folder, answering the restore offer with `restore`.
void CrashAndStartAgain(WizardWindow &w, bool restore)
{
    w.form.reset();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->restoreAnswers.enqueue(restore);
    w.dialogs = dialogs.get();
    w.form = std::make_unique<MainWindow>(w.edition.baseDir(), std::move(dialogs));
    w.form->show();
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    // A few seconds after typing, and at once at Next, the answers are written; once nothing is
    // unsaved (a save, New, a close) the file goes.
    void answersAreKeptWhileUnsaved()
    {
        WizardWindow w(ThreeTwoFourVars());
        QVERIFY(RecoveryFiles().isEmpty());
        w.type(QStringLiteral("one"));
        QVERIFY(RecoveryFiles().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 10000);

        const QString path = w.edition.baseDir() + QStringLiteral("/saved.abc");
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().saveProjectButton(), Qt::LeftButton);
        QVERIFY(RecoveryFiles().isEmpty());

        w.answerAndNext(QStringLiteral("two"));
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QTest::mouseClick(w.ui().newProjectButton(), Qt::LeftButton);
        QVERIFY(RecoveryFiles().isEmpty());

        w.answerAndNext(QStringLiteral("three"));
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::Cancel);
        QVERIFY(!w.form->close());
        QCOMPARE(RecoveryFiles().size(), 1);
        w.dialogs->unsavedChoices.enqueue(Dialogs::UnsavedChoice::DontSave);
        QVERIFY(w.form->close());
        QVERIFY(RecoveryFiles().isEmpty());
    }

    void leftBehindAnswersAreOffered_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Restore") << true;
        QTest::newRow("Discard") << false;
    }

    void leftBehindAnswersAreOffered()
    {
        QFETCH(bool, restore);
        WizardWindow w(ThreeTwoFourVars());
        const QString path = w.edition.baseDir() + QStringLiteral("/letter.abc");
        QFile project(path);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("q1=saved\n");
        project.close();
        w.dialogs->openPaths.enqueue(path);
        QTest::mouseClick(w.ui().openProjectButton(), Qt::LeftButton);
        w.answerAndNext(QStringLiteral("changed"));
        QCOMPARE(RecoveryFiles().size(), 1);
        const auto written = [] {
            QFile file(QDir(WizardWindow::recoveryFolder()).filePath(RecoveryFiles().value(0)));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray atNext = written();
        // Typed in the box, not yet recorded: it is kept too, a moment later.
        w.type(QStringLiteral("in the box"));
        QTRY_VERIFY_WITH_TIMEOUT(written() != atNext, 10000);

        CrashAndStartAgain(w, restore);
        const QStringList offers = w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer);
        QCOMPARE(offers.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Restore the answers not saved at \\d\\d:\\d\\d\\?$"))
                     .match(offers.first())
                     .hasMatch(),
                 qPrintable(offers.first()));
        if (restore) {
            QCOMPARE(w.recorded(QStringLiteral("q1")), QStringLiteral("changed"));
            QCOMPARE(w.recorded(QStringLiteral("q2")), QStringLiteral("in the box"));
            QCOMPARE(w.form->session().projectPath(), path);
            QVERIFY(w.form->session().hasUnsavedChanges());
            QCOMPARE(ShownTitle(*w.form), QStringLiteral("Letters - letter.abc*"));
            // They are the new window's to keep now.
            QCOMPARE(RecoveryFiles().size(), 1);
        } else {
            QVERIFY(w.form->session().answers().isEmpty());
            QVERIFY(!w.form->session().hasUnsavedChanges());
            QVERIFY(RecoveryFiles().isEmpty());
        }
        // Whatever the answer, the same answers are never offered twice.
        CrashAndStartAgain(w, true);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::RestoreOffer).size(), restore ? 1 : 0);
    }
};

PELKO_TEST(RecoveryTest)
#include "RecoveryTest.moc"
