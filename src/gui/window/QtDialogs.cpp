#include "gui/window/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>

namespace {

void showWithClose(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Close, parent);
    box.exec();
}

} // namespace

void QtDialogs::showError(QWidget *parent, const QString &text)
{
    showWithClose(parent, QMessageBox::Critical, text);
}

void QtDialogs::showInformation(QWidget *parent, const QString &text)
{
    showWithClose(parent, QMessageBox::Information, text);
}

bool QtDialogs::confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString QtDialogs::chooseFileToSave(QWidget *parent, const QString &title, const QString &filter,
                                    const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, QString(), filter);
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
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::openWithSystem(const QString &addressOrPath)
{
    // The opener is started directly with the text as its one argument: no shell interprets
    // it and nothing re-encodes it on the way. It runs on its own; the program does not wait.
#ifdef Q_OS_MACOS
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    QProcess::startDetached(opener, {addressOrPath});
}
