#include "cli/BuildCommand.h"
#include "core/base/InterruptCleanup.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    InstallInterruptCleanup();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunBuildCommand(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), out, err);
}
