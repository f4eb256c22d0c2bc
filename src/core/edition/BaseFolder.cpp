/*
 * Judges by the path's text alone, without touching the disk; outside a bundle the folder comes
 * back as given, not cleaned.
 */
#include "core/edition/BaseFolder.h"

#include <QDir>

QString baseDirOfExecutableDir(const QString &executableDir)
{
    const QString cleaned = QDir::cleanPath(executableDir);
    const QString inBundle = QStringLiteral("/Contents/MacOS");
    if (!cleaned.endsWith(inBundle))
        return executableDir;
    const QString bundle = cleaned.chopped(inBundle.size());
    return bundle.endsWith(QStringLiteral(".app")) ? bundle : executableDir;
}
