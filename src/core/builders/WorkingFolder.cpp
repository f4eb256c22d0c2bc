/*
 * Makes a randomly named folder under the temporary directory and removes it with its contents.
 * Deletion goes depth first, because rmdir() takes only an empty folder. remove() lets a deletion
 * error through, while the destructor swallows it.
 */
#include "core/builders/WorkingFolder.h"

#include "core/base/PelkoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

QString TemporaryFolderPath()
{
    for (const char *name : {"TMP", "TMPDIR", "TEMP"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/tmp");
}

namespace {

void makeWritable(const QString &path)
{
    // Deleting an entry needs write and search permission on the folder that holds it.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void DeleteDirRecursive(const QString &path)
{
    const QFileInfo folder(path);
    // Tested before makeWritable(), which would follow the link and change its target's
    // permissions.
    if (folder.isSymLink()) {
        QFile::remove(folder.filePath());
        return;
    }
    makeWritable(path);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        // isDir() is also true for a link to a folder; such a link is deleted below like a file.
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteDirRecursive(entry.filePath());
            continue;
        }
        if (!QFile::remove(entry.filePath()))
            throw PelkoError(QStringLiteral("Error deleting file ") + entry.filePath());
    }
    QDir().rmdir(path);
}

WorkingFolder::WorkingFolder()
{
    QString base = TemporaryFolderPath();
    if (!base.endsWith(u'/'))
        base += u'/';
    m_path = base + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    // mkdir() fails when the path exists, so a folder already there is not taken over.
    if (!QDir().mkdir(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_removed = true;
        throw PelkoError(QStringLiteral("Cannot create the working folder \"%1\".").arg(m_path));
    }
}

WorkingFolder::~WorkingFolder()
{
    if (m_removed)
        return;
    try {
        DeleteDirRecursive(m_path);
    } catch (const PelkoError &) {
        // Nothing to report from a destructor; remove() is the way to hear about it.
    }
}

void WorkingFolder::remove()
{
    // Set first, so that after a failed deletion the destructor does not try again.
    m_removed = true;
    DeleteDirRecursive(m_path);
}
