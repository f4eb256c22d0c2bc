// Times replaceVars on generated templates of growing size and prints the throughput.
//   engine_bench [repetitions [size in bytes...]]   (default: 5 repetitions; 100 KB, 1 MB, 10 MB)
#include "TemplateGenerator.h"
#include "core/engine/TemplateEngine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int Variables = 200;

// CPU time of this thread: the machines we measure on are shared, and waiting for a core is
// not the engine's cost.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double medianMilliseconds(const GeneratedTemplate &generated, int repetitions)
{
    TemplateEngine engine(QStringLiteral("/nonexistent/Lists"), 1, [] { return QDate(2024, 6, 15); });
    const NameValueList answers(generated.answers);
    std::vector<double> times;
    for (int i = 0; i <= repetitions; ++i) {
        QString text = generated.text;
        const double started = threadMilliseconds();
        engine.replaceVars(answers, okDOCX, text);
        const double elapsed = threadMilliseconds() - started;
        if (text.contains(QStringLiteral("[clientfield")))
            qFatal("a reference was left in the text");
        if (i > 0) // the first run only warms up
            times.push_back(elapsed);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<qsizetype> sizes{100'000, 1'000'000, 10'000'000};
    if (argc > 2) {
        sizes.clear();
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::max(1000LL, atoll(argv[i])));
    }
    std::printf("%10s %10s %14s %10s %12s\n", "size", "refs", "median cpu ms", "MB/s", "ns/byte");
    for (const qsizetype size : sizes) {
        const GeneratedTemplate generated = generateTemplate(size, Variables);
        const double ms = medianMilliseconds(generated, repetitions);
        const double megabytes = double(generated.text.size()) / 1e6;
        std::printf("%10lld %10d %14.2f %10.1f %12.2f\n", static_cast<long long>(generated.text.size()),
                    generated.references, ms, megabytes / (ms / 1000.0),
                    ms * 1e6 / double(generated.text.size()));
    }
    return 0;
}
