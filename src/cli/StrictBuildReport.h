#pragma once

#include "core/base/NameValueList.h"
#include "core/checker/StrictBuild.h"

#include <QString>
#include <QTextStream>

class PreparedDocument;

// --strict: the check made on a filled document before it is saved.

// Throws UsageError when the edition's questions cannot be read.
StrictBuild strictBuildFor(const QString &dataDir, const NameValueList &answers, const EditionLocale &locale,
                           EditionFormat format);

// ExitBuilt when the document may be saved; otherwise the findings (or why the document could
// not be checked) go to `err` and the exit code is returned.
int strictVerdict(const StrictBuild &strict, const PreparedDocument &document, const QString &templateName,
                  QTextStream &err);
