/*
 * Answers dialog calls without opening anything: a call appends its kind and text to `shown`, and
 * one that needs an answer then takes the oldest from its queue, or the declining one when the
 * queue is empty. Since the dialog kinds share `shown`, a test can check their order across kinds
 * or pick one kind with texts(). openWithSystem() keeps a list of its own, `opened`.
 */
#include "common/ScriptedDialogs.h"

#include <QWidget>
#include <QWindow>

void ScriptedDialogs::showError(QWidget *, const QString &text)
{
    shown.append({Kind::Error, text});
}

void ScriptedDialogs::showInformation(QWidget *, const QString &text)
{
    shown.append({Kind::Information, text});
}

bool ScriptedDialogs::confirm(QWidget *, const QString &text)
{
    shown.append({Kind::Confirmation, text});
    // dequeue() needs an element, so emptiness is tested first: with true queued once, the first
    // question gets true and the second false.
    return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
}

Dialogs::UnsavedChoice ScriptedDialogs::askAboutUnsavedChanges(QWidget *, const QString &text)
{
    shown.append({Kind::UnsavedChanges, text});
    return unsavedChoices.isEmpty() ? UnsavedChoice::Cancel : unsavedChoices.dequeue();
}

Dialogs::RestoreChoice ScriptedDialogs::offerRestore(QWidget *parent, const QString &text)
{
    shown.append({Kind::RestoreOffer, text});
    // windowHandle() can be null, so it is tested before isExposed() is asked. Each offer
    // overwrites the result of the one before.
    restoreOfferedOverShownWindow =
        parent && parent->isVisible() && parent->windowHandle() && parent->windowHandle()->isExposed();
    return restoreChoices.isEmpty() ? RestoreChoice::Later : restoreChoices.dequeue();
}

QString ScriptedDialogs::chooseFileToOpen(QWidget *, const QString &, const QString &filter)
{
    shown.append({Kind::OpenPanel, filter});
    return openPaths.isEmpty() ? QString() : openPaths.dequeue();
}

QString ScriptedDialogs::chooseFileToSave(QWidget *, const QString &title, const QString &filter,
                                          const QString &defaultSuffix, const QString &suggestedPath)
{
    shown.append({Kind::SavePanel, filter});
    lastSaveTitle = title;
    lastSaveSuffix = defaultSuffix;
    lastSaveSuggestion = suggestedPath;
    return savePaths.isEmpty() ? QString() : savePaths.dequeue();
}

void ScriptedDialogs::showCopyableError(QWidget *, const QString &text)
{
    shown.append({Kind::CopyableError, text});
}

void ScriptedDialogs::showAbout(QWidget *, const QString &title, const QString &text)
{
    shown.append({Kind::About, title + u'\n' + text});
}

bool ScriptedDialogs::openWithSystem(const QString &addressOrPath)
{
    // Recorded also when openerFound is false, so a test sees the failed attempts too.
    opened.append(addressOrPath);
    return openerFound;
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Shown &entry : shown)
        if (entry.kind == kind)
            result.append(entry.text);
    return result;
}
