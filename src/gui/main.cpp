#include "core/base/InterruptCleanup.h"
#include "gui/window/MainForm.h"
#include "gui/window/QtDialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    InstallInterruptCleanup();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelko"));

    // The executable's folder stands in for the application bundle.
    TPelkoMainForm window(QApplication::applicationDirPath(), std::make_unique<QtDialogs>());
    if (window.terminationRequested())
        return 1;
    window.show();
    return app.exec();
}
