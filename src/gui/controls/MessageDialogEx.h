#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>

class QMessageBox;
class QObject;
class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

// A modal message box whose buttons carry the caller's own captions, with a chosen default
// button (shown first, answering Return) and an optional "Do not show again" check box. It
// draws the kit's own icon for its kind (information for information and custom boxes, question
// for confirmations, warning, error) and plain caption buttons, so it looks the same with or
// without a desktop theme. Escape answers Cancel, No or Close, whichever the box has.
class TMessageDialogEx
{
public:
    // Shows the box and returns the result code of the button that closed it (mbYes 6, mbNo 7,
    // mbOK 1, mbCancel 2, mbAbort 3, mbRetry 4, mbIgnore 5, mbAll 12, mbNoToAll 13,
    // mbYesToAll 14, mbHelp 9, mbClose 8). `buttonCaptions` is either empty (default captions)
    // or one caption per button. For mtCustom the message is "Title|Message". When
    // `pDoNotShowChecked` is given, the box shows the check box and the Boolean receives its
    // final state. Throws PelkoError, before anything is shown, for a caption count that does not
    // match, an unknown dialog type or an unknown button.
    static int show(const QString &message, TMsgDlgType dialogType, QList<TMsgDlgBtn> buttons,
                    QStringList buttonCaptions, TMsgDlgBtn defaultButton, bool *pDoNotShowChecked = nullptr,
                    QWidget *parent = nullptr);

    // Builds the box Show would run, without showing it. Buttons are in display order, the
    // default one first; each carries its result code (resultCodeOf).
    static std::unique_ptr<QMessageBox> createAlert(const QString &message, TMsgDlgType dialogType,
                                                    QList<TMsgDlgBtn> buttons, QStringList buttonCaptions,
                                                    TMsgDlgBtn defaultButton, bool withDoNotShowCheckBox,
                                                    QWidget *parent = nullptr);

    // Runs a box made by createAlert as Show runs its own; the result code of the button pressed.
    static int run(QMessageBox &box);

    // The picture a box shows for a kind of message: the kit's icon ("information", "warning",
    // "question", "error") at the box's size for message icons.
    static QPixmap messageIconPixmap(const QString &iconName, const QWidget &box);

    // The result code a button of a box made by createAlert stands for; 0 for anything else.
    static int resultCodeOf(const QObject *button);
    // The result code of a kind of button (mbYes 6, ...). Throws PelkoError for an unknown kind.
    static int resultCodeOf(TMsgDlgBtn button);

    // How Show runs its box: QMessageBox::exec unless replaced. Tests install one that presses
    // a button, so that nothing blocks; an empty runner restores exec.
    using TModalRunner = std::function<void(QMessageBox &box)>;
    static void setModalRunner(TModalRunner runner);
};
