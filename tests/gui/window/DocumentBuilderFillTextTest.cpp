/*
 * Checks that a DocumentBuilder given an edition's data folder fills placeholders in a text both
 * from the user's answers and from the edition's own lists, without touching the answers
 * themselves.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "core/session/ProjectSession.h"
#include "gui/window/DocumentBuilder.h"

#include <QTest>

// The window's builds fill templates with the edition's own answer lists.
class DocumentBuilderFillTextTest : public QObject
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
        DocumentBuilder builder(session, dialogs, nullptr, &window);
        builder.setDataFolder(edition.dataDir());

        const NameValueList answers(QStringList{QStringLiteral("name=ann lee")});
        QString text = QStringLiteral("[NAME capwords] likes [colours].");
        // fillText rewrites `text` in place. [NAME capwords] finds "name" despite its capitals and
        // turns "ann lee" into "Ann Lee"; [colours] has no answer, so its "red" can only come from
        // Lists/Colours.txt.
        builder.fillText(answers, okTXT, text);
        QCOMPARE(text, QStringLiteral("Ann Lee likes red."));
        QCOMPARE(answers.lines(), QStringList{QStringLiteral("name=ann lee")});
    }
};

PELKO_TEST(DocumentBuilderFillTextTest)
#include "DocumentBuilderFillTextTest.moc"
