#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// The threads that compress the parts of a package beside the thread that builds it: one set
// for the whole process, shared by every build in it, started at the first need and ended after a
// while without work. At most helpers() of them run, by default one fewer than the processors the
// process may use; a batch that builds its rows on several threads leaves them only the
// processors its rows leave free (BatchBuild), so that rows and compression together never ask
// for more threads than there are processors.
//
// The building thread always does its share and never waits for a helper to become free: a
// process without helpers (one processor, or a batch with a row on every one) compresses
// everything on the building threads, as if there were no helpers at all.
class CompressionThreads
{
public:
    static int helpers();
    // Never fewer than 0. Builds already running keep the helpers they were given.
    static void setHelpers(int count);

    // Runs task(0) to task(count - 1) on the calling thread and the helpers, each exactly once,
    // and returns once all have ended; then rethrows the first exception a task threw.
    static void runAll(int count, const std::function<void(int)> &task);

    // Work handed over while the calling thread goes on with its own: each piece of work runs on
    // a helper, or on the calling thread when no helper may take it (none, or already a few pieces
    // under way). The destructor waits for what was handed over.
    class Queue
    {
    public:
        Queue();
        ~Queue();
        Queue(const Queue &) = delete;
        Queue &operator=(const Queue &) = delete;

        void add(std::function<void()> work);
        // Waits for everything handed over; rethrows the first exception a piece of work threw,
        // wherever it ran.
        void wait();

    private:
        struct State;
        std::shared_ptr<State> m_state;
    };
};
