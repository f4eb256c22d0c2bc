/*
 * Constructs the main form over an edition with one word list and calls ReplaceVars directly,
 * checking that the text is filled in place.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "gui/window/MainForm.h"

#include <QTest>

// Builds started from the window fill templates with the edition's own answer lists.
class MainFormReplaceVarsTest : public QObject
{
    Q_OBJECT

private slots:
    void fillsFromAnswersAndTheEditionsLists()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\n");
        // A single entry leaves one possible result for [colours].
        edition.write(QStringLiteral("Lists/Colours.txt"), "red\n");
        TPelkoMainForm form(edition.baseDir(), std::make_unique<ScriptedDialogs>());

        const NameValueList answers(QStringList{QStringLiteral("name=ann lee")});
        // NAME finds the answer stored as name, so case does not matter; capwords turns "ann lee"
        // into "Ann Lee".
        QString text = QStringLiteral("[NAME capwords] likes [colours].");
        form.ReplaceVars(answers, okTXT, text);
        QCOMPARE(text, QStringLiteral("Ann Lee likes red."));
        QCOMPARE(answers.lines(), QStringList{QStringLiteral("name=ann lee")});
    }
};

PELKO_TEST(MainFormReplaceVarsTest)
#include "MainFormReplaceVarsTest.moc"
