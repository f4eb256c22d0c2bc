#pragma once

#include <QDate>

// Today's date where the program runs, as QDate::currentDate() gives it. Qt converts the clock to
// local time under one lock for the whole process, which a batch building rows on many threads
// met at every part of every row; here each thread converts once a day and otherwise only reads
// the clock.
QDate localToday();
