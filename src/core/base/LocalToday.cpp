#include "core/base/LocalToday.h"

#include <QDateTime>

QDate localToday()
{
    // The day last seen on this thread, and the moments (seconds since the epoch) it began and
    // ends at.
    struct Day {
        QDate date;
        qint64 begins = 0;
        qint64 ends = 0;
    };
    thread_local Day day;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (day.date.isValid() && now >= day.begins && now < day.ends)
        return day.date;
    const QDate today = QDate::currentDate();
    day.date = today;
    day.begins = today.startOfDay().toSecsSinceEpoch();
    day.ends = today.addDays(1).startOfDay().toSecsSinceEpoch();
    // The clock read again: the day may have turned between the two readings.
    if (QDateTime::currentSecsSinceEpoch() < day.begins || QDateTime::currentSecsSinceEpoch() >= day.ends)
        day.date = QDate();
    return today;
}
