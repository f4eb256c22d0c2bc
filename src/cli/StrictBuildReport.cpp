/*
 * Prepares the --strict check of a build and turns its findings into an exit code. strictBuildFor
 * reads the edition's names once, and strictVerdict then judges a filled document with the result.
 */
#include "cli/StrictBuildReport.h"

#include "cli/BuildExitCode.h"
#include "cli/CommandLine.h"
#include "cli/FindingReport.h"
#include "core/base/PelkoError.h"
#include "core/checker/TemplateChecker.h"

StrictBuild strictBuildFor(const QString &dataDir, const NameValueList &answers, const EditionLocale &locale,
                           EditionFormat format)
{
    try {
        return StrictBuild(readKnownNames(dataDir), answers, locale, format);
    } catch (const PelkoError &error) {
        throw UsageError(QStringLiteral("Cannot read the questions. ") + error.message());
    }
}

// Must be called before the document is saved, because its message says that nothing was written.
// The report goes to `err` with the findings in the same form as those of --check.
int strictVerdict(const StrictBuild &strict, const PreparedDocument &document, const QString &templateName,
                  QTextStream &err)
{
    QList<TemplateFinding> findings;
    try {
        findings = strict.findings(document);
    } catch (const PelkoError &error) {
        // A document that cannot be checked is no problem with the arguments, so no pointer to
        // --help follows.
        err << error.message() << '\n';
        return ExitTemplateFailed;
    }
    if (findings.isEmpty())
        return ExitBuilt;
    err << "The build is refused (--strict), nothing was written: " << findings.size()
        << (findings.size() == 1 ? " problem" : " problems") << " in the document.\n";
    printFindings({{templateName, QString(), findings}}, err);
    return ExitFindings;
}
