#include "common/TestRegistry.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifdef PELKO_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

std::vector<TestRegistry::Factory> &TestRegistry::factories()
{
    static std::vector<Factory> list;
    return list;
}

int main(int argc, char *argv[])
{
#ifdef PELKO_GUI_TESTS
    // The save panel offers PDF only where LibreOffice is found: window tests see none unless a
    // test names one, so that what they see does not depend on the machine.
    qputenv("PELKO_SOFFICE", "/nonexistent/soffice");
#endif
    // Files a window keeps in the user's data folder (answers to recover) stay in the run's own.
    QTemporaryDir dataFolder;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder.path()));
    TestApplication app(argc, argv);
    // Settings a test writes (the window's size and place) stay in a folder of the run's own,
    // never among the user's.
    QTemporaryDir settingsFolder;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsFolder.path());
    // "tests SomeTestClass [functions and options]" runs that class alone; otherwise every class
    // runs with the arguments given.
    std::vector<std::unique_ptr<QObject>> tests;
    for (const auto &factory : TestRegistry::factories())
        tests.push_back(factory());
    QObject *chosen = nullptr;
    if (argc > 1)
        for (const auto &test : tests)
            if (qstrcmp(test->metaObject()->className(), argv[1]) == 0)
                chosen = test.get();
    if (chosen) {
        argv[1] = argv[0];
        return QTest::qExec(chosen, argc - 1, argv + 1) == 0 ? 0 : 1;
    }
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
