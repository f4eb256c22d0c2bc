#include "common/TestRegistry.h"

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
    TestApplication app(argc, argv);
    int failures = 0;
    for (const auto &factory : TestRegistry::factories()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
