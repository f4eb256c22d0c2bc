// The batch table and its output pattern: any table and pattern are refused with a message or
// name every row's document, and every name stays inside the folder the pattern names, two rows
// never share one, and a field never reaches another folder. Nothing is built.
//
// Input: choice (bit 0: the pattern is put below the absolute folder /srv/out; bits 1 and 2: the
// rows chosen), then the table's bytes and the pattern, separated by 0x01.

#include "FuzzInput.h"
#include "core/base/PelkoError.h"
#include "core/batch/BatchBuild.h"
#include "core/batch/OutputPattern.h"

#include <QDir>
#include <QSet>

#include <optional>

namespace {

// A path as it lands when the current folder is /cwd, worked out apart from the code under test.
QString Landing(const QString &path)
{
    return QDir::cleanPath(path.startsWith(u'/') ? path : QStringLiteral("/cwd/") + path);
}

void CheckNames(const QString &pattern, const CsvTable &table)
{
    std::optional<OutputPattern> output;
    try {
        output.emplace(pattern, table.header);
    } catch (const PelkoError &) {
        return;
    }
    const QString folder = Landing(output->folder());
    for (int row = 1; row <= table.rows.size(); ++row) {
        QString path;
        try {
            path = output->pathFor(row, table.rows.at(row - 1));
        } catch (const PelkoError &) {
            // Refused: only a pattern's own ".." leads out; without it a field always gives a name
            // inside (a pattern without fields may name its folder itself).
            if (!pattern.contains(QStringLiteral("..")) && pattern.contains(u'{'))
                FuzzFailure("a row was refused by a pattern without \"..\":", pattern);
            continue;
        }
        if (path.startsWith(u'/') != pattern.startsWith(u'/'))
            FuzzFailure("a field changed whether the path is absolute:", path);
        const QString landing = Landing(path);
        if (!landing.startsWith(folder == u"/" ? folder : folder + u'/') || landing == folder)
            FuzzFailure("a row's document lands outside the pattern's folder:", path);
        // Every field gives a name of its own: no empty folder name the pattern did not write.
        if (path.contains(QStringLiteral("//")) && !pattern.contains(QStringLiteral("//")))
            FuzzFailure("an empty folder name in:", path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzInput input(data, size);
    CsvTable table;
    try {
        table = parseCsv(input.field(0));
    } catch (const PelkoError &) {
        return 0;
    }
    const QString pattern = (input.choice & 1 ? QStringLiteral("/srv/out/") : QString()) + input.text(1);
    CheckNames(pattern, table);

    BatchRequest request;
    request.templatePath = QStringLiteral("/nonexistent/letter.txt");
    request.kind = okTXT;
    request.table = table;
    request.outputPattern = pattern;
    request.firstRow = 1 + (input.choice >> 1 & 1);
    request.lastRow = input.choice >> 2 & 1;
    try {
        const BatchBuild batch(request);
        QSet<QString> landings;
        for (const QString &path : batch.outputPaths())
            landings.insert(Landing(path));
        if (landings.size() != batch.outputPaths().size())
            FuzzFailure("two rows write one document under", pattern);
    } catch (const PelkoError &) {
    }
    return 0;
}
