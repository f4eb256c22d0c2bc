/*
 * Checks templates, and optionally a project's answers, and reports the findings as text or JSON.
 * Each template starts as a FileFindings entry with an empty findings list, taken either from the
 * data folder or from the arguments, and one TemplateChecker then fills those lists in turn.
 * Findings about the edition's lists and the project are appended as further entries, so printing,
 * counting and the exit code treat all of them alike. Problems with the arguments travel as
 * UsageError to a single catch at the end of runCheckCommand.
 */
#include "cli/CheckCommand.h"

#include "cli/BuildExitCode.h"
#include "cli/CommandLine.h"
#include "cli/FindingReport.h"
#include "core/base/PelkoError.h"
#include "core/builders/PreparedDocument.h"
#include "core/checker/AnswerCheck.h"
#include "core/checker/TemplateChecker.h"
#include "core/session/ProjectSession.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every template of DIR/Templates, by name. Office lock files ("~$Offer.docx") and hidden files
// (such as the "._" companions some systems leave) are no templates.
QList<FileFindings> templatesOfEdition(const QString &dataDir)
{
    QList<FileFindings> templates;
    const QDir folder(dataDir + QStringLiteral("Templates"));
    // QDir::Files without QDir::Hidden already leaves hidden files out, so only the lock files
    // need a test by name. A folder that does not exist lists nothing, which ends as a check of 0
    // templates.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.startsWith(u"~$") || !templateKindOf(name))
            continue;
        templates.append({name, folder.filePath(name), {}});
    }
    return templates;
}

// Unlike the listing of the folder, which passes over files of other kinds, a named file of an
// unknown kind ends the command before anything is checked: the user asked for that very file.
QList<FileFindings> templatesGiven(const QStringList &given, const QString &dataDir)
{
    QList<FileFindings> templates;
    for (const QString &name : given) {
        const QString path = resolveTemplate(name, dataDir);
        if (!templateKindOf(path))
            throw UsageError(
                QStringLiteral("The template \"%1\" is not a .txt, .htm, .html, .docx or .pptx file.")
                    .arg(name));
        templates.append({name, path, {}});
    }
    return templates;
}

// `templates` is passed separately because `files` may also hold entries that are no templates.
// Two templates with one finding each and a project with one give "Checked 2 templates: 3
// findings."
QString summary(const QList<FileFindings> &files, qsizetype templates)
{
    const qsizetype count = countFindings(files);
    const QString checked =
        templates == 1 ? QStringLiteral("1 template") : QStringLiteral("%1 templates").arg(templates);
    if (count == 0)
        return QStringLiteral("Checked %1: no findings.").arg(checked);
    return QStringLiteral("Checked %1: %2 %3.")
        .arg(checked)
        .arg(count)
        .arg(count == 1 ? "finding" : "findings");
}

} // namespace

int runCheckCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                    QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    parser.addOptions({check, dataDir, project, format});
    try {
        // parse() returns false on a bad argument, where process() would print its own message and
        // end the program; this way the error takes the same route and exit code as the others.
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText());
        refuseRepeated(parser, {&dataDir, &project, &format});
        const QString folder = chosenDataDir(parser, dataDir, programDir);
        const EditionLocale locale = chosenLocale(folder);
        // Only a missing --format means text; "--format=" is set with an empty value and is
        // refused below.
        const QString formatName = parser.isSet(format) ? parser.value(format) : QStringLiteral("text");
        if (formatName != u"text" && formatName != u"json")
            throw UsageError(
                QStringLiteral("--format takes \"text\" or \"json\", not \"%1\".").arg(formatName));

        chosenFormat(folder); // a format the program does not know is a usage error
        // Held in an optional so that it can be constructed inside the try, whose catch rewords
        // the failure, and still be used after it.
        std::optional<TemplateChecker> checker;
        try {
            checker.emplace(folder);
        } catch (const PelkoError &error) {
            throw UsageError(QStringLiteral("Cannot read the questions. ") + error.message());
        }
        QList<FileFindings> files = parser.positionalArguments().isEmpty()
                                        ? templatesOfEdition(folder)
                                        : templatesGiven(parser.positionalArguments(), folder);
        // The templates are checked with the answers they will be built with.
        ProjectSession session;
        // The answers must reach the checker before the first check() below. Warnings about the
        // project file go to `err`, so JSON on `out` stays parseable.
        if (parser.isSet(project)) {
            loadProjectFile(session, parser.value(project), err);
            checker->setAnswers(session.answers(), locale);
        }
        // Counted before the entries for the lists and the project join `files`; otherwise the
        // summary would call them templates.
        const qsizetype templates = files.size();
        for (FileFindings &file : files)
            file.findings = checker->check(file.path);
        if (!checker->editionFindings().isEmpty())
            files.append(
                {QStringLiteral("Lists"), folder + QStringLiteral("Lists"), checker->editionFindings()});
        // Appended even when the answers have no findings, so the JSON report still lists the
        // project among the checked files. The lists above appear only when something was found in
        // them.
        if (parser.isSet(project))
            files.append(
                {parser.value(project), parser.value(project), checkAnswers(session.answers(), locale)});

        // Nothing goes to `out` before this point, so a usage error never leaves half a report
        // there.
        if (formatName == u"json") {
            out << QString::fromUtf8(findingsJson(files));
        } else {
            printFindings(files, out);
            out << summary(files, templates) << '\n';
        }
        return countFindings(files) == 0 ? ExitBuilt : ExitFindings;
    } catch (const UsageError &error) {
        printUsageError(error, err);
        return ExitUsage;
    }
}
