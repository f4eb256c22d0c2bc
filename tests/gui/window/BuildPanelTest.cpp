/*
 * Drives the build panel by clicks, keys, resizes and helper calls, and checks what the user would
 * then see. A test passes its window a function that fills the test edition with template files,
 * opens the panel, and reads back the kinds, template lines, focus and recorded dialogs. Every
 * test method makes its own window, so the tests can run in any order. Two tests take their cases
 * from a method of the same name ending in _data, which Qt Test calls first. Layout, animation and
 * builds finish in the event loop and are waited for with the QTRY macros; other effects are
 * checked at once.
 */
#include "BuildWindow.h"
#include "common/TestRegistry.h"
#include "core/checker/TemplateChecker.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/FloatAnimation.h"
#include "gui/controls/Image.h"
#include "gui/controls/KitIcons.h"

#include <QEnterEvent>
#include <QTimer>

namespace {

// Writes each named template, or makes a folder for a name ending in "/"; the content does not
// matter to the catalogue.
std::function<void(const TestEdition &)> templates(const QStringList &names)
{
    // The list is captured by value because the returned function runs after the caller's
    // temporary list is gone. A failing QVERIFY returns from this lambda alone, so the test that
    // called it still goes on.
    return [names](const TestEdition &edition) {
        for (const QString &name : names) {
            // A folder whose name looks like a template, such as "Letters.docx/", lets a test see
            // how the catalogue treats it. mkpath also makes missing parents and succeeds when the
            // folder already exists.
            if (name.endsWith(u'/'))
                QVERIFY(QDir().mkpath(edition.dataDir() + QStringLiteral("Templates/") + name));
            else
                edition.write(QStringLiteral("Templates/") + name, "[name]\n");
        }
    };
}

} // namespace

// The build panel: the catalogue in the kind list, the template list, and opening and closing.
class BuildPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void kindsWithoutTemplatesAreHiddenAndTheFirstShownIsChosen_data()
    {
        // A row gives the files to write, the kinds expected to show in list order, the kind
        // chosen on opening and the lines listed for it.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("no HTML") << QStringList{"A.txt", "B.docx", "C.pptx"}
                                 << QStringList{"TXT", "DOCX", "PPTX"} << "TXT" << QStringList{"A"};
        QTest::newRow("only HTML") << QStringList{"Letter.html"} << QStringList{"HTML"} << "HTML"
                                   << QStringList{"Letter"};
        // README has no extension, so it must add neither a kind nor a line.
        QTest::newRow("only PPTX") << QStringList{"Deck.pptx", "README"} << QStringList{"PPTX"} << "PPTX"
                                   << QStringList{"Deck"};
        // The extension is matched without regard to case: "Offer.DOCX" counts as DOCX and its
        // line loses the extension.
        QTest::newRow("extension in capitals")
            << QStringList{"Offer.DOCX"} << QStringList{"DOCX"} << "DOCX" << QStringList{"Offer"};
        // A second dot in the name keeps a file out: "Offer.final.docx" gives no line, and so DOCX
        // stays hidden. With nothing shown, the chosen kind is empty.
        QTest::newRow("no usable template")
            << QStringList{"Offer.final.docx", "README"} << QStringList() << "" << QStringList();
        // With no names the loop in templates() does not run, so it makes no Templates folder.
        QTest::newRow("no Templates folder") << QStringList() << QStringList() << "" << QStringList();
    }

    void kindsWithoutTemplatesAreHiddenAndTheFirstShownIsChosen()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, kinds);
        BuildWindow w(templates(files));
        w.openPanel();
        QCOMPARE(w.shownKinds(), kinds);
        QTEST(w.selectedKind(), "chosen");
        QTEST(w.templateLines(), "lines");
        // The first line must be the selected one. value(0) gives an empty string for an empty
        // list, so the rows without templates also pass through here, expecting an empty
        // selection.
        QCOMPARE(w.selectedTemplate(), w.templateLines().value(0));

        // The kinds shown stand side by side from the left edge.
        int left = 0;
        // Going through the expected captions skips the hidden kinds, which shows that they leave
        // no gap. Three kinds must start at 0, 55 and 110.
        for (const QString &caption : kinds) {
            const QRect place = w.ui().documentKindList()->visualItemRect(w.kind(caption));
            QCOMPARE(place.left(), left);
            QCOMPARE(place.width(), 55);
            // QRect::right() is left + width - 1, so an item at 0 with width 55 ends at 54 and the
            // next one starts at 55.
            left = place.right() + 1;
        }
        // Hidden kinds cannot be chosen.
        for (int row = 0; row < w.ui().documentKindList()->count(); ++row) {
            const QListWidgetItem *item = w.ui().documentKindList()->item(row);
            QCOMPARE(item->flags().testFlag(Qt::ItemIsSelectable), !item->isHidden());
        }
    }

    void choosingAKindListsItsTemplates()
    {
        // "A.txt" and "A.TXT" must be two files, which needs a file system that tells case apart.
        // The name ".txt" has nothing before its extension and gives an empty line, and the folder
        // "Letters.docx" is listed like a file.
        BuildWindow w(templates({"A.txt", "A.TXT", ".txt", "Letter.html", "Letters.docx/"}));
        w.openPanel();
        QCOMPARE(w.shownKinds(), (QStringList{"TXT", "HTML", "DOCX"}));
        QStringList txt = w.templateLines();
        // Sorting keeps the order of the two equal names and the empty one out of the comparison.
        txt.sort();
        QCOMPARE(txt, (QStringList{"", "A", "A"}));

        // Changing the current kind must refill the template list at once and select its first
        // line, since nothing is waited for here.
        w.ui().documentKindList()->setCurrentItem(w.kind(QStringLiteral("HTML")));
        QCOMPARE(w.templateLines(), QStringList{QStringLiteral("Letter")});
        QCOMPARE(w.selectedTemplate(), QStringLiteral("Letter"));
        w.ui().documentKindList()->setCurrentItem(w.kind(QStringLiteral("DOCX")));
        QCOMPARE(w.templateLines(), QStringList{QStringLiteral("Letters")});
    }

    void toolBarBuildOpensAndClosesThePanel()
    {
        BuildWindow w(templates({"A.txt"}));
        QVERIFY(!w.ui().buildPanel()->isVisible());
        w.openPanel();
        QVERIFY(w.ui().buildPanel()->lockLayer()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ui().templateList());

        // The button that opens the panel also closes it, and the keyboard must go back to the
        // answer box so that typing can go on.
        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());

        // Finish and Escape close it the same way.
        w.openPanel();
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        w.openPanel();
        // The key goes to whichever widget has the focus after opening, as it would for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ui().answerBox());
        QVERIFY(w.dialogs->shown.isEmpty());
    }

    // In a short window the panel gives up template lines, never its foot; it grows back.
    void panelStaysWithinAShortWindow()
    {
        BuildWindow w(templates({"A.txt", "B.txt"}));
        // The height is taken while the window still has its normal size, before the panel is
        // opened; it is the value the panel must return to at the end.
        const int fullHeight = w.ui().buildPanel()->height();
        w.form->resize(w.form->width(), w.form->minimumSizeHint().height());
        w.openPanel();
        // geometry() is in the coordinates of the parent, so this comparison relies on the panel
        // being a direct child of the form.
        QTRY_VERIFY(w.form->rect().contains(w.ui().buildPanel()->geometry()));
        QVERIFY(w.ui().buildPanel()->height() < fullHeight);
        QVERIFY(w.ui().templateList()->height() > 0);
        QVERIFY(w.ui().buildDocumentButton()->isVisible());

        // The height of 1000 is meant to leave room for the whole panel, which must then regain
        // its earlier height exactly.
        w.form->resize(w.form->width(), 1000);
        QTRY_COMPARE(w.ui().buildPanel()->height(), fullHeight);
    }

    void refusedAnswerKeepsThePanelClosed()
    {
        // The text after "|||" is what the window shows when the answer to that question is
        // refused, as the dialog check below expects.
        WizardWindow w("(Letter)\nname=Your name?\ndateofletter=Date?|||Type the date like 12/31/2026.\n");
        w.answerAndNext(QStringLiteral("ann"));
        w.answerAndNext(QStringLiteral("1/2/2026"));
        // Both questions are answered first, so Build is enabled and the refusal below comes from
        // the new text, not from a disabled button.
        QVERIFY(w.ui().buildButton()->isEnabled());
        // "soon" is typed without moving on, so the click on Build is what first has to judge it.
        w.clearAnswer();
        w.type(QStringLiteral("soon"));

        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        QVERIFY(!w.ui().buildPanel()->isVisible());
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 QStringList{QStringLiteral("Type the date like 12/31/2026.")});
        QVERIFY(w.ui().missingAnswerMark()->isVisible());
        // The mark is eased in by an animation, so its end is waited for, while its visibility is
        // checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(uxAni(w.ui().missingAnswerMark())->isEasedIn(), 5000);
        // The refused text must not replace the earlier good answer.
        QCOMPARE(w.recorded(QStringLiteral("dateofletter")), QStringLiteral("1/2/2026"));
    }

    void pointingAtBuildStopsItsShake()
    {
        BuildWindow w(templates({"A.txt"}));
        TUXAni *shake = uxAni(w.ui().buildIcon());
        shake->shakeBriefly(0);
        // Without this check the test could pass on a shake that had not started.
        QVERIFY(shake->shakeRestartTimer()->isActive());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // The pointer enters the button, while the shake belongs to its icon. sendEvent returns
        // after the event is handled, so the result can be checked without waiting.
        QApplication::sendEvent(w.ui().buildButton(), &enter);
        QVERIFY(!shake->shakeRestartTimer()->isActive());
        QVERIFY(!shake->posAnimation()->running());
    }

    void withoutTemplatesBuildDoesNothing()
    {
        BuildWindow w(templates({}));
        w.openPanel();
        // With no template selected the build must stop before any dialog. The panel stays open
        // and View stays off.
        w.build(QString());
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(w.ui().buildPanel()->isVisible());
        QVERIFY(!w.ui().viewDocumentButton()->isEnabled());
    }

    void theKeyboardGoesRoundThePanelAndReturnBuilds()
    {
        OwnTemporaryFolder temp;
        // The DOCX template is built for real, so it is written by writeDocxTemplate; templates()
        // would put plain text under that name.
        BuildWindow w([](const TestEdition &edition) {
            templates({"A.txt"})(edition);
            writeDocxTemplate(edition, QStringLiteral("Templates/B.docx"), "[name]");
        });
        w.openPanel();
        QStringList order;
        // The focus is noted before Tab is pressed. Four stops take four rounds, and the fifth
        // shows that the focus has come back to the first.
        for (int i = 0; i < 5; ++i) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // View is off until a document is saved.
        QCOMPARE(order, (QStringList{"templateList", "buildDocumentButton", "finishButton",
                                     "documentKindList", "templateList"}));

        // The arrows pass over the hidden HTML.
        w.ui().documentKindList()->setFocus();
        QTest::keyClick(w.ui().documentKindList(), Qt::Key_Right);
        QCOMPARE(w.selectedKind(), QStringLiteral("DOCX"));
        QCOMPARE(w.templateLines(), QStringList{QStringLiteral("B")});
        w.ui().templateList()->setFocus();
        QTest::keyClick(w.ui().templateList(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);
        // One dialog in all means that the build asked where to save and reported nothing else.
        QCOMPARE(w.dialogs->shown.size(), 1);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel),
                 QStringList{QStringLiteral("Word document (*.docx)")});
    }

    // The panel opens with a kind and a template chosen, and Return builds wherever the keyboard
    // is in it; on Finish it closes the panel.
    void returnBuildsWhereverTheKeyboardIs_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("builds");
        QTest::newRow("template list") << "templateList" << true;
        QTest::newRow("kinds") << "documentKindList" << true;
        QTest::newRow("Build") << "buildDocumentButton" << true;
        QTest::newRow("Finish") << "finishButton" << false;
    }

    void returnBuildsWhereverTheKeyboardIs()
    {
        QFETCH(QString, focused);
        QFETCH(bool, builds);
        BuildWindow w(templates({"A.txt", "B.txt"}));
        // The panel is opened here by Ctrl+B from the answer box, which covers the shortcut as
        // well.
        QTest::keyClick(w.ui().answerBox(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(w.ui().buildPanel()->isVisible());
        QCOMPARE(w.selectedKind(), QStringLiteral("TXT"));
        QCOMPARE(w.selectedTemplate(), QStringLiteral("A"));
        // The row names the control by its object name; the check below stops the test before a
        // null pointer is used.
        QWidget *control = w.form->findChild<QWidget *>(focused);
        QVERIFY(control);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Return);
        // A button shows itself pressed a moment first.
        if (builds)
            QTRY_COMPARE_WITH_TIMEOUT(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1, 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!w.ui().buildPanel()->isVisible(), 5000);
        // A build started by Return must end before the window is destroyed with the test.
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);
        // Counting again after the wait also covers Finish, where closing the panel must not have
        // opened a save panel.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), builds ? 1 : 0);
    }

    // Each template is checked while the panel is open: one with findings is marked and lists
    // them in its tooltip; a sound one shows nothing.
    void templatesWithFindingsAreMarked()
    {
        // Sound.txt has no findings. Faulty.txt has two, one for a name no question defines and
        // one for the misspelt "capwrods". Offer.docx has one, its bracket left open.
        BuildWindow w([](const TestEdition &edition) {
            edition.write(QStringLiteral("Templates/Sound.txt"), "Dear [name capwords]\n");
            edition.write(QStringLiteral("Templates/Faulty.txt"), "Dear [nobody]\nYours, [name capwrods]\n");
            writeDocxTemplate(edition, QStringLiteral("Templates/Offer.docx"), "Dear [name");
        });
        w.openPanel();
        // QIcon has no comparison of its own, so the icons are compared as images drawn at the
        // same size.
        const QImage mark = kitIcon(QStringLiteral("warning")).pixmap(16, 16).toImage();
        // The expected findings come from running the checker directly on the same file, so the
        // test does not depend on their wording.
        const auto findingsOf = [&w](const QString &fileName) {
            return TemplateChecker(w.form->dataFolder())
                .check(w.form->dataFolder() + "Templates/" + fileName);
        };
        // The item is looked up afresh by its text on every call, so no item pointer is kept while
        // the list is refilled.
        const auto expectShown = [&](const QList<TemplateFinding> &findings, const QString &line) {
            const QList<QListWidgetItem *> found = w.ui().templateList()->findItems(line, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            const QListWidgetItem *item = found.constFirst();
            // Both sides are true or false together: findings require the mark, and no findings
            // require that it is absent.
            QCOMPARE(item->icon().pixmap(16, 16).toImage() == mark, !findings.isEmpty());
            QCOMPARE(item->toolTip().isEmpty(), findings.isEmpty());
            // The findings are looked for in the accessible description, while the tooltip is
            // checked here just for being empty or not.
            const QString described = item->data(Qt::AccessibleDescriptionRole).toString();
            for (const TemplateFinding &finding : findings)
                QVERIFY2(described.contains(describeFinding(finding)), qPrintable(described));
        };

        w.choose(QStringLiteral("TXT"));
        const QList<TemplateFinding> faulty = findingsOf(QStringLiteral("Faulty.txt"));
        QCOMPARE(faulty.size(), 2);
        expectShown(faulty, QStringLiteral("Faulty"));
        expectShown({}, QStringLiteral("Sound"));
        // Markup in a finding shows as written, not as formatting.
        QVERIFY(w.ui()
                    .templateList()
                    ->findItems("Faulty", Qt::MatchExactly)
                    .constFirst()
                    ->toolTip()
                    .contains(QStringLiteral("[nobody]")));
        w.choose(QStringLiteral("DOCX"));
        const QList<TemplateFinding> offer = findingsOf(QStringLiteral("Offer.docx"));
        QCOMPARE(offer.size(), 1);
        expectShown(offer, QStringLiteral("Offer"));

        // Mended while the panel was closed, the template is checked again when it reopens.
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        // "Dear [name]" uses a known name and no modifier, so the same line must lose both its
        // mark and its tooltip.
        w.edition.write(QStringLiteral("Templates/Faulty.txt"), "Dear [name]\n");
        w.openPanel();
        w.choose(QStringLiteral("TXT"));
        expectShown({}, QStringLiteral("Faulty"));
    }

    void anExtensionNoBuilderTakesIsRefused()
    {
        BuildWindow w(templates({"A.txt"}));
        // Only a kind list whose captions were changed can name such an extension.
        w.kind(QStringLiteral("TXT"))->setText(QStringLiteral("RTF"));
        w.openPanel();
        // The file is refused before the user is asked where to save, so no save panel may appear.
        // The message gives the extension in lower case although the caption is "RTF".
        w.build(QStringLiteral("/nowhere/A.rtf"));
        QCOMPARE(
            w.dialogs->texts(ScriptedDialogs::Kind::Information),
            QStringList{QStringLiteral("This file cannot be processed (.rtf). Please choose another file.")});
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).isEmpty());
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after the
// class, as the last line does.
PELKO_TEST(BuildPanelTest)
#include "BuildPanelTest.moc"
