#pragma once

#include <QString>

// The folder office builds unpack into: TMP, else TMPDIR, else TEMP, else /tmp.
QString TemporaryFolderPath();

// Removes `path` with everything below it. A symbolic link is removed, never followed.
// Throws PelkoError "Error deleting file <path>" when a file cannot be deleted; a folder
// that cannot be listed (it does not exist) is no error.
void DeleteDirRecursive(const QString &path);

// A fresh folder named by a GUID (32 upper-case hex digits) in the temporary folder, removed
// with everything in it when the object goes. Only its owner can read it: it holds the
// filled document, answers included.
class WorkingFolder
{
public:
    // Throws PelkoError when the folder cannot be made.
    WorkingFolder();
    ~WorkingFolder();

    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    // Without a trailing separator.
    const QString &path() const { return m_path; }

    // Removes the folder now, reporting a file that cannot be deleted (see DeleteDirRecursive).
    // The destructor does the same silently for a folder not removed yet.
    void remove();

private:
    QString m_path;
    bool m_removed = false;
};
