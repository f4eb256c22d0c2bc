#include "core/session/ProjectFile.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"

namespace {

bool holdsNameValueLine(const QStringList &lines)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !trimControl(line.left(eq)).isEmpty())
            return true;
    }
    return false;
}

} // namespace

NameValueList readProjectFile(const QString &path, QList<int> *mendedLines)
{
    // Read, not mapped: a file cut short while it is read must give a message, not SIGBUS. Only a
    // regular file: a FIFO would wait for a writer, a device might never end.
    const QString text = decodeText(readRegularFile(path), TextEncoding::Detect, mendedLines);
    if (text.isEmpty())
        return {};
    // Checked on the whole text before it is split: the lines alone would not show a NUL.
    if (text.contains(QChar(u'\0')))
        throw PelkoError(QStringLiteral("\"%1\" is not a project file: it holds NUL characters, as "
                                        "binary files do.")
                             .arg(path));
    NameValueList answers = NameValueList::fromText(text);
    if (!holdsNameValueLine(answers.lines()))
        throw PelkoError(
            QStringLiteral("\"%1\" is not a project file: it holds no name=value line.").arg(path));
    return answers;
}

void writeProjectFile(const QString &path, const NameValueList &answers)
{
    setFileFromLines(path, answers.lines(), TextEncoding::Utf16LE);
}
