#pragma once

#include "core/base/NameValueList.h"

#include <QList>
#include <QString>

// Reads a project file (ReadProjectFile) on a worker thread, so that a file of many megabytes
// does not freeze the window: meanwhile the window paints and runs its timers, and the user's
// input waits until the file is read. Returns what ReadProjectFile returns and throws what it
// throws. The caller must not start a second read from the events this lets through.
NameValueList ReadProjectFileInBackground(const QString &path, QList<int> *mendedLines);
