// The programs are built as Debian hardens what it packages (dpkg-buildflags): they read
// packages, projects and tables from anywhere. The package check (lintian, in PackageTest) sees
// the same in the package.
#include "common/TestRegistry.h"
#include "dist/RunProgram.h"

#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

class HardeningTest : public QObject
{
    Q_OBJECT

    static QString readelf(const QStringList &arguments)
    {
        QString output;
        return run(QStringLiteral("readelf"), QStringList{QStringLiteral("-W")} + arguments, &output) == 0
                   ? output
                   : QString();
    }

private slots:
    void initTestCase()
    {
#ifdef PELKO_SANITIZED
        QSKIP("The sanitizers check in their own way; the package is made from the normal build.");
#endif
    }

    void programsAreHardened_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("pelko") << QStringLiteral(PELKO_PROGRAM);
        QTest::newRow("pelko-build") << QStringLiteral(PELKO_BUILD_PROGRAM);
    }

    void programsAreHardened()
    {
        QFETCH(QString, program);
        // Relocations read-only once the program has started, and all of them made before it runs.
        const QString segments = readelf({QStringLiteral("--segments"), program});
        QVERIFY2(segments.contains(QStringLiteral("GNU_RELRO")), qPrintable(segments));
        const QString dynamic = readelf({QStringLiteral("--dynamic"), program});
        QVERIFY2(dynamic.contains(QStringLiteral("BIND_NOW")) ||
                     dynamic.contains(QStringLiteral("Flags: NOW")),
                 qPrintable(dynamic));
        // The stack protector's guard, called where a function's stack was overwritten.
        const QString symbols = readelf({QStringLiteral("--dyn-syms"), program});
        QVERIFY2(symbols.contains(QStringLiteral(" __stack_chk_fail@")), qPrintable(program));
    }

    // Compiled with the flags the programs are compiled with: a C library call that would write
    // past a buffer of known size stops the program instead.
    void callsOfTheCLibraryAreFortified()
    {
#ifndef __OPTIMIZE__
        QSKIP("Fortification needs an optimised build.");
#endif
        int pipe[2];
        QCOMPARE(::pipe(pipe), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Aborted as any program is, without the test framework's report of a crash.
            std::signal(SIGABRT, SIG_DFL);
            ::dup2(pipe[1], STDERR_FILENO);
            char buffer[8];
            volatile std::size_t length = 2 * sizeof buffer;
            std::memset(buffer, 'x', length);
            // Unfortified, the overflow goes on to here (or to the stack protector's guard).
            ::_exit(buffer[0] == 'x' ? 3 : 4);
        }
        ::close(pipe[1]);
        QByteArray said;
        char piece[256];
        for (ssize_t got; (got = ::read(pipe[0], piece, sizeof piece)) > 0;)
            said.append(piece, got);
        ::close(pipe[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT, said.constData());
        QVERIFY2(said.contains("buffer overflow detected"), said.constData());
    }
};

PELKO_TEST(HardeningTest)
#include "HardeningTest.moc"
