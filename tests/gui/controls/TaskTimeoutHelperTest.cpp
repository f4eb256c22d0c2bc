/*
 * Drives TTaskTimeoutHelper::setTimeout on a live Qt event loop and checks when, where and whether
 * the procedure runs, and which status the returned ITask ends with. The procedures mostly write
 * to locals captured by reference, so the tests wait for the outcome before they return. The waits
 * poll while events keep flowing, since a blocked thread would leave the calls undelivered.
 */
#include "gui/controls/TaskTimeoutHelper.h"
#include "common/TestRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <stdexcept>

class TaskTimeoutHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOnTheUiThreadNoSoonerThanTheDelay()
    {
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        qint64 ranAfter = -1;
        QThread *ranOn = nullptr;
        // The handle is dropped at once, as the window's callers do.
        TTaskTimeoutHelper::setTimeout(500, [&] {
            ran = true;
            ranAfter = clock.elapsed();
            ranOn = QThread::currentThread();
        });
        // The event loop has not turned since setTimeout, so a true here would mean the procedure
        // was called directly.
        QVERIFY(!ran);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
        QVERIFY2(ranAfter >= 500, qPrintable(QString::number(ranAfter)));
        QCOMPARE(ranOn, QCoreApplication::instance()->thread());
    }

    void zeroDelayRunsAfterTheCallingHandlerReturns()
    {
        QStringList events;
        ITask task;
        // Stands in for an event handler of the window.
        QTimer::singleShot(0, this, [&] {
            task = TTaskTimeoutHelper::setTimeout(0, [&] { events << QStringLiteral("procedure"); });
            events << QStringLiteral("handler returns");
        });
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
        QCOMPARE(events, QStringList({QStringLiteral("handler returns"), QStringLiteral("procedure")}));
        QCOMPARE(task->status(), TTaskStatus::Completed);
    }

    void cancelledCallNeverRuns()
    {
        bool cancelledRan = false;
        bool laterRan = false;
        ITask task = TTaskTimeoutHelper::setTimeout(500, [&] { cancelledRan = true; });
        // Cancels at 100 ms, well within the 500 ms delay. The lambda holds its own copy of the
        // task.
        QTimer::singleShot(100, this, [task] { task->cancel(); });
        // A call due after the cancelled one tells when it would have run.
        TTaskTimeoutHelper::setTimeout(800, [&] { laterRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(laterRan, 10000);
        QVERIFY(!cancelledRan);
        QCOMPARE(task->status(), TTaskStatus::Canceled);
    }

    void cancelAfterTheCallRanChangesNothing()
    {
        int runs = 0;
        ITask task = TTaskTimeoutHelper::setTimeout(0, [&] { ++runs; });
        // Waits for the run to end first; an earlier cancel would test a pending call instead.
        QTRY_COMPARE_WITH_TIMEOUT(task->status(), TTaskStatus::Completed, 10000);
        task->cancel();
        QCOMPARE(task->status(), TTaskStatus::Completed);
        QCOMPARE(runs, 1);
    }

    void failingProcedureEndsTheTaskQuietly()
    {
        // The exception has to end up in the task's status, not escape into the event loop.
        ITask task = TTaskTimeoutHelper::setTimeout(0, [] { throw std::runtime_error("boom"); });
        QTRY_COMPARE_WITH_TIMEOUT(task->status(), TTaskStatus::Exception, 10000);
    }
};

PELKO_TEST(TaskTimeoutHelperTest)
#include "TaskTimeoutHelperTest.moc"
