#pragma once

#include "gui/window/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Stands in for every modal interaction in window tests: records what would have been shown and
// answers from queues the test fills. An empty queue answers No, or cancels a file panel.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind {
        Error,
        CopyableError,
        Information,
        Confirmation,
        UnsavedChanges,
        RestoreOffer,
        OpenPanel,
        SavePanel,
        About
    };

    struct Shown {
        Kind kind;
        QString text; // message text, or the panel's filter
    };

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

    // Texts shown of one kind, in order.
    QStringList texts(Kind kind) const;

    QList<Shown> shown;
    QQueue<bool> confirmAnswers;
    QQueue<UnsavedChoice> unsavedChoices; // empty: Cancel
    QQueue<RestoreChoice> restoreChoices; // empty: Later
    QQueue<QString> openPaths;
    QQueue<QString> savePaths;
    QStringList opened;      // what was handed to the system's opener, in order
    bool openerFound = true; // false: the system has no program for what it is handed
    QString lastSaveSuffix;
    QString lastSaveSuggestion;
    QString lastSaveTitle;
    // The last restore offer had its window shown and on screen (exposed).
    bool restoreOfferedOverShownWindow = false;
};
