#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Office documents are zip packages. Every operation throws PelkoError.

// A template package, kept open from unpacking to packing: the files of the working folder that
// are still as they were unpacked are packed by copying their compressed data from it, which
// costs a fraction of compressing them again.
class TemplatePackage
{
public:
    explicit TemplatePackage(const QString &archivePath);
    ~TemplatePackage();
    TemplatePackage(const TemplatePackage &) = delete;
    TemplatePackage &operator=(const TemplatePackage &) = delete;

    // Unpacks every entry into `folder`, creating the sub-folders the entry names call for.
    // Entry names come from outside: one that is absolute, holds a ".." component or would land
    // outside `folder` fails the whole extraction, and every entry is written as a plain file or
    // folder (an archived symbolic link becomes a file holding its target's name), so nothing
    // is ever written outside `folder`.
    void extractTo(const QString &folder);

    // Writes to `archivePath` (replacing a file there only once the archive is complete) a zip
    // archive holding every file below `folder` under its relative path with forward slashes,
    // compressed with Deflate, without entries for folders; entries follow a depth-first walk
    // in the order the file system lists each folder. `changedFiles`: the files, relative to
    // `folder`, rewritten since extractTo; every other file unpacked there is copied from the
    // template as it stands (a plain file, with Deflate).
    void packFolderInto(const QString &folder, const QStringList &changedFiles, const QString &archivePath);

private:
    struct Archive;
    std::unique_ptr<Archive> m_archive;
    QString m_path;
    QString m_extractedTo;
    struct Entry {
        quint64 index;
        qint64 size;
    };
    QHash<QString, Entry> m_extracted; // by path relative to the folder; the last entry written
};
