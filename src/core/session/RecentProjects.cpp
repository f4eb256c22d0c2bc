/*
 * Keeps a list of project paths in one settings value, newest first. Every change reads the list
 * through paths(), edits that copy and writes it back through store(), so nothing is cached
 * between calls. Entries are compared by the file they name now, not by their text.
 */
#include "core/session/RecentProjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The same file however it is named; a file that is gone by its cleaned full path.
QString identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

RecentProjects::RecentProjects(QSettings &settings, QString key)
    : m_settings(settings)
    , m_key(std::move(key))
{
}

QStringList RecentProjects::paths() const
{
    QStringList paths = m_settings.value(m_key).toStringList();
    paths.removeAll(QString());
    if (paths.size() > MaxCount)
        paths.resize(MaxCount);
    return paths;
}

void RecentProjects::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString added = identity(path);
    QStringList paths = this->paths();
    // Stored entries are resolved again here, since a link may have changed since they were
    // written; removing before prepending keeps the file from appearing twice.
    paths.removeIf([&](const QString &entry) { return identity(entry) == added; });
    paths.prepend(added);
    store(paths);
}

bool RecentProjects::remove(const QString &path)
{
    const QString removed = identity(path);
    QStringList paths = this->paths();
    if (paths.removeIf([&](const QString &entry) { return identity(entry) == removed; }) == 0)
        return false;
    store(paths);
    return true;
}

QStringList RecentProjects::dropMissing()
{
    QStringList kept;
    QStringList dropped;
    // isFile() follows links and is false for a folder, so an entry whose path has become a folder
    // is dropped too.
    for (const QString &entry : paths())
        (QFileInfo(entry).isFile() ? kept : dropped).append(entry);
    if (!dropped.isEmpty())
        store(kept);
    return dropped;
}

void RecentProjects::store(const QStringList &paths)
{
    m_settings.setValue(m_key, paths.mid(0, MaxCount));
}
