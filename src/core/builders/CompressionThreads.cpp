#include "core/builders/CompressionThreads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

// What a Queue hands over at once.
constexpr int MostQueued = 2;

// -1 until set: one fewer than the processors.
std::atomic<int> chosenHelpers{-1};

int defaultHelpers()
{
    return std::max(0, QThread::idealThreadCount() - 1);
}

int helpersNow()
{
    const int chosen = chosenHelpers.load();
    return chosen >= 0 ? chosen : defaultHelpers();
}

// A pool of its own: work the program hands Qt's global pool (a window's background reads) never
// delays a build's compression, nor the reverse. It never runs more threads than there are
// helpers, however many builds hand it work.
QThreadPool &pool()
{
    static QThreadPool &pool = *[] {
        static QThreadPool made;
        made.setMaxThreadCount(std::max(1, helpersNow()));
        return &made;
    }();
    return pool;
}

} // namespace

int CompressionThreads::helpers()
{
    return helpersNow();
}

void CompressionThreads::setHelpers(int count)
{
    chosenHelpers = std::max(0, count);
    pool().setMaxThreadCount(std::max(1, helpersNow()));
}

void CompressionThreads::runAll(int count, const std::function<void(int)> &task)
{
    const int helping = std::min(helpers(), count - 1);
    if (helping <= 0) {
        for (int index = 0; index < count; ++index)
            task(index);
        return;
    }
    // Shared with the helpers, which may start only after every task was taken (and then do
    // nothing): the calling thread waits for the tasks, not for the helpers.
    struct Shared {
        const std::function<void(int)> *task;
        int count;
        std::atomic<int> next{0};
        std::mutex mutex;
        std::condition_variable ended;
        int done = 0;
        std::exception_ptr failure;

        void work()
        {
            for (int index = next++; index < count; index = next++) {
                std::exception_ptr failed;
                try {
                    (*task)(index);
                } catch (...) {
                    failed = std::current_exception();
                }
                const std::lock_guard lock(mutex);
                if (failed && !failure)
                    failure = failed;
                if (++done == count)
                    ended.notify_all();
            }
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->task = &task;
    shared->count = count;
    for (int helper = 0; helper < helping; ++helper)
        pool().start([shared] { shared->work(); });
    shared->work();
    std::unique_lock lock(shared->mutex);
    shared->ended.wait(lock, [&shared] { return shared->done == shared->count; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

struct CompressionThreads::Queue::State {
    std::mutex mutex;
    std::condition_variable ended;
    int pending = 0;
    std::exception_ptr failure;
};

CompressionThreads::Queue::Queue()
    : m_state(std::make_shared<State>())
{
}

CompressionThreads::Queue::~Queue()
{
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->pending == 0; });
}

void CompressionThreads::Queue::add(std::function<void()> work)
{
    const int helping = helpers();
    bool handedOver = false;
    {
        const std::lock_guard lock(m_state->mutex);
        // Beyond a few pieces under way, the calling thread does this one itself: what is handed
        // over (and the memory it holds) stays bounded, and a few helpers keep pace with one
        // thread that fills parts.
        if (helping > 0 && m_state->pending < std::min(helping, MostQueued)) {
            ++m_state->pending;
            handedOver = true;
        }
    }
    if (!handedOver) {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(m_state->mutex);
            if (!m_state->failure)
                m_state->failure = std::current_exception();
        }
        return;
    }
    pool().start([state = m_state, work = std::move(work)] {
        std::exception_ptr failed;
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard lock(state->mutex);
        if (failed && !state->failure)
            state->failure = failed;
        if (--state->pending == 0)
            state->ended.notify_all();
    });
}

void CompressionThreads::Queue::wait()
{
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->pending == 0; });
    if (m_state->failure)
        std::rethrow_exception(std::exchange(m_state->failure, nullptr));
}
