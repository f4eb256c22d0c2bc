#include "cli/BuildCommand.h"
#include "core/edition/BaseFolder.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunBuildCommand(QCoreApplication::arguments(),
                           BaseDirOfExecutableDir(QCoreApplication::applicationDirPath()), out, err);
}
