#include "gui/window/QtDialogs.h"
#include "common/TestRegistry.h"
#include "gui/controls/MessageDialogEx.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// What a box of QtDialogs showed; the runner presses the button captioned `press`.
struct ShownBox {
    // The box's main text, not its window title.
    QString title;
    QString message;
    QImage icon;
    // Made by the runner from the icon name the test expects, for comparison with `icon`.
    QImage expectedIcon;
    QStringList buttons;
    QString defaultButton;
    // Empty when the box has no such button; the same holds for `defaultButton`.
    QString escapeButton;
    Qt::TextInteractionFlags textFlags;
};

class BoxRecorder
{
public:
    BoxRecorder(const QString &iconName, const QString &press)
    {
        TMessageDialogEx::setModalRunner([this, iconName, press](QMessageBox &box) {
            shown.title = box.text();
            shown.message = box.informativeText();
            shown.textFlags = box.textInteractionFlags();
            shown.icon = box.iconPixmap().toImage();
            shown.expectedIcon = TMessageDialogEx::messageIconPixmap(iconName, box).toImage();
            for (QAbstractButton *button : box.buttons()) {
                shown.buttons.append(button->text());
                QVERIFY(button->icon().isNull());
            }
            shown.defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            shown.escapeButton = box.escapeButton() ? box.escapeButton()->text() : QString();
            for (QAbstractButton *button : box.buttons())
                if (button->text() == press)
                    button->click();
        });
    }
    ~BoxRecorder() { TMessageDialogEx::setModalRunner(nullptr); }

    ShownBox shown;
};

} // namespace

// The window's real message boxes: the kit's, with its own icons and plain caption buttons.
class QtDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void errorAndInformationBoxesCloseWithOneButton_data()
    {
        // `error` picks the method to call; the other two columns hold the icon name and the title
        // expected from it.
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("error") << true << "error"
                               << "Error";
        QTest::newRow("information") << false << "information"
                                     << "Information";
    }

    void errorAndInformationBoxesCloseWithOneButton()
    {
        QFETCH(bool, error);
        QFETCH(QString, icon);
        BoxRecorder recorder(icon, QStringLiteral("&Close"));
        QtDialogs dialogs;
        if (error)
            dialogs.showError(nullptr, QStringLiteral("It went wrong."));
        else
            dialogs.showInformation(nullptr, QStringLiteral("Please enter a valid number."));
        QTEST(recorder.shown.title, "title");
        QCOMPARE(recorder.shown.message,
                 error ? QStringLiteral("It went wrong.") : QStringLiteral("Please enter a valid number."));
        QVERIFY(!recorder.shown.icon.isNull());
        QCOMPARE(recorder.shown.icon, recorder.shown.expectedIcon);
        QCOMPARE(recorder.shown.buttons, QStringList{QStringLiteral("&Close")});
        QCOMPARE(recorder.shown.escapeButton, QStringLiteral("&Close"));
    }

    // An address no program opened can be selected and copied from its box, with the mouse or
    // the keys.
    void copyableErrorTextCanBeSelected()
    {
        BoxRecorder recorder(QStringLiteral("error"), QStringLiteral("&Close"));
        QtDialogs dialogs;
        dialogs.showCopyableError(nullptr, QStringLiteral("Nothing opened it.\n\nhttps://example.org/a"));
        QCOMPARE(recorder.shown.title, QStringLiteral("Error"));
        QVERIFY2(recorder.shown.message.contains(QStringLiteral("https://example.org/a")),
                 qPrintable(recorder.shown.message));
        QVERIFY(recorder.shown.textFlags.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(recorder.shown.textFlags.testFlag(Qt::TextSelectableByKeyboard));
        QCOMPARE(recorder.shown.buttons, QStringList{QStringLiteral("&Close")});
    }

    void confirmationAsksWithTheQuestionIconAndNoAnswersReturn_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Yes") << "&Yes" << true;
        QTest::newRow("No") << "&No" << false;
    }

    void confirmationAsksWithTheQuestionIconAndNoAnswersReturn()
    {
        QFETCH(QString, press);
        QFETCH(bool, confirmed);
        BoxRecorder recorder(QStringLiteral("question"), press);
        QtDialogs dialogs;
        QCOMPARE(dialogs.confirm(nullptr, QStringLiteral("You have unsaved changes. Do you want to close?")),
                 confirmed);
        QCOMPARE(recorder.shown.icon, recorder.shown.expectedIcon);
        QCOMPARE(recorder.shown.buttons, QStringList({QStringLiteral("&No"), QStringLiteral("&Yes")}));
        QCOMPARE(recorder.shown.defaultButton, QStringLiteral("&No"));
        QCOMPARE(recorder.shown.escapeButton, QStringLiteral("&No"));
    }

    // Every button of every box has a letter of its own that Alt presses it by.
    void everyButtonHasItsAltKey_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("error") << 0 << "&Close" << QStringList{"&Close"};
        QTest::newRow("confirmation") << 1 << "&No" << QStringList{"&No", "&Yes"};
        QTest::newRow("unsaved answers") << 2 << "&Cancel" << QStringList{"&Save", "&Don't Save", "&Cancel"};
        QTest::newRow("restore offer")
            << 3 << "&Discard" << QStringList{"&Restore", "&Discard", "Ask &Later"};
    }

    void everyButtonHasItsAltKey()
    {
        QFETCH(int, box);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        BoxRecorder recorder(box == 0 ? QStringLiteral("error") : QStringLiteral("question"), press);
        QtDialogs dialogs;
        if (box == 0)
            dialogs.showError(nullptr, QStringLiteral("?"));
        else if (box == 1)
            dialogs.confirm(nullptr, QStringLiteral("?"));
        else if (box == 2)
            dialogs.askAboutUnsavedChanges(nullptr, QStringLiteral("?"));
        else
            dialogs.offerRestore(nullptr, QStringLiteral("?"));
        QCOMPARE(recorder.shown.buttons, buttons);
        QSet<QChar> keys;
        for (const QString &button : recorder.shown.buttons) {
            const QKeySequence key = QKeySequence::mnemonic(button);
            QVERIFY2(!key.isEmpty(), qPrintable(button));
            QVERIFY2(!keys.contains(button.at(button.indexOf(u'&') + 1).toLower()), qPrintable(button));
            keys.insert(button.at(button.indexOf(u'&') + 1).toLower());
        }
    }

    // The real restore offer: only Discard deletes the answers. Escape, and closing the box by
    // its title bar, ask again at the next start.
    void restoreOfferDiscardsOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Dialogs::RestoreChoice>("choice");
        QTest::newRow("Restore") << "&Restore" << Dialogs::RestoreChoice::Restore;
        QTest::newRow("Discard") << "&Discard" << Dialogs::RestoreChoice::Discard;
        QTest::newRow("Ask Later") << "Ask &Later" << Dialogs::RestoreChoice::Later;
        QTest::newRow("Escape") << "Escape" << Dialogs::RestoreChoice::Later;
        QTest::newRow("closed") << "close" << Dialogs::RestoreChoice::Later;
        QTest::newRow("Return") << "Return" << Dialogs::RestoreChoice::Restore;
    }

    void restoreOfferDiscardsOnlyWhenAsked()
    {
        QFETCH(QString, how);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool answered = false;
        QTimer::singleShot(0, &window, [&how, &answered] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (how == u"Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == u"Return")
                QTest::keyClick(box, Qt::Key_Return);
            else if (how == u"close")
                box->close();
            else
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == how)
                        button->click();
            answered = !box->isVisible();
        });
        QTEST(QtDialogs().offerRestore(&window, QStringLiteral("Pelko ended without saving these answers.")),
              "choice");
        QVERIFY(answered);
    }

    // A real box, closed with its key: the window's shortcuts work again at once, with no click
    // into the window first.
    void windowShortcutsWorkAgainOnceABoxIsClosed()
    {
        QWidget window;
        int fired = 0;
        // A shortcut works by default only while its window is active, which makes it a probe for
        // activation. Plain Return, which closes the box below, does not match Ctrl+Return.
        auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &window);
        QObject::connect(next, &QShortcut::activated, &window, [&fired] { ++fired; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        bool closedByKey = false;
        // Has to be queued before showInformation blocks; it runs once the box's own event loop
        // turns.
        QTimer::singleShot(0, &window, [&closedByKey] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            QTest::keyClick(box, Qt::Key_Return);
            // keyClick delivers its events before it returns, so the box must already be hidden
            // here.
            closedByKey = !box->isVisible();
        });
        QtDialogs().showInformation(&window, QStringLiteral("Please enter a valid number."));
        QVERIFY(closedByKey);

        // The window system hands activation back in its own time, so this waits, without clicking
        // into the window.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &window, 5000);
        QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(fired, 1);
    }

    void filePanelsOpenWhereTheUserLastChoseAFile()
    {
        QTemporaryDir folder;
        // Only a path: the file is never created, just its folder exists.
        const QString chosen = folder.filePath(QStringLiteral("letter.pelq"));
        QString openedIn;
        // The panel notes where it opened, then takes `choice` (nothing: cancelled).
        const auto answerPanel = [&openedIn](const QString &choice) {
            // `choice` is copied because the timer fires after answerPanel has returned;
            // `openedIn` is a reference and must outlive the timer.
            QTimer::singleShot(0, [&openedIn, choice] {
                auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!panel)
                    return;
                // Read before selectFile, which can move the panel to the folder of the chosen
                // file.
                openedIn = panel->directory().absolutePath();
                if (choice.isEmpty()) {
                    panel->reject();
                    return;
                }
                panel->selectFile(choice);
                // QFileDialog makes accept protected while QDialog has it public; the call is
                // virtual, so the panel's own accept still runs.
                static_cast<QDialog *>(panel)->accept();
            });
        };
        QtDialogs dialogs;
        const QString filter = QStringLiteral("Project Files (*.pelq)");

        answerPanel(chosen);
        QCOMPARE(dialogs.chooseFileToSave(nullptr, QStringLiteral("Save"), filter, QStringLiteral("pelq")),
                 chosen);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Nothing was chosen yet, so the panel starts in the documents folder, or in the home
        // folder where that one does not exist.
        QCOMPARE(openedIn, QFileInfo(documents).isDir() ? documents : QDir::homePath());

        answerPanel(QString());
        QCOMPARE(dialogs.chooseFileToSave(nullptr, QStringLiteral("Save"), filter, QStringLiteral("pelq")),
                 QString());
        // The second panel opens in the folder of the first choice, and cancelling it gives an
        // empty path.
        QCOMPARE(openedIn, folder.path());
    }
};

PELKO_TEST(QtDialogsTest)
#include "QtDialogsTest.moc"
