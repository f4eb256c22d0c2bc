/*
 * Sets up memory handling and the interrupt cleanup, then the Qt application and the output
 * streams, and leaves the rest to RunPelkoBuild, whose result becomes the exit code.
 */
#include "cli/PelkoBuild.h"
#include "core/base/ChunkedMemory.h"
#include "core/base/FreshMemory.h"
#include "core/base/InterruptCleanup.h"
#include "core/edition/BaseFolder.h"

#include <QCoreApplication>

#include <pugixml.hpp>

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    // Before any document is parsed: what one allocator gave, no other may release.
    pugi::set_memory_management_functions(ChunkedMemory::allocate, ChunkedMemory::release);
    InstallInterruptCleanup();
    // Has to exist before applicationDirPath() is asked below.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunPelkoBuild(QCoreApplication::arguments(),
                         BaseDirOfExecutableDir(QCoreApplication::applicationDirPath()), out, err);
}
