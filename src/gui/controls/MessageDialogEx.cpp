/*
 * Builds a message box from a message, a dialog kind and a list of buttons, runs it modally and
 * turns the pressed button into an integer result. The box is prepared in full before it is run:
 * the inputs are checked, the default button is put first, and each button is tagged with its
 * result code. Running ends by reading that tag back from the clicked button, so no table from
 * button to kind has to be kept beside the box. The step that blocks goes through one replaceable
 * runner shared by the whole process.
 */
#include "gui/controls/MessageDialogEx.h"

#include "core/base/PelkoError.h"
#include "gui/controls/KitIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace {

// Name of the dynamic property that ties a button to its result code; createAlert writes it and
// resultCodeOf reads it, so both must use this same key.
const char ResultCodeProperty[] = "ModalResult";

struct ButtonKind {
    QString caption;
    int resultCode;
};

ButtonKind kindOf(TMsgDlgBtn button)
{
    // There is no default label, so a compiler can warn when a new enumerator has no case. A value
    // cast from outside the enum falls through to the throw.
    switch (button) {
    case TMsgDlgBtn::mbYes:
        return {QCoreApplication::translate("MessageDialogEx", "Yes"), 6};
    case TMsgDlgBtn::mbNo:
        return {QCoreApplication::translate("MessageDialogEx", "No"), 7};
    case TMsgDlgBtn::mbOK:
        return {QCoreApplication::translate("MessageDialogEx", "OK"), 1};
    case TMsgDlgBtn::mbCancel:
        return {QCoreApplication::translate("MessageDialogEx", "Cancel"), 2};
    case TMsgDlgBtn::mbAbort:
        return {QCoreApplication::translate("MessageDialogEx", "Abort"), 3};
    case TMsgDlgBtn::mbRetry:
        return {QCoreApplication::translate("MessageDialogEx", "Retry"), 4};
    case TMsgDlgBtn::mbIgnore:
        return {QCoreApplication::translate("MessageDialogEx", "Ignore"), 5};
    case TMsgDlgBtn::mbAll:
        return {QCoreApplication::translate("MessageDialogEx", "All"), 12};
    case TMsgDlgBtn::mbNoToAll:
        return {QCoreApplication::translate("MessageDialogEx", "No to all"), 13};
    case TMsgDlgBtn::mbYesToAll:
        return {QCoreApplication::translate("MessageDialogEx", "Yes to all"), 14};
    case TMsgDlgBtn::mbHelp:
        return {QCoreApplication::translate("MessageDialogEx", "Help"), 9};
    case TMsgDlgBtn::mbClose:
        return {QCoreApplication::translate("MessageDialogEx", "Close"), 8};
    }
    throw PelkoError(QStringLiteral("Unsupported button"));
}

struct AlertLook {
    QString iconName; // of kitIcon
    QString title;
    QString message;
};

AlertLook lookOf(TMsgDlgType type, const QString &message)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return {QStringLiteral("warning"), QCoreApplication::translate("MessageDialogEx", "Warning"),
                message};
    case TMsgDlgType::mtError:
        return {QStringLiteral("error"), QCoreApplication::translate("MessageDialogEx", "Error"), message};
    case TMsgDlgType::mtInformation:
        return {QStringLiteral("information"), QCoreApplication::translate("MessageDialogEx", "Information"),
                message};
    case TMsgDlgType::mtConfirmation:
        return {QStringLiteral("question"), QCoreApplication::translate("MessageDialogEx", "Confirmation"),
                message};
    case TMsgDlgType::mtCustom: {
        // Splits at the first bar only: "Disk|A|B" gives the title "Disk" and the message "A|B".
        // Without a bar the whole text is the message, under a stock title.
        const qsizetype bar = message.indexOf(u'|');
        if (bar < 0)
            return {QStringLiteral("information"),
                    QCoreApplication::translate("MessageDialogEx", "Confirmation"), message};
        return {QStringLiteral("information"), message.left(bar), message.mid(bar + 1)};
    }
    }
    throw PelkoError(QStringLiteral("Unsupported dalog type"));
}

// Moves the default button (and its caption) to the front; a button already first, or absent,
// leaves the order as it is.
void putDefaultFirst(QList<TMsgDlgBtn> &buttons, QStringList &captions, TMsgDlgBtn defaultButton)
{
    // This is a swap, not a shift: Yes, No, Cancel with Cancel as default becomes Cancel, No, Yes.
    // If the default kind is listed twice, its first occurrence counts.
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        if (buttons[i] != defaultButton)
            continue;
        buttons.swapItemsAt(0, i);
        // The captions may be an empty list, which has nothing to swap.
        if (captions.size() == buttons.size())
            captions.swapItemsAt(0, i);
        return;
    }
}

// Escape answers as the button that declines: Cancel, else No, else Close; a box with one
// button closes with it.
QAbstractButton *escapeButtonOf(const QMessageBox &box, const QList<TMsgDlgBtn> &buttons)
{
    // Indexes in the two lists match because the buttons were added in this order and share one
    // role.
    const QList<QAbstractButton *> shown = box.buttons();
    for (TMsgDlgBtn declining : {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbClose}) {
        const qsizetype index = buttons.indexOf(declining);
        if (index >= 0)
            return shown.at(index);
    }
    // With several buttons and none of the declining kinds there is no escape button, and Escape
    // then leaves the box open.
    return shown.size() == 1 ? shown.constFirst() : nullptr;
}

// An empty function here means QMessageBox::exec; run tests for that before calling.
TMessageDialogEx::TModalRunner &modalRunner()
{
    static TMessageDialogEx::TModalRunner runner;
    return runner;
}

} // namespace

std::unique_ptr<QMessageBox> TMessageDialogEx::createAlert(const QString &message, TMsgDlgType dialogType,
                                                           QList<TMsgDlgBtn> buttons,
                                                           QStringList buttonCaptions,
                                                           TMsgDlgBtn defaultButton,
                                                           bool withDoNotShowCheckBox, QWidget *parent)
{
    // Must come before the reordering, which relies on the captions being either absent or paired
    // one to one with the buttons.
    if (!buttonCaptions.isEmpty() && buttonCaptions.size() != buttons.size())
        throw PelkoError(QStringLiteral("Found %1 captions for %2 buttons.")
                             .arg(buttonCaptions.size())
                             .arg(buttons.size()));
    const AlertLook look = lookOf(dialogType, message);
    putDefaultFirst(buttons, buttonCaptions, defaultButton);
    // Every button is checked before the box is made, so a bad one leaves nothing behind.
    QList<ButtonKind> kinds;
    for (TMsgDlgBtn button : buttons)
        kinds << kindOf(button);

    // The returned pointer owns the box even when a parent is given, so release it before that
    // parent is destroyed.
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QApplication::applicationDisplayName());
    // The kit's own drawing, not the style's: the same on a bare system as on a themed desktop.
    box->setIconPixmap(messageIconPixmap(look.iconName, *box));
    box->setTextFormat(Qt::PlainText);
    box->setText(look.title);
    box->setInformativeText(look.message);
    // The title line stands out above the message, as a system alert draws it. The message keeps
    // a reading width: left to itself, it would wrap to the width of a short title.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { font-weight: bold; }"
                                      "QLabel#qt_msgbox_informativelabel { min-width: 300px; }"));
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QString caption = i < buttonCaptions.size() ? buttonCaptions[i] : kinds[i].caption;
        // One role for all keeps the buttons in the caller's order; buttons made from a caption
        // carry no picture, whatever the style gives its standard buttons.
        QPushButton *added = box->addButton(caption, QMessageBox::ActionRole);
        added->setProperty(ResultCodeProperty, kinds[i].resultCode);
        // Whichever button ends up first answers Return, even if the requested default is not in
        // the list: Yes, No with OK requested makes Yes the default.
        if (i == 0)
            box->setDefaultButton(added);
    }
    // Has to follow the loop, since the lookup needs the buttons already in the box.
    box->setEscapeButton(escapeButtonOf(*box, buttons));
    if (withDoNotShowCheckBox)
        box->setCheckBox(
            new QCheckBox(QCoreApplication::translate("MessageDialogEx", "Do not show again"), box.get()));
    return box;
}

QPixmap TMessageDialogEx::messageIconPixmap(const QString &iconName, const QWidget &box)
{
    // The size is in device-independent pixels; at 48 and a ratio of 2 the icon is asked for 96 x
    // 96 real pixels.
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    return kitIcon(iconName).pixmap(QSize(size, size), box.devicePixelRatioF());
}

int TMessageDialogEx::resultCodeOf(const QObject *button)
{
    // An untagged button has an invalid property value, which converts to 0, the same answer as
    // for a null button.
    return button ? button->property(ResultCodeProperty).toInt() : 0;
}

int TMessageDialogEx::resultCodeOf(TMsgDlgBtn button)
{
    return kindOf(button).resultCode;
}

void TMessageDialogEx::setModalRunner(TModalRunner runner)
{
    modalRunner() = std::move(runner);
}

int TMessageDialogEx::show(const QString &message, TMsgDlgType dialogType, QList<TMsgDlgBtn> buttons,
                           QStringList buttonCaptions, TMsgDlgBtn defaultButton, bool *pDoNotShowChecked,
                           QWidget *parent)
{
    std::unique_ptr<QMessageBox> box =
        createAlert(message, dialogType, std::move(buttons), std::move(buttonCaptions), defaultButton,
                    pDoNotShowChecked != nullptr, parent);
    const int result = run(*box);
    // The check box exists exactly when this pointer was given, because the same test was passed
    // to createAlert. Its state is read here, before the box is destroyed on return.
    if (pDoNotShowChecked)
        *pDoNotShowChecked = box->checkBox()->isChecked();
    return result;
}

int TMessageDialogEx::run(QMessageBox &box)
{
    if (modalRunner())
        modalRunner()(box);
    else
        box.exec();
    // A runner that returns without pressing a button leaves no clicked button, so the result is
    // 0.
    return resultCodeOf(box.clickedButton());
}
