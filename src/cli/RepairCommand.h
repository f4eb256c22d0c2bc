#pragma once

#include <QStringList>
#include <QTextStream>

// pelko-build --repair-template IN OUT [--data-dir DIR]: writes OUT, a copy of the DOCX or PPTX
// template IN with every split reference joined, and reports what it joined on `out`.
// ExitBuilt when every split reference was joined, ExitFindings when one had to stay as it was;
// ExitTemplateFailed or ExitCannotWrite as for a build.
int runRepairCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                     QTextStream &err);
