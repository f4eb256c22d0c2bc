#pragma once

#include <QByteArray>
#include <QString>

// What WriteFileReplacing does, with one entry made in the folder instead of two: a file that
// does not exist yet is written without a name and given its name once complete (as a file made
// beside it and renamed would be), so that it is never seen half-written and an interrupt or a
// crash leaves nothing behind. A folder that many threads write documents into at once (a batch)
// is changed under one lock, which they otherwise met twice a document. Where a file is there
// already, where the system or the file system cannot write a file without a name, or where the
// name was taken meanwhile, the file is written as WriteFileReplacing writes it. Throws PelkoError
// with the system's reason, as WriteFileReplacing does.
void writeFileAtOnce(const QString &path, const QByteArray &bytes);
