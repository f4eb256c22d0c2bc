#pragma once

#include <QString>

class QWidget;

// Every modal interaction of the window goes through this interface: message boxes, the file
// panels and handing a web address or document to the system. The program installs QtDialogs;
// window tests install a scripted stand-in, so no test ever blocks on a real modal dialog.
//
// File filters use Qt's form: "Project Files (*.abc)".
class Dialogs
{
public:
    virtual ~Dialogs();

    // Error box: error icon, one Close button.
    virtual void showError(QWidget *parent, const QString &text) = 0;
    // Validation message: information icon, one Close button.
    virtual void showInformation(QWidget *parent, const QString &text) = 0;
    // Confirmation box with Yes and No; true only for Yes.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;

    // What to do with answers not saved yet before they go.
    enum class UnsavedChoice { Save, DontSave, Cancel };
    // The unsaved-changes box: Save, Don't Save and Cancel; Escape cancels.
    virtual UnsavedChoice askAboutUnsavedChanges(QWidget *parent, const QString &text) = 0;
    // What to do with answers a window left behind when it ended without saving them.
    enum class RestoreChoice { Restore, Discard, Later };
    // The offer of such answers: Restore, Discard and Ask Later; Escape, and closing the box,
    // ask later.
    virtual RestoreChoice offerRestore(QWidget *parent, const QString &text) = 0;

    // The open panel; the chosen path, or empty when cancelled.
    virtual QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter) = 0;
    // The save panel; the chosen path, or empty when cancelled. `defaultSuffix` has no dot. A
    // `suggestedPath` opens the panel in its folder with its name filled in.
    virtual QString chooseFileToSave(QWidget *parent, const QString &title, const QString &filter,
                                     const QString &defaultSuffix,
                                     const QString &suggestedPath = QString()) = 0;

    // Error box whose text the user can select and copy (an address to paste elsewhere).
    virtual void showCopyableError(QWidget *parent, const QString &text) = 0;
    // The About box: the program's icon, `title` and `text` (simple HTML), one Close button.
    virtual void showAbout(QWidget *parent, const QString &title, const QString &text) = 0;

    // Hands a web address or a document's path to the system's opener (no shell sees it);
    // false when no program could be asked to open it.
    virtual bool openWithSystem(const QString &addressOrPath) = 0;
};

// Opens `addressOrPath` with the system; when nothing opens it, says so in a box that shows the
// address for copying.
void openOrShowAddress(Dialogs &dialogs, QWidget *parent, const QString &addressOrPath);
