// A window's stand-in for the recovery tests: saves the answers it is given to a recovery file,
// says so on standard output, and waits to be killed.
//
//   recovery_writer FOLDER PROJECT WRITTEN [ANSWER-LINE...]

#include "core/base/PelkoError.h"
#include "core/session/RecoveryStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    RecoveryStore store(arguments.at(1));
    try {
        store.save(NameValueList(arguments.mid(4)), arguments.at(2),
                   QDateTime::fromString(arguments.at(3), Qt::ISODateWithMs));
    } catch (const PelkoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("saved\n");
    std::fflush(stdout);
    return app.exec();
}
