#include "gui/controls/TaskTimeoutHelper.h"

#include <exception>

TTimeoutTask::TTimeoutTask(int timeoutMsec, std::function<void()> func)
    : m_timeoutMsec(qMax(0, timeoutMsec))
    , m_func(std::move(func))
{
    m_timer.setSingleShot(true);
    // A precise timer, so the wait is not stretched; fire() still checks the clock because no
    // timer promises never to wake early.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTimeoutTask::fire);
}

void TTimeoutTask::start(std::shared_ptr<TTimeoutTask> self)
{
    m_keepAlive = std::move(self);
    m_clock.start();
    m_timer.start(m_timeoutMsec);
}

void TTimeoutTask::cancel()
{
    if (m_status != TTaskStatus::WaitingToRun)
        return;
    m_status = TTaskStatus::Canceled;
    m_timer.stop();
    m_func = nullptr;
    // Releasing the last owner from inside one of our own calls must not delete us mid-call.
    QTimer::singleShot(0, this, [this] { m_keepAlive.reset(); });
}

void TTimeoutTask::fire()
{
    const qint64 remaining = m_timeoutMsec - m_clock.elapsed();
    if (remaining > 0) {
        m_timer.start(int(remaining));
        return;
    }
    const std::shared_ptr<TTimeoutTask> self = std::move(m_keepAlive);
    const std::function<void()> func = std::move(m_func);
    m_status = TTaskStatus::Running;
    try {
        func();
        m_status = TTaskStatus::Completed;
    } catch (...) {
        m_status = TTaskStatus::Exception;
    }
}

ITask TTaskTimeoutHelper::setTimeout(int timeoutMsec, std::function<void()> func)
{
    ITask task(new TTimeoutTask(timeoutMsec, std::move(func)));
    task->start(task);
    return task;
}
