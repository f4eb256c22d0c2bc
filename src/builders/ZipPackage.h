#pragma once

#include <QByteArray>
#include <QString>

// Office documents are zip packages. Both operations throw PelkoError.

// Unpacks every entry of the archive at `archivePath` into `folder`, creating the sub-folders
// the entry names call for. Entry names come from outside: one that is absolute, holds a ".."
// component or would land outside `folder` fails the whole extraction, and every entry is
// written as a plain file or folder (an archived symbolic link becomes a file holding its
// target's name), so nothing is ever written outside `folder`.
void ExtractPackage(const QString &archivePath, const QString &folder);

// A zip archive holding every file below `folder` under its relative path with forward
// slashes, compressed with Deflate, without entries for folders. Entries follow a depth-first
// walk in the order the file system lists each folder.
QByteArray PackFolder(const QString &folder);

// PackFolder written to `archivePath`, replacing a file there only once the archive is complete.
void PackFolderInto(const QString &folder, const QString &archivePath);
