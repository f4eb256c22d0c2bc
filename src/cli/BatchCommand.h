#pragma once

#include <QStringList>
#include <QTextStream>

// pelko-build --batch: one document per row of a CSV table, the rows built in parallel.
int runBatchCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err);
