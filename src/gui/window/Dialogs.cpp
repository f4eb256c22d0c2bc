/*
 * Tries the system's opener first and shows the copyable error box only when that returns false;
 * the caller is not told which of the two happened.
 */
#include "gui/window/Dialogs.h"

#include <QCoreApplication>

Dialogs::~Dialogs() = default;

void openOrShowAddress(Dialogs &dialogs, QWidget *parent, const QString &addressOrPath)
{
    if (dialogs.openWithSystem(addressOrPath))
        return;
    dialogs.showCopyableError(
        parent,
        QCoreApplication::translate("Dialogs", "No program on this computer opens this address. You can "
                                               "copy it from here and open it elsewhere:\n\n%1")
            .arg(addressOrPath));
}
