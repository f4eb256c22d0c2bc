#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The projects opened or saved last, most recent first, kept in the settings handed in (the
// window passes its own; tests an INI file of their own). Two paths naming the same file (through
// a symbolic link, "..", or a relative path) count as one.
class RecentProjects
{
public:
    static constexpr int MaxCount = 10;

    explicit RecentProjects(QSettings &settings, QString key = QStringLiteral("recentProjects"));

    // Most recent first, as full paths; at most MaxCount.
    QStringList paths() const;
    // Puts `path` first (its full path, links resolved), dropping an entry for the same file and
    // the oldest beyond MaxCount. An empty path is ignored.
    void add(const QString &path);
    // Drops the entry for the file `path` names; false when there was none.
    bool remove(const QString &path);
    // Drops the entries whose file no longer exists, and returns them (most recent first), so
    // that the caller can say which went.
    QStringList dropMissing();

private:
    void store(const QStringList &paths);

    QSettings &m_settings;
    QString m_key;
};
