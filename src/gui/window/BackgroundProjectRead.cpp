/*
 * Makes a worker-thread read look like a plain call: a local event loop holds the caller until the
 * worker ends.
 */
#include "gui/window/BackgroundProjectRead.h"

#include "core/session/ProjectFile.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

NameValueList ReadProjectFileInBackground(const QString &path, QList<int> *mendedLines)
{
    // The worker's results stay here until it has finished: the loop below waits for that.
    NameValueList answers;
    QList<int> mended;
    std::exception_ptr failure;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&] {
        try {
            answers = ReadProjectFile(path, &mended);
        } catch (...) {
            // Carried over by hand to keep its type: Qt Concurrent passes on only QException types
            // unchanged.
            failure = std::current_exception();
        }
    }));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const auto cursorBack = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A read ending just after this test still quits the loop, which delivers the watcher's signal
    // itself.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
    // Reached only on success; a failed read leaves the caller's list alone.
    if (mendedLines)
        *mendedLines = mended;
    return answers;
}
