#include "cli/PelkoBuild.h"
#include "core/base/FreshMemory.h"
#include "core/base/InterruptCleanup.h"
#include "core/edition/BaseFolder.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    InstallInterruptCleanup();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunPelkoBuild(QCoreApplication::arguments(),
                         BaseDirOfExecutableDir(QCoreApplication::applicationDirPath()), out, err);
}
