#pragma once

#include "core/base/NameValueList.h"

#include <QString>

// The project file: the answers list, one name=escaped-answer line per line.

// Reads with byte-order-mark detection (UTF-8 without a mark); lines end with CR LF, LF or CR.
// Every line is taken as it stands; in UTF-16, a code unit that is no text is read as U+FFFD and
// its line (counted from 1) goes to `mendedLines`. Throws PelkoError when the file cannot be read.
NameValueList ReadProjectFile(const QString &path, QList<int> *mendedLines = nullptr);

// Writes UTF-16 little-endian after the mark FF FE, every line ended by LF; an empty list is the
// mark alone. An existing file is replaced only once the new one is complete. Throws PelkoError.
void WriteProjectFile(const QString &path, const NameValueList &answers);
