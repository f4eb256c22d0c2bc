/*
 * Checks how the window's open and save panels for projects depend on the edition's project
 * extension. Scripted dialogs stand in for the real panels: they take queued paths as the user's
 * choice and record the filter and suffix they were shown with.
 */
#include "WizardWindow.h"
#include "common/TestRegistry.h"

class FilePanelsTest : public QObject
{
    Q_OBJECT

private slots:
    void panelsOfferTheFilterAndReportThePath()
    {
        WizardWindow w("(S)\nq=Q?\n");
        FileDialog &open = w.form->projectOpenPanel();
        w.dialogs->openPaths.enqueue(QStringLiteral("/x/My plan.abc"));
        QVERIFY(w.ui().openProjectByDialog(open));
        QCOMPARE(open.fileName, QStringLiteral("/x/My plan.abc"));

        FileDialog &save = w.form->projectSavePanel();
        // No save path is queued, so the scripted panel acts as cancelled: the call returns false
        // and fileName stays empty, yet the panel still counts as shown.
        QVERIFY(!w.ui().saveProjectByDialog(save)); // cancelled
        QCOMPARE(save.fileName, QString());
        QCOMPARE(w.dialogs->shown.size(), 2);
        QCOMPARE(w.dialogs->shown.at(0).kind, ScriptedDialogs::Kind::OpenPanel);
        QCOMPARE(w.dialogs->shown.at(0).text, QStringLiteral("Project Files (*.abc)"));
        QCOMPARE(w.dialogs->shown.at(1).kind, ScriptedDialogs::Kind::SavePanel);
        QCOMPARE(w.dialogs->shown.at(1).text, QStringLiteral("Project Files (*.abc)"));
        QCOMPARE(w.dialogs->lastSaveSuffix, QStringLiteral("abc"));
    }

    void withoutAnExtensionOpenShowsNothingAndSaveIsUnrestricted()
    {
        WizardWindow w("(S)\nq=Q?\n", "app_name=Letters\nproject_extension=\n");
        QVERIFY(!w.ui().openProjectByDialog(w.form->projectOpenPanel()));
        // A cancelled panel would return false as well; only the empty record proves that none was
        // opened.
        QVERIFY(w.dialogs->shown.isEmpty());

        w.dialogs->savePaths.enqueue(QStringLiteral("/x/anything"));
        QVERIFY(w.ui().saveProjectByDialog(w.form->projectSavePanel()));
        QCOMPARE(w.form->projectSavePanel().fileName, QStringLiteral("/x/anything"));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{QString()});
        QCOMPARE(w.dialogs->lastSaveSuffix, QString());
    }
};

PELKO_TEST(FilePanelsTest)
#include "FilePanelsTest.moc"
