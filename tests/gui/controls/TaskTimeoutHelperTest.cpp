/*
 * Exercises delayed calls made through TTaskTimeoutHelper::SetTimeout against a running Qt event
 * loop: when and on which thread the procedure runs, and which status its task ends in. Each slot
 * schedules a call and then spins the loop with a QTRY macro until a flag, a counter or the task's
 * status shows the outcome. The lambdas write to locals of the slot by reference, so a slot has to
 * outwait its calls before it returns.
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
        TTaskTimeoutHelper::SetTimeout(500, [&] {
            ran = true;
            ranAfter = clock.elapsed();
            ranOn = QThread::currentThread();
        });
        // The event loop has not turned since the call was scheduled, so a procedure run inside
        // SetTimeout itself would be caught here.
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
            task = TTaskTimeoutHelper::SetTimeout(0, [&] { events << QStringLiteral("procedure"); });
            events << QStringLiteral("handler returns");
        });
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
        QCOMPARE(events, QStringList({QStringLiteral("handler returns"), QStringLiteral("procedure")}));
        QCOMPARE(task->Status(), TTaskStatus::Completed);
    }

    void cancelledCallNeverRuns()
    {
        bool cancelledRan = false;
        bool laterRan = false;
        ITask task = TTaskTimeoutHelper::SetTimeout(500, [&] { cancelledRan = true; });
        // Cancels at 100 ms, 400 ms ahead of the due time. The lambda holds its own copy of the
        // handle.
        QTimer::singleShot(100, this, [task] { task->Cancel(); });
        // A call due after the cancelled one tells when it would have run.
        TTaskTimeoutHelper::SetTimeout(800, [&] { laterRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(laterRan, 10000);
        QVERIFY(!cancelledRan);
        QCOMPARE(task->Status(), TTaskStatus::Canceled);
    }

    void cancelAfterTheCallRanChangesNothing()
    {
        int runs = 0;
        ITask task = TTaskTimeoutHelper::SetTimeout(0, [&] { ++runs; });
        QTRY_COMPARE_WITH_TIMEOUT(task->Status(), TTaskStatus::Completed, 10000);
        task->Cancel();
        QCOMPARE(task->Status(), TTaskStatus::Completed);
        QCOMPARE(runs, 1);
    }

    void failingProcedureEndsTheTaskQuietly()
    {
        ITask task = TTaskTimeoutHelper::SetTimeout(0, [] { throw std::runtime_error("boom"); });
        // The exception must end up in the status; one that escaped into the event loop would not
        // leave the task in this state.
        QTRY_COMPARE_WITH_TIMEOUT(task->Status(), TTaskStatus::Exception, 10000);
    }
};

PELKO_TEST(TaskTimeoutHelperTest)
#include "TaskTimeoutHelperTest.moc"
