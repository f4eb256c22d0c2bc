#include "cli/PelkoBuild.h"
#include "core/base/ChunkedMemory.h"
#include "core/base/FreshMemory.h"
#include "core/base/InterruptCleanup.h"
#include "core/edition/BaseFolder.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <clocale>

int main(int argc, char *argv[])
{
    keepFreedMemoryForReuse();
    // Before any document is parsed: what one allocator gave, no other may release.
    pugi::set_memory_management_functions(ChunkedMemory::allocate, ChunkedMemory::release);
    installInterruptCleanup();
    QCoreApplication app(argc, argv);
    // QCoreApplication took the system's locale for everything; the reasons the C library gives
    // (strerror: "No such file or directory") stay English with the rest of the messages, which
    // scripts read whatever the user's language.
    std::setlocale(LC_MESSAGES, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runPelkoBuild(QCoreApplication::arguments(),
                         baseDirOfExecutableDir(QCoreApplication::applicationDirPath()), out, err);
}
