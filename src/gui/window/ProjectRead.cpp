/*
 * Runs a reader at once or on a pool thread, and carries its answers or its exception back in one
 * Result, which a watcher's signal delivers to the continuation.
 */
#include "gui/window/ProjectRead.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

ProjectRead::ProjectRead(QObject *parent)
    : QObject(parent)
{
}

ProjectRead::~ProjectRead()
{
    // The worker reads into its own result; it only has to end before the program does.
    m_read.waitForFinished();
}

ProjectRead::Result ProjectRead::readNow(const Reader &read)
{
    Result result;
    try {
        result.answers = read(&result.mendedLines);
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

void ProjectRead::start(Reader read, Continuation then)
{
    m_running = true;
    const quint64 generation = ++m_generation;
    m_read = QtConcurrent::run([read = std::move(read)] { return readNow(read); });
    auto *watcher = new QFutureWatcher<Result>(this);
    // Connected before setFuture, so that even a read that ends at once is heard.
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, then = std::move(then)] {
                watcher->deleteLater();
                if (generation != m_generation)
                    return;
                // Cleared first, so that the continuation may start another read.
                m_running = false;
                then(watcher->result());
            });
    watcher->setFuture(m_read);
}

void ProjectRead::cancel()
{
    // The worker reads on: started as 1, it ends to find 2 here and leaves m_running alone.
    ++m_generation;
    m_running = false;
}
