#pragma once

#include "core/base/NameValueList.h"

#include <QString>

// The project file: the answers list, one name=escaped-answer line per line.

// Reads with byte-order-mark detection (UTF-8 without a mark); lines end with CR LF, LF or CR.
// Every line of a project is taken as it stands. An empty file (no character after the mark) is
// a project without answers, and only such a file gives an empty list. A file that is not a
// project is refused whole: one holding a NUL character (a binary file), or one holding no
// name=value line. Only a regular file is read (a symbolic link is followed): a folder, a FIFO or
// a device is refused at once. Throws PelkoError naming the file and the reason when it is
// refused or cannot be read, or when it changed while it was read. In UTF-16, a code unit that is no text is
// read as U+FFFD and its line (counted from 1) goes to `mendedLines`.
NameValueList readProjectFile(const QString &path, QList<int> *mendedLines = nullptr);

// Writes UTF-16 little-endian after the mark FF FE, every line ended by LF; an empty list is the
// mark alone. An existing file is replaced only once the new one is complete. Throws PelkoError.
void writeProjectFile(const QString &path, const NameValueList &answers);
