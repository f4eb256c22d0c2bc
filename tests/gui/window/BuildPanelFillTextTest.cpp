/*
 * Fills one text through a build panel, using a throwaway data folder, and checks that answers and
 * answer lists both reach the result.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"
#include "gui/window/BuildPanel.h"

#include <QTest>

// Builds started from the build panel fill templates with the edition's own answer lists.
class BuildPanelFillTextTest : public QObject
{
    Q_OBJECT

private slots:
    void fillsFromAnswersAndTheEditionsLists()
    {
        TestEdition edition;
        edition.write(QStringLiteral("Lists/Colours.txt"), "red\n");
        ProjectSession session;
        ScriptedDialogs dialogs;
        QWidget window;
        BuildPanel panel(session, dialogs, &window, &window);
        panel.setDataFolder(edition.dataDir());

        const NameValueList answers(QStringList{QStringLiteral("name=ann lee")});
        // "ann lee" becomes "Ann Lee" through capwords; [colours] has no answer, so the list's
        // single line, "red", fills it.
        QString text = QStringLiteral("[NAME capwords] likes [colours].");
        panel.fillText(answers, okTXT, text);
        QCOMPARE(text, QStringLiteral("Ann Lee likes red."));
        // Filling must not add the list's "red" to the caller's answers.
        QCOMPARE(answers.lines(), QStringList{QStringLiteral("name=ann lee")});
    }
};

PELKO_TEST(BuildPanelFillTextTest)
#include "BuildPanelFillTextTest.moc"
