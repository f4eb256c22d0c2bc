#pragma once

#include <QByteArray>
#include <QString>

// A file that does not exist yet, written without a name and given its name once complete (as a
// file made beside it and renamed would be): it is never seen half-written, and an interrupt or a
// crash leaves nothing behind. Its folder changes once, under the lock that the threads writing
// documents into one folder at once (a batch's rows) otherwise met twice a document and once more
// to look the name up. False, and nothing written at `path`, where anything has the name already
// (a file, a folder, a link) or where the system or the file system cannot write a file without a
// name. New files get what the umask leaves of rw-rw-rw-. Throws PelkoError with the system's
// reason when the bytes cannot be written.
bool writeNewFile(const QString &path, const QByteArray &bytes);

// writeNewFile, or where that writes nothing, writeFileReplacing (which replaces what has the name
// as it always did: a link's target, never a folder or a device). Throws PelkoError.
void writeFileAtOnce(const QString &path, const QByteArray &bytes);
