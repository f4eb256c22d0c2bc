#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

enum class TTaskStatus { WaitingToRun, Running, Completed, Canceled, Exception };

// One delayed call on the user-interface thread. Dropping the handle does not cancel it: the
// pending call keeps itself alive until it has run or been cancelled.
class TTimeoutTask : public QObject
{
    Q_OBJECT

public:
    TTaskStatus status() const { return m_status; }
    // The procedure will not run once this returns; one that has started or ran is left alone.
    void cancel();

private:
    friend class TTaskTimeoutHelper;
    TTimeoutTask(int timeoutMsec, std::function<void()> func);
    void start(std::shared_ptr<TTimeoutTask> self);
    void fire();

    int m_timeoutMsec;
    std::function<void()> m_func;
    TTaskStatus m_status = TTaskStatus::WaitingToRun;
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Holds the task alive while it waits, so callers may drop their handle.
    std::shared_ptr<TTimeoutTask> m_keepAlive;
};

using ITask = std::shared_ptr<TTimeoutTask>;

// Lets a just-changed screen settle before something draws attention to a control.
class TTaskTimeoutHelper
{
public:
    // Runs `Func` on the user-interface thread no sooner than `timeoutMsec` milliseconds from
    // now, and never before the calling event handler has returned. Returns at once. Call it on
    // the user-interface thread. An exception thrown by `Func` ends the task as failed; nobody
    // waits for the task, so nothing is shown.
    static ITask setTimeout(int timeoutMsec, std::function<void()> func);
};
