// A window's stand-in for the recovery tests: saves the answers it is given to a recovery file,
// says so on standard output, and waits to be killed. With --again it then saves again and again,
// with one more answer of MEGABYTES, so that a kill lands inside a save.
//
//   recovery_writer [--again MEGABYTES] FOLDER PROJECT WRITTEN [ANSWER-LINE...]

#include "core/base/PelkoError.h"
#include "core/session/RecoveryStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    qsizetype againBytes = 0;
    if (arguments.value(0) == QLatin1String("--again")) {
        againBytes = qsizetype(arguments.value(1).toInt()) * 1024 * 1024;
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 3)
        return 2;
    RecoveryStore store(arguments.at(0), QStringLiteral("Writer"));
    RecoveryPlace place{arguments.at(1), QString(), -1,
                        QDateTime::fromString(arguments.at(2), Qt::ISODateWithMs)};
    NameValueList answers(arguments.mid(3));
    try {
        store.save(answers, place);
        std::printf("saved\n");
        std::fflush(stdout);
        if (againBytes > 0) {
            answers.setValue(QStringLiteral("filler"), QString(againBytes, u'x'));
            for (;;)
                store.save(answers, place);
        }
    } catch (const PelkoError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return app.exec();
}
