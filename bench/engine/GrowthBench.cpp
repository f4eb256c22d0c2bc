// Times whole builds of generated inputs whose cost used to grow faster than the input: each case
// at a size and at four times that size, so that the ratio of the two shows how the cost grows
// (4x for linear). A build here is what pelko-build does per document: read the answer lists,
// prepare the answers, fill the template text.
//   growth_bench [scale]   (default 1: the sizes named in bench/README.md; 0.25 for a quick look)
// Each build runs in a process of its own, as a pelko-build run would: in one process the smaller
// size would reuse memory a case before it had freed, and the larger one pay for fresh pages.
#include "core/base/StringFns.h"
#include "core/engine/PreparedAnswers.h"
#include "core/engine/TemplateEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

struct Case {
    QStringList answers;
    QString text;
    OutputKind kind = okTXT;
};

double buildMilliseconds(const QString &listsFolder, const Case &input)
{
    TemplateEngine engine(listsFolder, 1, [] { return QDate(2024, 6, 15); });
    QString text = input.text;
    const auto started = std::chrono::steady_clock::now();
    engine.replaceVars(NameValueList(input.answers), input.kind, text);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// `count` lists of three entries each, every one referred to once, in Word paragraphs of about 600
// bytes (2,000 of them make 1.2 MB) or in text lines.
Case differentLists(const QString &folder, int count, OutputKind kind)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    Case input;
    input.kind = kind;
    const QString filler =
        QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(9);
    for (int index = 0; index < count; ++index) {
        setFileFromString(folder + QStringLiteral("/list%1.txt").arg(index),
                          QStringLiteral("first [clientname]\nsecond\nthird\n"));
        if (kind == okDOCX)
            input.text +=
                QStringLiteral("<w:p><w:r><w:t>%1 [list%2]</w:t></w:r></w:p>").arg(filler).arg(index);
        else
            input.text += QStringLiteral("Line %1: [list%1]\n").arg(index);
    }
    input.answers = {QStringLiteral("clientname=Ann")};
    return input;
}

// A project of `lines` answers, one of which holds "[", and a 100 KB template referring to 100 of
// them: the single walk cannot take it, so every variable has its pass.
Case manyAnswersOneBracket(int lines)
{
    Case input;
    for (int index = 0; index < lines; ++index)
        input.answers.append(QStringLiteral("answer%1=value %1").arg(index));
    input.answers[0] = QStringLiteral("answer0=see [answer1]");
    const QString filler =
        QStringLiteral("Filler text of a template, with no reference in it at all. ").repeated(16);
    for (int index = 0; index < 100; ++index)
        input.text += filler + QStringLiteral("[answer%1]\n").arg(index * (lines / 100));
    return input;
}

// One list of about `megabytes` MB and ten picks from it.
Case largeList(const QString &folder, int megabytes)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString entry =
        QStringLiteral("An entry of a very long answer list, about a hundred characters long, "
                       "one of many thousands\n");
    setFileFromString(folder + QStringLiteral("/big.txt"),
                      entry.repeated(megabytes * 1024 * 1024 / entry.size()));
    Case input;
    input.text = QStringLiteral("[big]\n").repeated(10);
    return input;
}

// One build in a child process: its milliseconds, or a negative number if it failed.
double measuredInChild(const QString &program, double scale, int row, int factor)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QString::number(scale), QStringLiteral("--one"), QString::number(row),
                          QString::number(factor)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const auto scaled = [scale](int size) { return std::max(1, int(size * scale)); };

    struct Row {
        const char *name;
        int size;
        std::function<Case(const QString &lists, int size)> make;
        const char *unit;
    };
    const Row rows[] = {
        {"different list references, DOCX", scaled(500),
         [](const QString &lists, int n) { return differentLists(lists, n, okDOCX); }, ""},
        {"different list references, text", scaled(5000),
         [](const QString &lists, int n) { return differentLists(lists, n, okTXT); }, ""},
        {"answers, one holding \"[\", 100 KB template", scaled(250000),
         [](const QString &, int n) { return manyAnswersOneBracket(n); }, ""},
        {"ten picks from one large list", scaled(26),
         [](const QString &lists, int n) { return largeList(lists, n); }, "MB"},
    };

    // growth_bench SCALE --one ROW FACTOR: the child's part, one build, its milliseconds printed.
    if (argc == 5 && std::strcmp(argv[2], "--one") == 0) {
        const int index = std::atoi(argv[3]);
        if (index < 0 || index >= int(std::size(rows)))
            return 2;
        const Row &row = rows[index];
        QTemporaryDir dir;
        const QString lists = dir.filePath(QStringLiteral("Lists"));
        const Case input = row.make(lists, row.size * std::atoi(argv[4]));
        std::printf("%.3f\n", buildMilliseconds(lists, input));
        return 0;
    }

    const QString program = QCoreApplication::applicationFilePath();
    std::printf("%-44s %12s %10s %12s %10s %8s\n", "case", "size", "ms", "size x4", "ms", "growth");
    for (int index = 0; index < int(std::size(rows)); ++index) {
        const Row &row = rows[index];
        const double small = measuredInChild(program, scale, index, 1);
        const double large = measuredInChild(program, scale, index, 4);
        if (small < 0 || large < 0) {
            std::fprintf(stderr, "The case \"%s\" failed.\n", row.name);
            return 1;
        }
        std::printf("%-44s %9d %-2s %10.0f %9d %-2s %10.0f %7.1fx\n", row.name, row.size, row.unit, small,
                    row.size * 4, row.unit, large, large / small);
        std::fflush(stdout);
    }
    return 0;
}
