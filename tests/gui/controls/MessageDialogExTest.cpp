/*
 * Checks the message boxes that TMessageDialogEx builds and the codes it returns for the user's
 * answer. Tests of appearance call createAlert(), which hands back the box unanswered, and inspect
 * its buttons, texts and icon. Tests of the answer call show(), with a modal runner installed
 * beforehand to stand in for the user, because a real modal box would block the run. That runner
 * is set through a static call and shared between tests, so whoever installs one has to remove it
 * again.
 */
#include "gui/controls/MessageDialogEx.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "gui/controls/KitIcons.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Both enums, and lists of buttons, travel through QTest tables, which store values by meta-type.
Q_DECLARE_METATYPE(TMsgDlgType)
Q_DECLARE_METATYPE(TMsgDlgBtn)

namespace {

// Gives the captions in the order the box lists its buttons, which is the order the tests compare.
QStringList captionsOf(const QMessageBox &box)
{
    QStringList captions;
    for (const QAbstractButton *button : box.buttons())
        captions << button->text();
    return captions;
}

// Returns the first button whose text matches exactly, or null if there is none.
QAbstractButton *buttonCaptioned(const QMessageBox &box, const QString &caption)
{
    for (QAbstractButton *button : box.buttons())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Answers the box as a user would, without blocking: optionally ticks the check box, then
// presses the button with the given caption.
struct ScriptedAnswer {
    // The runner captures this object, so it must stay alive and in place until show() has
    // returned.
    ScriptedAnswer(const QString &caption, bool tickCheckBox = false)
    {
        TMessageDialogEx::setModalRunner([this, caption, tickCheckBox](QMessageBox &box) {
            // Recorded before the click, while the box is still there; the tests read it after
            // show() has returned.
            seenCheckBox = box.checkBox() != nullptr;
            if (box.checkBox() && tickCheckBox)
                box.checkBox()->setChecked(true);
            // If no button has the caption, nothing is pressed, and the result check in the test
            // is left to show the mismatch.
            if (QAbstractButton *button = buttonCaptioned(box, caption))
                button->click();
        });
    }
    // Removing the runner here also covers a test that returns early from a failed check.
    // Otherwise a later box would call into a destroyed object.
    ~ScriptedAnswer() { TMessageDialogEx::setModalRunner(nullptr); }
    bool seenCheckBox = false;
};

} // namespace

class MessageDialogExTest : public QObject
{
    Q_OBJECT

private slots:
    // Captions are paired with buttons by position before the default button moves to the front.
    // Here No is second and takes Discard, then comes first, still with its own code 7, while Yes
    // follows as Keep with 6.
    void defaultButtonComesFirstWithItsCaption()
    {
        const auto box = TMessageDialogEx::createAlert(
            QStringLiteral("Keep the changes?"), TMsgDlgType::mtConfirmation,
            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, {QStringLiteral("Keep"), QStringLiteral("Discard")},
            TMsgDlgBtn::mbNo, false);
        QCOMPARE(captionsOf(*box), QStringList({QStringLiteral("Discard"), QStringLiteral("Keep")}));
        QCOMPARE(box->defaultButton(), box->buttons().constFirst());
        QCOMPARE(TMessageDialogEx::resultCodeOf(box->buttons().constFirst()), 7);
        QCOMPARE(TMessageDialogEx::resultCodeOf(box->buttons().constLast()), 6);
    }

    void buttonOrderStaysWhenTheDefaultIsFirstOrAbsent_data()
    {
        QTest::addColumn<TMsgDlgBtn>("defaultButton");
        QTest::newRow("already first") << TMsgDlgBtn::mbOK;
        // A default that is not in the list is no error: the order stays, and the first button
        // becomes the default in its place.
        QTest::newRow("not among the buttons") << TMsgDlgBtn::mbHelp;
    }

    void buttonOrderStaysWhenTheDefaultIsFirstOrAbsent()
    {
        QFETCH(TMsgDlgBtn, defaultButton);
        const auto box = TMessageDialogEx::createAlert(
            QStringLiteral("Go on?"), TMsgDlgType::mtInformation,
            {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel}, {}, defaultButton, false);
        QCOMPARE(captionsOf(*box),
                 QStringList({QStringLiteral("OK"), QStringLiteral("Retry"), QStringLiteral("Cancel")}));
        QCOMPARE(box->defaultButton(), box->buttons().constFirst());
        // Escape still belongs to Cancel, although the default is OK.
        QCOMPARE(box->escapeButton(), box->buttons().constLast());
    }

    // Result codes are written as plain numbers because they are what callers of show() receive.
    // They do not follow the order of the rows: All is 12, yet Help is 9 and Close 8.
    void everyButtonHasItsCaptionAndResultCode_data()
    {
        QTest::addColumn<TMsgDlgBtn>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("resultCode");
        QTest::newRow("Yes") << TMsgDlgBtn::mbYes << "Yes" << 6;
        QTest::newRow("No") << TMsgDlgBtn::mbNo << "No" << 7;
        QTest::newRow("OK") << TMsgDlgBtn::mbOK << "OK" << 1;
        QTest::newRow("Cancel") << TMsgDlgBtn::mbCancel << "Cancel" << 2;
        QTest::newRow("Abort") << TMsgDlgBtn::mbAbort << "Abort" << 3;
        QTest::newRow("Retry") << TMsgDlgBtn::mbRetry << "Retry" << 4;
        QTest::newRow("Ignore") << TMsgDlgBtn::mbIgnore << "Ignore" << 5;
        QTest::newRow("All") << TMsgDlgBtn::mbAll << "All" << 12;
        QTest::newRow("No to all") << TMsgDlgBtn::mbNoToAll << "No to all" << 13;
        QTest::newRow("Yes to all") << TMsgDlgBtn::mbYesToAll << "Yes to all" << 14;
        QTest::newRow("Help") << TMsgDlgBtn::mbHelp << "Help" << 9;
        QTest::newRow("Close") << TMsgDlgBtn::mbClose << "Close" << 8;
    }

    void everyButtonHasItsCaptionAndResultCode()
    {
        QFETCH(TMsgDlgBtn, button);
        QFETCH(QString, caption);
        QFETCH(int, resultCode);
        ScriptedAnswer answer(caption);
        // Ignore is always present as a second choice, so a fixed answer cannot pass for every
        // row. With the button under test as the default, it is moved to the front and must keep
        // its caption and code. In the Ignore row the list names the same button twice, and the
        // answer is still 5.
        const int result = TMessageDialogEx::show(QStringLiteral("Message"), TMsgDlgType::mtWarning,
                                                  {TMsgDlgBtn::mbIgnore, button}, {}, button);
        QCOMPARE(result, resultCode);
    }

    // The code comes from the button and not from its text: Discard stands for No and returns 7.
    void pressingACustomCaptionReturnsItsButtonsCode()
    {
        ScriptedAnswer answer(QStringLiteral("Discard"));
        const int result =
            TMessageDialogEx::show(QStringLiteral("Keep the changes?"), TMsgDlgType::mtConfirmation,
                                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                                   {QStringLiteral("Keep"), QStringLiteral("Discard")}, TMsgDlgBtn::mbNo);
        QCOMPARE(result, 7);
    }

    void titleMessageAndIconFollowTheDialogType_data()
    {
        QTest::addColumn<TMsgDlgType>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownMessage");
        QTest::addColumn<QString>("icon");
        QTest::newRow("warning") << TMsgDlgType::mtWarning << "Body"
                                 << "Warning"
                                 << "Body"
                                 << "warning";
        QTest::newRow("error") << TMsgDlgType::mtError << "Body"
                               << "Error"
                               << "Body"
                               << "error";
        QTest::newRow("information") << TMsgDlgType::mtInformation << "Body"
                                     << "Information"
                                     << "Body"
                                     << "information";
        QTest::newRow("confirmation") << TMsgDlgType::mtConfirmation << "Body"
                                      << "Confirmation"
                                      << "Body"
                                      << "question";
        // A custom message carries its own title before the first bar. Later bars belong to the
        // body, so "Title|Body text|more" splits into "Title" and "Body text|more".
        QTest::newRow("custom with title") << TMsgDlgType::mtCustom << "Title|Body text|more"
                                           << "Title"
                                           << "Body text|more"
                                           << "information";
        // Without a bar the whole message is the body, and the title falls back to Confirmation.
        // The icon is still the information one, unlike a true confirmation, which has the
        // question icon.
        QTest::newRow("custom without title") << TMsgDlgType::mtCustom << "Body text"
                                              << "Confirmation"
                                              << "Body text"
                                              << "information";
    }

    void titleMessageAndIconFollowTheDialogType()
    {
        QFETCH(TMsgDlgType, type);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, shownMessage);
        QFETCH(QString, icon);
        const auto box = TMessageDialogEx::createAlert(message, type, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbHelp},
                                                       {}, TMsgDlgBtn::mbOK, false);
        // The title goes into the box's main text and the message into the informative text below
        // it.
        QCOMPARE(box->text(), title);
        QCOMPARE(box->informativeText(), shownMessage);
        // The kit's drawing, never one of the style's stock icons.
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QVERIFY(!box->iconPixmap().isNull());
        QCOMPARE(box->iconPixmap().toImage(), TMessageDialogEx::messageIconPixmap(icon, *box).toImage());
        // Rendered anew at the same logical size and pixel ratio. On a scaled display the two
        // images would otherwise differ in size and never compare equal.
        QCOMPARE(box->iconPixmap().toImage(), kitIcon(icon)
                                                  .pixmap(box->iconPixmap().deviceIndependentSize().toSize(),
                                                          box->iconPixmap().devicePixelRatio())
                                                  .toImage());
        // Buttons are their captions alone.
        for (const QAbstractButton *button : box->buttons())
            QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
    }

    void aSentenceKeepsAReadingWidthUnderAShortTitle()
    {
        const QString sentence = QStringLiteral("Type the date of the meeting like 12/31/2026.");
        const auto box = TMessageDialogEx::createAlert(sentence, TMsgDlgType::mtInformation,
                                                       {TMsgDlgBtn::mbClose}, {}, TMsgDlgBtn::mbClose, false);
        // Has to be shown first, since the label gets its final width and height from the layout.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The name Qt gives the label inside QMessageBox that holds the informative text. The
        // public interface offers no access to it, so the check below stops the test if the label
        // is not found.
        const auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(message);
        QCOMPARE(message->text(), sentence);
        // Two lines at most, not a narrow column under the title.
        QVERIFY2(message->height() <= 2 * message->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("%1 x %2, lines of %3")
                                .arg(message->width())
                                .arg(message->height())
                                .arg(message->fontMetrics().lineSpacing())));
    }

    // No declines when paired with Yes, and a lone button also answers for Escape. Retry with
    // Abort has no such button, so none is set.
    void escapeAnswersAsTheDecliningButton_data()
    {
        QTest::addColumn<QList<TMsgDlgBtn>>("buttons");
        QTest::addColumn<QString>("escape");
        QTest::newRow("yes and no") << QList<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo} << "No";
        QTest::newRow("close alone") << QList<TMsgDlgBtn>{TMsgDlgBtn::mbClose} << "Close";
        QTest::newRow("OK alone") << QList<TMsgDlgBtn>{TMsgDlgBtn::mbOK} << "OK";
        QTest::newRow("retry and abort: none")
            << QList<TMsgDlgBtn>{TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbAbort} << "";
    }

    void escapeAnswersAsTheDecliningButton()
    {
        QFETCH(QList<TMsgDlgBtn>, buttons);
        QFETCH(QString, escape);
        const auto box = TMessageDialogEx::createAlert(QStringLiteral("Go on?"), TMsgDlgType::mtConfirmation,
                                                       buttons, {}, buttons.constFirst(), false);
        // The escape button may be null, as in the last row, so its text is read only when there
        // is one.
        QCOMPARE(box->escapeButton() ? box->escapeButton()->text() : QString(), escape);
    }

    void checkBoxStateIsHandedBack_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::newRow("ticked") << true;
        QTest::newRow("left alone") << false;
    }

    void checkBoxStateIsHandedBack()
    {
        QFETCH(bool, tick);
        ScriptedAnswer answer(QStringLiteral("OK"), tick);
        // Starts as the opposite of the expected state, so the test fails if show() leaves the
        // flag alone. In the second row it goes in as true and must come out false, which also
        // shows that the incoming value does not tick the box.
        bool doNotShow = !tick;
        const int result = TMessageDialogEx::show(QStringLiteral("Tip"), TMsgDlgType::mtInformation,
                                                  {TMsgDlgBtn::mbOK}, {}, TMsgDlgBtn::mbOK, &doNotShow);
        QVERIFY(answer.seenCheckBox);
        QCOMPARE(doNotShow, tick);
        QCOMPARE(result, 1);

        // show() takes a pointer to the flag, while createAlert() takes a plain bool that says
        // whether to add the check box.
        const auto box = TMessageDialogEx::createAlert(QStringLiteral("Tip"), TMsgDlgType::mtInformation,
                                                       {TMsgDlgBtn::mbOK}, {}, TMsgDlgBtn::mbOK, true);
        QCOMPARE(box->checkBox()->text(), QStringLiteral("Do not show again"));
    }

    void withoutTheFlagNoCheckBoxIsShown()
    {
        // Ticking is asked for on purpose: with a null flag there is no check box, and the runner
        // skips that step.
        ScriptedAnswer answer(QStringLiteral("OK"), true);
        TMessageDialogEx::show(QStringLiteral("Tip"), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, {},
                               TMsgDlgBtn::mbOK, nullptr);
        QVERIFY(!answer.seenCheckBox);
    }

    // A caption list must be empty or match the buttons in number. The last two rows leave it
    // empty, so they get past that rule and reach the check on the enum value.
    void badArgumentsThrowBeforeAnythingIsShown_data()
    {
        QTest::addColumn<TMsgDlgType>("type");
        QTest::addColumn<QList<TMsgDlgBtn>>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("error");
        const QList<TMsgDlgBtn> yesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
        QTest::newRow("one caption for two buttons")
            << TMsgDlgType::mtWarning << yesNo << QStringList{QStringLiteral("Keep")}
            << "Found 1 captions for 2 buttons.";
        QTest::newRow("three captions for two buttons")
            << TMsgDlgType::mtWarning << yesNo << QStringList{"a", "b", "c"}
            << "Found 3 captions for 2 buttons.";
        // The number 42 is cast to the enum to get a value that none of its named members is
        // expected to cover.
        QTest::newRow("unknown dialog type")
            << static_cast<TMsgDlgType>(42) << yesNo << QStringList() << "Unsupported dalog type";
        QTest::newRow("unknown button")
            << TMsgDlgType::mtError << QList<TMsgDlgBtn>{TMsgDlgBtn::mbOK, static_cast<TMsgDlgBtn>(42)}
            << QStringList() << "Unsupported button";
    }

    void badArgumentsThrowBeforeAnythingIsShown()
    {
        QFETCH(TMsgDlgType, type);
        QFETCH(QList<TMsgDlgBtn>, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QString, error);
        bool shown = false;
        // This runner presses nothing and just records that a box came up, which must not happen
        // when the arguments are refused.
        TMessageDialogEx::setModalRunner([&](QMessageBox &) { shown = true; });
        // Starts as true, so the last check can tell that a refused call did not overwrite the
        // caller's flag.
        bool doNotShow = true;
        QString thrown;
        try {
            // The default, OK, is missing from the Yes and No rows. That is allowed, so the
            // exception must come from the argument each row is about.
            TMessageDialogEx::show(QStringLiteral("Message"), type, buttons, captions, TMsgDlgBtn::mbOK,
                                   &doNotShow);
        } catch (const PelkoError &e) {
            thrown = e.message();
        }
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave a
        // runner behind that refers to a local variable of this function.
        TMessageDialogEx::setModalRunner(nullptr);
        // Compared in full, so the text must match letter for letter. If nothing is thrown, the
        // string stays empty and the comparison fails.
        QCOMPARE(thrown, error);
        QVERIFY(!shown);
        QVERIFY(doNotShow);
    }
};

PELKO_TEST(MessageDialogExTest)
#include "MessageDialogExTest.moc"
