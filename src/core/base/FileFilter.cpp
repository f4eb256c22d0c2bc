/*
 * Turns the program's "|"-separated filter text into a list of extensions or into a Qt dialog
 * filter. Both functions walk the text in pairs and take the extensions from one shared pattern
 * reader, so a pair that gives no extensions is left out of either result.
 */
#include "core/base/FileFilter.h"

#include "core/base/TextUtil.h"

namespace {

QStringList extensionsOfPattern(const QString &pattern)
{
    QStringList extensions;
    if (pattern == u"*.*" || !pattern.startsWith(u"*."))
        return extensions;
    // Splitting "*.txt;*.doc" at "*." gives "", "txt;" and "doc": the empty first piece is skipped
    // and the ";" is cut off below.
    for (const QString &part : pattern.split(QStringLiteral("*."))) {
        QString extension = trimControl(part);
        if (extension.isEmpty())
            continue;
        if (extension.endsWith(u';'))
            extension.chop(1);
        extensions.append(extension);
    }
    return extensions;
}

} // namespace

bool allocFilterStr(const QString &filter, QStringList &extensions)
{
    extensions.clear();
    const QStringList pieces = filter.split(u'|');
    // Patterns stand at the odd positions; a last description without a pattern is never reached.
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        extensions += extensionsOfPattern(pieces.at(i));
    return !extensions.isEmpty();
}

QString qtFileDialogFilter(const QString &filter)
{
    QStringList qtPairs;
    const QStringList pieces = filter.split(u'|');
    for (qsizetype i = 1; i < pieces.size(); i += 2) {
        const QStringList extensions = extensionsOfPattern(pieces.at(i));
        if (extensions.isEmpty())
            continue;
        const QString description = pieces.at(i - 1).trimmed();
        if (description.contains(u'(') && description.endsWith(u')')) {
            qtPairs.append(description);
            continue;
        }
        QStringList patterns;
        for (const QString &extension : extensions)
            patterns.append(QStringLiteral("*.") + extension);
        qtPairs.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(u' ')));
    }
    return qtPairs.join(QStringLiteral(";;"));
}
