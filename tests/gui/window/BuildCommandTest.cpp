/*
 * Presses the build panel's buttons in a real window and checks what follows: the save panel or
 * error box shown, the file written, the session's unsaved state and the View button. Builds go on
 * after the click returns, so tests wait for isBuilding() to end before judging a result. Replies
 * to dialogs are queued beforehand, and the dialogs shown are read back afterwards. Many tests
 * also hold an OwnTemporaryFolder and expect it empty at the end, whether the build succeeded,
 * failed or was stopped. LibreOffice is replaced by small shell scripts, chosen through the
 * PELKO_SOFFICE environment variable.
 */
#include "BuildWindow.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/window/EventHook.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A stand-in for LibreOffice in `folder`: a shell script that runs `body` with $last set to the
// document it is given. Its path; empty when it could not be written.
QString standInLibreOffice(const QTemporaryDir &folder, const QByteArray &body)
{
    const QString program = folder.filePath(QStringLiteral("soffice"));
    QFile script(program);
    // The loop in the script's second line runs through its arguments and does nothing, which
    // leaves $last holding the final one. The body can then name its document without knowing what
    // options come before it.
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\nfor last; do :; done\n" + body) < 0)
        return {};
    // Closing flushes the buffered script to disk before anything tries to run it.
    script.close();
    // Without the execute permission the script could not be started, so a failure here also gives
    // the empty path that callers check for.
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ? program
                                                                                         : QString();
}

// Starts the box for a text template that cannot be used; a blank line and a reason follow it.
// ErrorProcessing, for office templates, is the whole text of its box.
const QString CannotUse =
    QStringLiteral("Cannot use the specified template file. Please choose another file.");
const QString ErrorProcessing = QStringLiteral("Error processing template file.");

// A text and an office template of one line each: "Letter" under TXT and "Letter" under DOCX.
void letterTemplates(const TestEdition &edition)
{
    // The answer to [name] is "ann lee" in these tests, and capwords turns it into "Ann Lee".
    edition.write(QStringLiteral("Templates/Letter.txt"), "Dear [name capwords]\n");
    writeDocxTemplate(edition, QStringLiteral("Templates/Letter.docx"), "Dear [name capwords]");
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker rather than empty bytes, so a comparison with expected
    // content fails visibly and a missing file is not mistaken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The panel's Build: from the chosen template through the save panel to the saved document,
// with every failure's box, and the window responsive and intact meanwhile.
class BuildCommandTest : public QObject
{
    Q_OBJECT

private slots:
    // Follows View through its whole cycle: off at first, on when a build is saved, off again as
    // soon as the selection it belongs to changes. The path of the saved document outlives each of
    // those changes.
    void savedDocumentEnablesViewAndOnlyItsPanelKeepsItEnabled()
    {
        QTemporaryDir out;
        BuildWindow w([](const TestEdition &edition) {
            // The extension in capitals: on this file system it names another file than ".docx".
            writeDocxTemplate(edition, QStringLiteral("Templates/Offer.DOCX"), "Dear [name capwords]");
            edition.write(QStringLiteral("Templates/Note.txt"), "[name caps]");
            // A second text template, so that the selection can move within one kind further down.
            edition.write(QStringLiteral("Templates/Memo.txt"), "memo");
        });
        OwnTemporaryFolder temp;
        // Proves that the file system tells the two spellings apart. Where it does not, opening
        // the template under a lower-case name would work by accident and the test would show
        // nothing.
        QVERIFY(!QFileInfo::exists(w.edition.dataDir() + QStringLiteral("Templates/Offer.docx")));
        QVERIFY(w.form->session().hasUnsavedChanges());

        QAbstractButton *view = w.ui().viewDocumentButton();
        TUXAni *viewShake = uxAni(w.ui().viewDocumentIcon());
        QElapsedTimer sinceEnabled;
        // Starts as true so that the later check fails if the button is never enabled;
        // sinceEnabled stays invalid in that case too.
        bool shakingWhenEnabled = true;
        // Catches the very moment View comes on, which polling afterwards would miss. It returns
        // false so that the button still receives the event.
        onEvent(view, QEvent::EnabledChange, [&](QEvent *) {
            if (view->isEnabled()) {
                sinceEnabled.start();
                shakingWhenEnabled = viewShake->shakeRestartTimer()->isActive();
            }
            return false;
        });

        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        QCOMPARE(w.selectedTemplate(), QStringLiteral("Offer"));
        const QString offer = out.filePath(QStringLiteral("offer.docx"));
        w.build(offer);

        QCOMPARE(w.dialogs->shown.size(), 1);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel),
                 QStringList{QStringLiteral("Word document (*.docx)")});
        QCOMPARE(w.dialogs->lastSaveSuffix, QStringLiteral("docx"));
        const FileDialog &panel = w.ui().documentBuilder()->documentSavePanel();
        // The builder's own filter has the form "name|pattern", while the dialogs above received
        // the name part alone. Both are in lower case although the template ends in ".DOCX".
        QCOMPARE(panel.filter, QStringLiteral("Word document (*.docx)|*.docx"));
        QCOMPARE(panel.defaultExt, QStringLiteral("docx"));
        QCOMPARE(panel.fileName, offer);
        QVERIFY2(docxText(offer).contains("<w:t>Dear Ann Lee</w:t>"), docxText(offer).constData());
        QCOMPARE(temp.entries(), QStringList());

        // Saved: the answers count as saved, View is on at once and shakes half a second later.
        QCOMPARE(w.form->session().lastSavedDocument(), offer);
        // The answers were not saved to a project; the finished document alone makes the session
        // count them as saved.
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QVERIFY(view->isEnabled());
        QVERIFY(sinceEnabled.isValid());
        QVERIFY(!shakingWhenEnabled);
        // The timer was still idle when View came on and must start by itself later. The upper
        // limit is generous for slow machines; the next line holds the real bound of 500 ms.
        QTRY_VERIFY_WITH_TIMEOUT(viewShake->shakeRestartTimer()->isActive(), 10000);
        QVERIFY(sinceEnabled.elapsed() >= 500);
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(w.dialogs->opened, QStringList{offer});

        // Another kind, another template, or the panel opened anew: View is off again, while
        // the saved document's path stays.
        w.ui().documentKindList()->setCurrentItem(w.kind(QStringLiteral("TXT")));
        QVERIFY(!view->isEnabled());
        const QString note = out.filePath(QStringLiteral("note.txt"));
        w.build(note);
        QVERIFY(view->isEnabled());
        // View belongs to the template just built, so moving to the other row turns it off even
        // though note.txt is still on disk.
        w.ui().templateList()->setCurrentRow(1);
        QVERIFY(!view->isEnabled());
        w.ui().templateList()->setCurrentRow(0);
        w.build(note);
        QVERIFY(view->isEnabled());
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        w.openPanel();
        QVERIFY(!view->isEnabled());
        QCOMPARE(w.form->session().lastSavedDocument(), note);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty());
    }

    // A build counts as saving its answers, and closing asks nothing; the answers are kept all the
    // same, newest first beneath Open, and open as a new project whose answers are unsaved.
    void answersOfABuildAreKeptAndOfferedBeneathOpen()
    {
        QTemporaryDir out;
        BuildWindow w(letterTemplates);
        QVERIFY(w.form->session().hasUnsavedChanges());
        QMenu *menu = w.form->findChild<QMenu *>(QStringLiteral("recentProjectsMenu"));
        QVERIFY(menu);
        // The entries below the recent projects.
        const auto offered = [menu] {
            // Emitting the signal lets the menu bring its entries up to date as it does before
            // opening, without a pop-up that would have to be closed.
            emit menu->aboutToShow();
            QStringList texts;
            bool below = false;
            for (const QAction *action : menu->actions()) {
                // Once the titled separator is met, `below` stays true, so the recent projects
                // above it are left out and everything after it is collected.
                below = below || (action->isSeparator() && action->text() == u"Answers of documents built");
                if (below && !action->isSeparator())
                    texts.append(action->text());
            }
            return texts;
        };
        QCOMPARE(offered(), QStringList());
        w.openPanel();
        w.choose(QStringLiteral("TXT"));
        w.build(out.filePath(QStringLiteral("Offer letter.txt")));
        QVERIFY(!w.form->session().hasUnsavedChanges());
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        // Changes the answer between the two builds. With equal answers the test could not tell
        // which build an entry brings back.
        w.previous();
        w.clearAnswer();
        w.answerAndNext(QStringLiteral("bo bright"));
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        w.build(out.filePath(QStringLiteral("Second & last.docx")));
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        QVERIFY(!w.form->session().hasUnsavedChanges());

        // Matches an ending such as ", 5 Apr 14:07": a day of one or two digits, one word, and a
        // time of two digits each. The exact moment is left open because it depends on when the
        // test runs.
        const QRegularExpression when(QStringLiteral(R"(, \d{1,2} \S+ \d\d:\d\d$)"));
        const QStringList texts = offered();
        QCOMPARE(texts.size(), 2);
        // A single & in a menu text marks the shortcut letter, so the & of the file name has to be
        // doubled to show as itself. The newest build comes first.
        QVERIFY2(texts.at(0).startsWith(QStringLiteral("Answers of Second && last.docx, ")) &&
                     when.match(texts.at(0)).hasMatch(),
                 qPrintable(texts.at(0)));
        QVERIFY2(texts.at(1).startsWith(QStringLiteral("Answers of Offer letter.txt, ")) &&
                     when.match(texts.at(1)).hasMatch(),
                 qPrintable(texts.at(1)));

        // The answers of the first build come back as a new project, unsaved. Nothing was unsaved
        // after the second build: no question first.
        menu->actions().constLast()->trigger();
        // The later build used "bo bright", so finding "ann lee" shows that each entry keeps the
        // answers its own document was built from.
        QCOMPARE(w.recorded(QStringLiteral("name")), QStringLiteral("ann lee"));
        QVERIFY(w.form->session().hasUnsavedChanges());
        // The answers come without a project file: the path is empty, and the title shows a new
        // project with the asterisk of unsaved changes.
        QCOMPARE(w.form->session().projectPath(), QString());
        QCOMPARE(shownTitle(*w.form), QStringLiteral("Letters - New Project*"));
        QVERIFY(w.ui().buildButton()->isEnabled());
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges), QStringList());
    }

    void cancelledSavePanelShowsNothingAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << QStringLiteral("TXT");
        QTest::newRow("office") << QStringLiteral("DOCX");
    }

    void cancelledSavePanelShowsNothingAndLeavesNothing()
    {
        QFETCH(QString, kind);
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(kind);
        // An empty path plays a user who cancels the save panel.
        w.build(QString());

        // The save panel is the one dialog shown: cancelling is a choice of the user, not a
        // failure, so no error box follows.
        QCOMPARE(w.dialogs->shown.size(), 1);
        QCOMPARE(w.dialogs->shown.constFirst().kind, ScriptedDialogs::Kind::SavePanel);
        QCOMPARE(temp.entries(), QStringList());
        // Without a saved document the answers must go on counting as unsaved, or closing the
        // window would drop them without asking.
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->session().lastSavedDocument(), QString());
        QVERIFY(!w.ui().viewDocumentButton()->isEnabled());
        QVERIFY(w.ui().buildPanel()->isVisible());
    }

    void unwritableFolderShowsTheSaveErrorAndKeepsTheFileThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << QStringLiteral("TXT");
        QTest::newRow("office") << QStringLiteral("DOCX");
    }

    void unwritableFolderShowsTheSaveErrorAndKeepsTheFileThere()
    {
        QFETCH(QString, kind);
        QTemporaryDir out;
        const QString folder = out.filePath(QStringLiteral("locked"));
        // The name has no extension, so the same path serves the text and the office row.
        const QString document = folder + QStringLiteral("/letter");
        QVERIFY(QDir().mkpath(folder));
        {
            // The inner block closes the file, and so writes its content out, before the folder is
            // locked and the build tries to replace it.
            QFile old(document);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old document");
        }
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(kind);
        QString reason;
        {
            UnwritableFolder locked(folder);
            // Some users, root among them, may write whatever the folder's permissions say. The
            // failure cannot be produced for them, so the test is skipped rather than failed.
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            // Copied out because `locked` is gone by the time the error text is compared.
            reason = locked.reason();
            w.build(document);
        }

        // The file and the system's reason, as a failed project save gives them.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error),
                 QStringList{cannotSaveText(document, reason)});
        QCOMPARE(readAll(document), QByteArray("old document"));
        // Hidden files are listed too, so that a half-written file left beside the document would
        // show up.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("letter")});
        QCOMPARE(temp.entries(), QStringList());
        QVERIFY(w.form->session().hasUnsavedChanges());
        QCOMPARE(w.form->session().lastSavedDocument(), QString());
        QVERIFY(!w.ui().viewDocumentButton()->isEnabled());
    }

    void unusableTemplateShowsItsBoxAndNoSavePanel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("replacement"); // null: the file is gone
        QTest::addColumn<QString>("shown");          // the box's text, or its start before the reason

        // An expected text that ends in a line break stands for a beginning: some reason must
        // follow it. The other rows give the whole text of the box.
        QTest::newRow("text template gone") << "TXT"
                                            << "Letter.txt" << QByteArray() << CannotUse + "\r\n\r\n";
        // The file holds a UTF-8 byte order mark and nothing else. It is three bytes long yet has
        // no text, so a test of its size alone would take it for a usable template.
        QTest::newRow("empty text template")
            << "TXT"
            << "Letter.txt" << QByteArray("\xEF\xBB\xBF") << CannotUse + "\r\n\r\nOperation aborted";
        QTest::newRow("office template gone") << "DOCX"
                                              << "Letter.docx" << QByteArray() << ErrorProcessing;
        QTest::newRow("office template not a package")
            << "DOCX"
            << "Letter.docx" << QByteArray("plain text") << ErrorProcessing;
    }

    void unusableTemplateShowsItsBoxAndNoSavePanel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, shown);
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        // The catalogue was read at start-up; the file changes after.
        const QString path = w.edition.dataDir() + QStringLiteral("Templates/") + file;
        QVERIFY(QFile::remove(path));
        // Tests for null, not for empty: the default QByteArray in the "gone" rows is null, and
        // the file then stays removed.
        if (!replacement.isNull())
            w.edition.write(QStringLiteral("Templates/") + file, replacement);

        w.openPanel();
        w.choose(kind);
        // The queued path must never be asked for. The template has to be judged before the save
        // panel, so that the user does not choose a name for a document that cannot be made.
        w.build(QStringLiteral("/nowhere/letter"));
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        if (shown.endsWith(u'\n')) {
            // The reason follows the headline.
            QVERIFY2(errors.constFirst().startsWith(shown) && errors.constFirst().size() > shown.size(),
                     qPrintable(errors.constFirst()));
        } else {
            QCOMPARE(errors.constFirst(), shown);
        }
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).isEmpty());
        QCOMPARE(temp.entries(), QStringList());
        QVERIFY(w.form->session().hasUnsavedChanges());
    }

    void aBuildUnderWayShowsTheBusyCursorAndKeepsItsPanel()
    {
        QTemporaryDir out;
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        // Two paths are queued so that a second build, if one did start, would find a name and
        // leave second.docx behind as evidence.
        w.dialogs->savePaths.enqueue(out.filePath(QStringLiteral("first.docx")));
        w.dialogs->savePaths.enqueue(out.filePath(QStringLiteral("second.docx")));

        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        // The click has returned while the build is still running; the checks up to the wait below
        // rely on that.
        QVERIFY(w.ui().isBuilding());
        // Checked before the next line reads the shape, because the pointer is null when no
        // override cursor is set.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // A second Build starts nothing; Finish, Escape and the dimmed background do not close.
        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        QTest::keyClick(w.ui().templateList(), Qt::Key_Escape);
        QTest::mouseClick(w.ui().buildPanel()->lockLayer(), Qt::LeftButton);
        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        QVERIFY(w.ui().buildPanel()->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // One save panel for two presses of Build: the second press was dropped, not kept until
        // the first build ended.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).size(), 1);
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("first.docx"))));
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("second.docx"))));
        // The same click was ignored during the build. Now it closes the panel, so the lock ended
        // with the build.
        QTest::mouseClick(w.ui().buildPanel()->lockLayer(), Qt::LeftButton);
        QVERIFY(!w.ui().buildPanel()->isVisible());
    }

    void closingDuringABuildEndsItFirst_data()
    {
        QTest::addColumn<bool>("closeAnyway");
        QTest::newRow("the user closes") << true;
        QTest::newRow("the user stays") << false;
    }

    void closingDuringABuildEndsItFirst()
    {
        QFETCH(bool, closeAnyway);
        QTemporaryDir out;
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        const QString document = out.filePath(QStringLiteral("letter.docx"));
        w.dialogs->savePaths.enqueue(document);
        // Queued before the close, because the question about unsaved answers comes later by
        // itself, once the build has ended.
        w.dialogs->unsavedChoices.enqueue(closeAnyway ? Dialogs::UnsavedChoice::DontSave
                                                      : Dialogs::UnsavedChoice::Cancel);

        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        // The first close is refused and the window stays, since the build has to end before the
        // window may go. The close is not forgotten: the test does not ask again, yet the question
        // about unsaved answers appears.
        QVERIFY(!w.form->close());
        QVERIFY(w.form->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);
        // The unsaved answers are asked about as at any close; nowhere to save was asked for.
        QTRY_COMPARE_WITH_TIMEOUT(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 1, 10000);
        // With DontSave the window goes after all; with Cancel it stays open.
        QCOMPARE(w.form->isVisible(), !closeAnyway);
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).isEmpty());
        // A path for the document was queued, but the build gave up before the save panel, so
        // nothing was written there.
        QVERIFY(!QFileInfo::exists(document));
        QCOMPARE(temp.entries(), QStringList());
        QCOMPARE(w.recorded(QStringLiteral("name")), QStringLiteral("ann lee"));
        QVERIFY(w.form->session().hasUnsavedChanges());

        if (!closeAnyway) {
            // The window works on as before.
            w.build(document);
            // The text shows that a window which stayed can still build, with its answers
            // unchanged by the abandoned build.
            QVERIFY(docxText(document).contains("Dear Ann Lee"));
        }
    }

    void savePanelNamesTheKindBuilt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        // The first column is a line of the panel's list of kinds, the second the filter shown to
        // the user, the third the suffix without its dot.
        QTest::newRow("txt") << "TXT"
                             << "Text document (*.txt)"
                             << "txt";
        QTest::newRow("html") << "HTML"
                              << "Web page (*.html)"
                              << "html";
        QTest::newRow("docx") << "DOCX"
                              << "Word document (*.docx)"
                              << "docx";
        QTest::newRow("pptx") << "PPTX"
                              << "PowerPoint presentation (*.pptx)"
                              << "pptx";
    }

    // The save panel says what kind of file the build makes; its title fits every kind.
    void savePanelNamesTheKindBuilt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        // No program exists at this path, so no PDF choice joins the filters and the expected
        // texts hold even on a machine with LibreOffice installed.
        qputenv("PELKO_SOFFICE", "/nonexistent/soffice");
        BuildWindow w([](const TestEdition &edition) {
            // Supplies the TXT and DOCX templates; the lines after it add the other two kinds.
            letterTemplates(edition);
            edition.write(QStringLiteral("Templates/Letter.html"), "<p>[name]</p>\n");
            QVERIFY(QFile::copy(QStringLiteral(PELKO_SAMPLE_BASE_DIR
                                               "/Contents/Resources/Dorvapp/Templates/Project kick-off.pptx"),
                                edition.dataDir() + QStringLiteral("Templates/Letter.pptx")));
        });
        w.openPanel();
        w.choose(kind);
        w.build(QString());
        // No error means that the template was usable and the build got as far as the save panel,
        // where the empty path cancels it.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel), QStringList{filter});
        QCOMPARE(w.dialogs->lastSaveSuffix, suffix);
        QCOMPARE(w.dialogs->lastSaveTitle, QStringLiteral("Save the document"));
    }

    // The window may be destroyed without a close, and so without the orderly end a close gives.
    // Its destructor then has to end the build itself.
    void destroyingTheWindowDuringABuildWaitsForIt()
    {
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        QVERIFY(w.ui().isBuilding());
        w.form.reset();
        // Checked at once, without a wait: by the time reset() returns, the busy cursor must be
        // withdrawn and the temporary files removed. Nothing that belongs to the window is left to
        // do it later.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(temp.entries(), QStringList());
    }

    // Where LibreOffice is found, the save panel offers PDF beside a Word or PowerPoint document,
    // never beside text; a PDF chosen there is converted, and View opens it.
    void pdfIsOfferedWhereLibreOfficeIs()
    {
        QTemporaryDir out;
        // Stands in for LibreOffice: "converts" the document it is given into a PDF beside it.
        const QString program = standInLibreOffice(out, "printf '%%PDF-from %s\\n%%%%EOF\\n' \"$(basename "
                                                        "\"$last\")\" > \"${last%.*}.pdf\"\n");
        QVERIFY(!program.isEmpty());
        // encodeName gives the path in the bytes the file system uses, which matters when the
        // temporary folder's name is not plain ASCII.
        qputenv("PELKO_SOFFICE", QFile::encodeName(program));
        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        const QString pdf = out.filePath(QStringLiteral("letter.pdf"));
        w.build(pdf);
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel),
                 QStringList{QStringLiteral("Word document (*.docx);;PDF document (*.pdf)")});
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());
        // The script writes the name of the document it was given into its output. That name is
        // document.docx, not letter.docx, so the converter worked on a file of the build's own. In
        // the script's printf each %% prints one percent sign, which is why four of them give the
        // %% before EOF.
        QCOMPARE(readAll(pdf), QByteArray("%PDF-from document.docx\n%%EOF\n"));
        QCOMPARE(w.form->session().lastSavedDocument(), pdf);
        QTest::mouseClick(w.ui().viewDocumentButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs->opened, QStringList{pdf});
        QCOMPARE(temp.entries(), QStringList());

        // The converter is still set here, so the lack of a PDF filter comes from the kind of
        // document and not from a missing program.
        w.choose(QStringLiteral("TXT"));
        w.build(out.filePath(QStringLiteral("letter.txt")));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::SavePanel).last(),
                 QStringLiteral("Text document (*.txt)"));
        // The environment belongs to the whole process, so it is pointed away from the script
        // again, whose folder goes when this test ends.
        qputenv("PELKO_SOFFICE", "/nonexistent/soffice");
    }

    void slowPdfShowsProgressAndEachWayOutStopsIt_data()
    {
        QTest::addColumn<QString>("way");
        // The rows differ only in the control that is used; the checks on what is left behind are
        // shared.
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Finish") << "Finish";
        QTest::newRow("closing the window") << "close";
    }

    // While LibreOffice converts, a progress box shows; its Cancel, the panel's Finish and
    // closing the window each stop the converter and what it started, and leave no file behind.
    void slowPdfShowsProgressAndEachWayOutStopsIt()
    {
        QFETCH(QString, way);
        QTemporaryDir out;
        // Stands in for a slow LibreOffice: writes part of a PDF, starts a child, and waits.
        const QString program = standInLibreOffice(out, "echo partial > \"${last%.*}.pdf\"\n"
                                                        "sleep 300 &\n"
                                                        "echo $$ $! > \"$PIDS/pids.new\"\n"
                                                        "mv \"$PIDS/pids.new\" \"$PIDS/pids\"\n"
                                                        "wait\n");
        QVERIFY(!program.isEmpty());
        qputenv("PELKO_SOFFICE", QFile::encodeName(program));
        // The converter inherits this variable and learns from it where to leave its process
        // numbers.
        qputenv("PIDS", QFile::encodeName(out.path()));
        const QString pidsFile = out.filePath(QStringLiteral("pids"));
        const QString pdf = out.filePath(QStringLiteral("letter.pdf"));

        BuildWindow w(letterTemplates);
        OwnTemporaryFolder temp;
        w.openPanel();
        w.choose(QStringLiteral("DOCX"));
        w.dialogs->savePaths.enqueue(pdf);
        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        // The script writes both numbers to pids.new and then renames it, so once `pids` exists it
        // is complete. By then the partial PDF is written and the child started, which is the
        // state each way out has to undo.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidsFile), 30000);
        auto *progress = w.form->findChild<QProgressDialog *>(QStringLiteral("pdfProgress"));
        QVERIFY(progress);
        QVERIFY(progress->isVisible());

        if (way == u"Cancel")
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        else if (way == u"Finish")
            QTest::mouseClick(w.ui().finishButton(), Qt::LeftButton);
        else
            w.form->close();
        // The script's child would sleep for 300 seconds, so a build that ends within this limit
        // was stopped and did not run its course.
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);

        // Stopping is what the user asked for, so it brings no error box, whichever way was taken.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());
        QVERIFY(!w.form->findChild<QProgressDialog *>(QStringLiteral("pdfProgress")));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(w.form->session().lastSavedDocument().isEmpty());
        const QList<QByteArray> pids = readAll(pidsFile).trimmed().split(' ');
        // The script's own number comes first, then that of the sleep it started. Killing the
        // script alone would leave the second one running.
        QCOMPARE(pids.size(), 2);
        const auto running = [](const QByteArray &pid) {
            // On Linux this file exists while the process has an entry, and the state letter
            // follows the name in parentheses. Z is a process that has ended but was not yet
            // collected by its parent, so it counts as stopped.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
        };
        // Polled, because a process may take a moment to vanish after it was told to end.
        for (const QByteArray &pid : pids)
            QTRY_VERIFY2(!running(pid), pid.constData());
        QCOMPARE(temp.entries(), QStringList());
        // The press of Finish still does its usual work: the panel closes once the converter has
        // been stopped.
        if (way == u"Finish")
            QTRY_VERIFY(!w.ui().buildPanel()->isVisible());
        if (way == u"close") // then the window asks about the answers as it always does
            QTRY_COMPARE(w.dialogs->texts(ScriptedDialogs::Kind::UnsavedChanges).size(), 1);
        // Later tests in this process must not start the slow script.
        qputenv("PELKO_SOFFICE", "/nonexistent/soffice");
    }

    void sampleTemplatesBuildAsPelkoBuildBuildsThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        // The file names are those of the sample templates. The part before the dot is also the
        // template's line in the panel, and the full name goes to the command line program.
        QTest::newRow("txt") << "TXT"
                             << "Offer letter.txt";
        QTest::newRow("html") << "HTML"
                              << "Offer letter.html";
        QTest::newRow("docx") << "DOCX"
                              << "Offer letter.docx";
        QTest::newRow("pptx") << "PPTX"
                              << "Project kick-off.pptx";
    }

    void sampleTemplatesBuildAsPelkoBuildBuildsThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QTemporaryDir out;
        const QString project = QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq");
        // The window's engine and the command line program both get this number, so that whatever
        // the templates pick at random comes out the same in both documents.
        const quint32 seed = 20240415;

        auto scripted = std::make_unique<ScriptedDialogs>();
        // The window takes the unique_ptr, so a plain pointer is kept to queue paths and read
        // texts. It is not to be used once the form is gone.
        ScriptedDialogs *dialogs = scripted.get();
        MainWindow form(QStringLiteral(PELKO_SAMPLE_BASE_DIR), std::move(scripted));
        OwnTemporaryFolder temp;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        WindowProbe ui(form);
        // As opening the project does: its answers exactly as the file holds them.
        form.session().loadProject(project);
        // The project went straight into the session and not through the Open button, so the check
        // that lets Build go on is made here.
        QVERIFY(form.session().checkCompleteness());
        QTest::mouseClick(ui.buildButton(), Qt::LeftButton);
        QVERIFY(ui.buildPanel()->isVisible());
        // The templates are checked in the background after the panel opens. The tool tips read
        // next would be empty for any template if they were read too early.
        QTRY_VERIFY_WITH_TIMEOUT(!ui.isCheckingTemplates(), 30000);
        // The sample templates are sound.
        for (int row = 0; row < ui.templateList()->count(); ++row)
            QCOMPARE(ui.templateList()->item(row)->toolTip(), QString());

        const QList<QListWidgetItem *> kinds = ui.documentKindList()->findItems(kind, Qt::MatchExactly);
        // Exactly one match, so constFirst() below has an item and there is no doubt which kind is
        // built.
        QCOMPARE(kinds.size(), 1);
        ui.documentKindList()->setCurrentItem(kinds.constFirst());
        // Cuts at the first dot: "Offer letter.txt" is listed as "Offer letter".
        const QString name = file.left(file.indexOf(u'.'));
        const QList<QListWidgetItem *> lines = ui.templateList()->findItems(name, Qt::MatchExactly);
        QCOMPARE(lines.size(), 1);
        ui.templateList()->setCurrentItem(lines.constFirst());

        const QString fromWindow = out.filePath(QStringLiteral("window-") + file);
        dialogs->savePaths.enqueue(fromWindow);
        // Has to come before the click, as the build draws its random choices once it is under
        // way.
        ui.documentBuilder()->seedTemplateEngine(seed);
        QTest::mouseClick(ui.buildDocumentButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!ui.isBuilding(), 30000);
        QCOMPARE(dialogs->texts(ScriptedDialogs::Kind::Error), QStringList());

        const QString fromCommandLine = out.filePath(QStringLiteral("cli-") + file);
        QProcess pelkoBuild;
        pelkoBuild.start(QStringLiteral(PELKO_BUILD_PROGRAM),
                         {QStringLiteral("--project"), project, QStringLiteral("--template"), file,
                          QStringLiteral("--output"), fromCommandLine, QStringLiteral("--seed"),
                          QString::number(seed)});
        // Waits up to a minute for the separate program; its exit code is meaningful only after it
        // has finished.
        QVERIFY(pelkoBuild.waitForFinished(60000));
        QCOMPARE(pelkoBuild.exitCode(), 0);

        // Of the four kinds, docx and pptx end in x. They are zip packages, whose bytes may differ
        // in details such as times while the content is the same, so their entries are compared
        // instead.
        if (file.endsWith(u'x')) {
            const PackageEntries built = readPackage(fromWindow);
            // Two packages that both read as empty would be equal, and the comparison after this
            // would pass without proving anything.
            QVERIFY(!built.isEmpty());
            QCOMPARE(built, readPackage(fromCommandLine));
        } else {
            const QByteArray built = readAll(fromWindow);
            // Makes sure there is a real document first: readAll gives the same marker for any
            // unreadable file, so two missing documents would compare as equal.
            QVERIFY(built.contains("Northwind Glassworks"));
            QCOMPARE(built, readAll(fromCommandLine));
        }
        QCOMPARE(temp.entries(), QStringList());
    }
};

PELKO_TEST(BuildCommandTest)
#include "BuildCommandTest.moc"
