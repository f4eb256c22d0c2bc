/*
 * Renders lists of findings, grouped by file, as plain text or as JSON, and counts them. The
 * functions keep no state and preserve the order of the files and of the findings within each, so
 * the caller decides the order of the report.
 */
#include "cli/FindingReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void printFindings(const QList<FileFindings> &files, QTextStream &stream)
{
    for (const FileFindings &file : files) {
        for (const TemplateFinding &finding : file.findings) {
            // A finding without a place loses that field together with its colon, giving "file:
            // kind: message".
            const QString place = findingPlace(finding);
            stream << file.file << ": ";
            if (!place.isEmpty())
                stream << place << ": ";
            stream << findingKindName(finding.kind) << ": " << finding.message << '\n';
            if (!finding.excerpt.isEmpty())
                stream << "    " << finding.excerpt << '\n';
        }
    }
}

QByteArray findingsJson(const QList<FileFindings> &files)
{
    QJsonArray checked;
    QJsonArray findings;
    for (const FileFindings &file : files) {
        // Every file gets an entry here, even with 0 findings, so a reader of the JSON can tell a
        // file that was checked from one that was not. `findings` stays one flat array whose
        // entries name their file.
        checked.append(QJsonObject{{QStringLiteral("file"), file.file},
                                   {QStringLiteral("path"), file.path},
                                   {QStringLiteral("findings"), int(file.findings.size())}});
        for (const TemplateFinding &finding : file.findings) {
            QJsonObject entry{{QStringLiteral("file"), file.file},
                              {QStringLiteral("kind"), findingKindName(finding.kind)},
                              {QStringLiteral("reference"), finding.reference},
                              {QStringLiteral("excerpt"), finding.excerpt},
                              {QStringLiteral("message"), finding.message}};
            // Keys without a value are left out, not written as empty or 0. The same number has
            // two meanings: 12 becomes "paragraph": 12 when the finding names a part, and "line":
            // 12 when it does not.
            if (!finding.part.isEmpty())
                entry.insert(QStringLiteral("part"), finding.part);
            if (finding.line > 0)
                entry.insert(finding.part.isEmpty() ? QStringLiteral("line") : QStringLiteral("paragraph"),
                             finding.line);
            findings.append(entry);
        }
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("checked"), checked}, {QStringLiteral("findings"), findings}})
        .toJson(QJsonDocument::Indented);
}

// Adds up the findings, not the files that have some: files with 2, 0 and 1 findings give 3.
qsizetype countFindings(const QList<FileFindings> &files)
{
    qsizetype count = 0;
    for (const FileFindings &file : files)
        count += file.findings.size();
    return count;
}
