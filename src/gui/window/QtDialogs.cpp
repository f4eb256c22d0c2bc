#include "gui/window/QtDialogs.h"

#include "gui/controls/MessageDialogEx.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Once a box or panel closes, the window that asked for it is the active window again. A window
// manager sees to that; without one (a bare X server, a kiosk session) no window would be
// active, and the window's keyboard shortcuts, Next and Previous among them, would stay dead
// until the user clicked into it.
class ActiveAgainAfterwards
{
public:
    explicit ActiveAgainAfterwards(QWidget *parent)
        : m_window(parent ? parent->window() : nullptr)
    {
    }
    ~ActiveAgainAfterwards()
    {
        if (m_window && m_window->isVisible() && !QApplication::activeWindow())
            m_window->activateWindow();
    }
    ActiveAgainAfterwards(const ActiveAgainAfterwards &) = delete;
    ActiveAgainAfterwards &operator=(const ActiveAgainAfterwards &) = delete;

private:
    QPointer<QWidget> m_window;
};

// The buttons' captions, each with the letter Alt presses it by.
QString closeCaption()
{
    return QCoreApplication::translate("QtDialogs", "&Close");
}

} // namespace

// The kit's message box draws its own icons and plain caption buttons, so the boxes look alike
// with or without a desktop theme.

void QtDialogs::showError(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    TMessageDialogEx::show(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbClose}, {closeCaption()},
                           TMsgDlgBtn::mbClose, nullptr, parent);
}

void QtDialogs::showInformation(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    TMessageDialogEx::show(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbClose}, {closeCaption()},
                           TMsgDlgBtn::mbClose, nullptr, parent);
}

bool QtDialogs::confirm(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    // No answers Return and Escape: a slip of the key never discards answers.
    const int result = TMessageDialogEx::show(
        text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
        {QCoreApplication::translate("QtDialogs", "&Yes"), QCoreApplication::translate("QtDialogs", "&No")},
        TMsgDlgBtn::mbNo, nullptr, parent);
    return result == TMessageDialogEx::resultCodeOf(TMsgDlgBtn::mbYes);
}

Dialogs::UnsavedChoice QtDialogs::askAboutUnsavedChanges(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    // Escape cancels: a slip of the key neither discards answers nor opens a panel.
    const int result = TMessageDialogEx::show(text, TMsgDlgType::mtConfirmation,
                                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel},
                                              {QCoreApplication::translate("QtDialogs", "&Save"),
                                               QCoreApplication::translate("QtDialogs", "&Don't Save"),
                                               QCoreApplication::translate("QtDialogs", "&Cancel")},
                                              TMsgDlgBtn::mbYes, nullptr, parent);
    if (result == TMessageDialogEx::resultCodeOf(TMsgDlgBtn::mbYes))
        return UnsavedChoice::Save;
    if (result == TMessageDialogEx::resultCodeOf(TMsgDlgBtn::mbNo))
        return UnsavedChoice::DontSave;
    return UnsavedChoice::Cancel;
}

Dialogs::RestoreChoice QtDialogs::offerRestore(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    // Escape and the title bar's close answer Ask Later: a slip of the key never deletes answers.
    const int result = TMessageDialogEx::show(text, TMsgDlgType::mtConfirmation,
                                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel},
                                              {QCoreApplication::translate("QtDialogs", "&Restore"),
                                               QCoreApplication::translate("QtDialogs", "&Discard"),
                                               QCoreApplication::translate("QtDialogs", "Ask &Later")},
                                              TMsgDlgBtn::mbYes, nullptr, parent);
    if (result == TMessageDialogEx::resultCodeOf(TMsgDlgBtn::mbYes))
        return RestoreChoice::Restore;
    if (result == TMessageDialogEx::resultCodeOf(TMsgDlgBtn::mbNo))
        return RestoreChoice::Discard;
    return RestoreChoice::Later;
}

QString QtDialogs::startingFolder() const
{
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString QtDialogs::remembered(const QString &chosen)
{
    if (!chosen.isEmpty())
        m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString QtDialogs::chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter)
{
    const ActiveAgainAfterwards reactivate(parent);
    return remembered(QFileDialog::getOpenFileName(parent, title, startingFolder(), filter));
}

QString QtDialogs::chooseFileToSave(QWidget *parent, const QString &title, const QString &filter,
                                    const QString &defaultSuffix, const QString &suggestedPath)
{
    const ActiveAgainAfterwards reactivate(parent);
    // A suggested path opens in its folder with its name filled in.
    QFileDialog dialog(parent, title, suggestedPath.isEmpty() ? startingFolder() : suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without an extension gets the one of the kind chosen in the panel.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &chosen) {
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        if (star >= 0)
            dialog.setDefaultSuffix(
                chosen.mid(star + 2).section(QRegularExpression(QStringLiteral("[ );]")), 0, 0));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return remembered(dialog.selectedFiles().constFirst());
}

void QtDialogs::showCopyableError(QWidget *parent, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    const std::unique_ptr<QMessageBox> box =
        TMessageDialogEx::createAlert(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbClose}, {closeCaption()},
                                      TMsgDlgBtn::mbClose, false, parent);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TMessageDialogEx::run(*box);
}

void QtDialogs::showAbout(QWidget *parent, const QString &title, const QString &text)
{
    const ActiveAgainAfterwards reactivate(parent);
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.addButton(closeCaption(), QMessageBox::AcceptRole);
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    TMessageDialogEx::run(box);
}

bool QtDialogs::openWithSystem(const QString &addressOrPath)
{
    // A document's path goes as a file address; anything else is taken as the web address it is
    // meant to be. The system's opener gets it as one argument: no shell interprets it.
    const QUrl url = QFileInfo(addressOrPath).isAbsolute() && QFileInfo::exists(addressOrPath)
                         ? QUrl::fromLocalFile(addressOrPath)
                         : QUrl(addressOrPath.trimmed(), QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}
