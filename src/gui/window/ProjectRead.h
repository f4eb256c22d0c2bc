#pragma once

#include "core/base/NameValueList.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <exception>
#include <functional>

// Reads the answers of a project (a project file, or the answers kept of a build) for the
// window. A read that may take long runs on a worker thread while the window goes on painting,
// and the load goes on from its continuation once the answers are there; a short one runs at once.
class ProjectRead : public QObject
{
public:
    // What a read gave: the answers and the lines of the file read as U+FFFD, or what it threw.
    struct Result {
        NameValueList answers;
        QList<int> mendedLines;
        std::exception_ptr failure;
    };
    using Reader = std::function<NameValueList(QList<int> *mendedLines)>;
    using Continuation = std::function<void(const Result &)>;

    explicit ProjectRead(QObject *parent = nullptr);
    // Waits for a read under way; its continuation does not run.
    ~ProjectRead() override;

    // Runs `read` here and now.
    static Result readNow(const Reader &read);
    // Runs `read` on a worker thread; `then` follows on this object's thread once it is done.
    // One read at a time: the caller starts none while isRunning().
    void start(Reader read, Continuation then);
    bool isRunning() const { return m_running; }
    // Drops the read under way: its continuation never runs, its result goes.
    void cancel();

private:
    QFuture<Result> m_read;
    bool m_running = false;
    // Counts the reads started, so that the end of a dropped one is told from the one after it.
    quint64 m_generation = 0;
};
