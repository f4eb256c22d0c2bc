// Times what the core does when a project with one huge answer is opened: reading the file,
// the session's load, the completeness check, the list of answers the questions would refuse
// (whole, as pelko-build reports them, and their beginnings, as the window shows them),
// and the answer unescaped for the page. Each size is timed as the median of a few runs.
//
//   session_bench [runs] [sizes in bytes...]      default: 3 runs of 1 MB, 10 MB and 50 MB

#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <time.h>

namespace {

// One answer of `size` characters on one line (or escaped line breaks), written as the program
// writes projects: UTF-16 after its mark.
void writeProject(const QString &path, const QString &variable, qsizetype size, bool lineBreaks)
{
    QString answer;
    answer.reserve(size);
    while (answer.size() < size)
        answer += lineBreaks ? QStringLiteral("A line of the answer, with some words in it.\\n")
                             : QStringLiteral("Words of one long line, with no break at all. ");
    answer.truncate(size);
    const QString text = QStringLiteral("q1=short\n") + variable + u'=' + answer + u'\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the project");
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        work();
        times.push_back(cpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : 3;
    QList<qsizetype> sizes;
    for (int i = 2; i < arguments.size(); ++i)
        sizes.append(arguments.at(i).toLongLong());
    if (sizes.isEmpty())
        sizes = {1'000'000, 10'000'000, 50'000'000};

    const QuestionModel model =
        parseQuestionModel(QStringLiteral("(A)\nq1=One\nnotes=Notes\ndatestart=Start\nnumberofrate=Rate\n"));
    QTemporaryDir dir;
    std::printf("%-14s %12s %10s %10s %10s %10s %10s %10s\n", "answer", "characters", "load ms", "complete",
                "invalid", "invalid 80", "text ms", "record ms");
    for (const qsizetype size : sizes) {
        for (const char *variable : {"notes", "datestart", "numberofrate"}) {
            for (const bool lineBreaks : {false, true}) {
                const QString path = dir.filePath(QStringLiteral("big.pelq"));
                writeProject(path, QString::fromLatin1(variable), size, lineBreaks);
                ProjectSession session;
                session.setQuestionModel(model);
                const double load = medianMs(runs, [&] {
                    session.loadProject(QString());
                    session.loadProject(path);
                });
                const double complete = medianMs(runs, [&] { (void)session.isComplete(); });
                const double invalid = medianMs(runs, [&] { (void)session.invalidAnswers(); });
                // As the window asks at Build: the beginning of each refused answer, for its message.
                const double invalidShown = medianMs(runs, [&] { (void)session.invalidAnswers(80); });
                const double text =
                    medianMs(runs, [&] { (void)session.answerText(QString::fromLatin1(variable)); });
                // Next on the question without a change: the answer box's text recorded again.
                const QString shown = session.answerText(QString::fromLatin1(variable));
                session.setQueuePosition(1 + QStringList{"notes", "datestart", "numberofrate"}.indexOf(
                                                 QString::fromLatin1(variable)));
                const double record = medianMs(runs, [&] {
                    session.setDraft(shown);
                    (void)session.commitDraft();
                });
                std::printf("%-14s %12lld %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f%s\n", variable,
                            static_cast<long long>(size), load, complete, invalid, invalidShown, text, record,
                            lineBreaks ? "  (lines)" : "");
            }
        }
    }
    return 0;
}
