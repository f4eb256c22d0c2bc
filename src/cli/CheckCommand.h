#pragma once

#include <QStringList>
#include <QTextStream>

// pelko-build --check [--data-dir DIR] [--project FILE] [--format text|json] [TEMPLATE...]:
// the findings of every template (all of DIR/Templates by default) and, with --project, the
// answers that would build wrongly. The report goes to `out`, problems with the arguments to
// `err`. ExitBuilt when there is nothing to report, ExitFindings otherwise.
int runCheckCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err);
