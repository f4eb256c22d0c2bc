#pragma once

#include "core/builders/PackageReader.h"
#include "core/builders/PackageWriter.h"

#include <QList>

// Writing a package again with some parts changed: the entries that are written (a name given
// twice is written once, where it last stands, as unpacking would leave it; folders get no
// entries of their own), and every unchanged entry copied as it is stored, never inflated.

// Indexes into `package.entries()`, in the package's order.
QList<qsizetype> entriesToWriteAgain(const PackageReader &package);

// Deflated data is borrowed from the package, which must outlive the result.
DeflatedEntry unchangedEntry(const PackageReader &package, const PackageEntry &entry);

// The entry's last modification, as it stands in the package; `otherwise` when it is no date.
ZipTime modifiedTimeOf(const PackageEntry &entry, ZipTime otherwise);
