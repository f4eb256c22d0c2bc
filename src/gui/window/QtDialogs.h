#pragma once

#include "gui/window/Dialogs.h"

// The real dialogs: Qt message boxes, Qt file dialogs and QDesktopServices.
class QtDialogs : public Dialogs
{
public:
    void showError(QWidget *parent, const QString &text) override;
    void showInformation(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &text) override;
    UnsavedChoice askAboutUnsavedChanges(QWidget *parent, const QString &text) override;
    RestoreChoice offerRestore(QWidget *parent, const QString &text) override;
    QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter) override;
    QString chooseFileToSave(QWidget *parent, const QString &title, const QString &filter,
                             const QString &defaultSuffix, const QString &suggestedPath = QString()) override;
    void showCopyableError(QWidget *parent, const QString &text) override;
    void showAbout(QWidget *parent, const QString &title, const QString &text) override;
    bool openWithSystem(const QString &addressOrPath) override;

private:
    // File panels open where the user last chose a file, and at first in their documents folder
    // (or home), never in whatever folder the program was started from.
    QString startingFolder() const;
    QString remembered(const QString &chosen);
    QString m_lastFolder;
};
