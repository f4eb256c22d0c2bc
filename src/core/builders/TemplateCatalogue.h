#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One template of the catalogue: the name the build panel lists, and the entry's own name in
// the folder. The build opens the entry by its own name, whose extension may be written in any
// letter case ("Offer.DOCX" is listed as "Offer" under docx).
struct CatalogueTemplate {
    QString baseName; // the entry name before its first dot
    QString fileName; // the whole entry name

    friend bool operator==(const CatalogueTemplate &, const CatalogueTemplate &) = default;
};

// Reads the template folder (the data folder's "Templates") for the given extensions (lower
// case, without a dot). The result holds one list per extension, in the order given: the
// entries directly in `folder` whose name, split at its first dot, has that extension after it
// (compared in lower case), in the order the file system returns them. Files and folders count
// alike, hidden ones included; sub-folders are not searched. When an extension is given twice,
// only its later place receives entries. An absent or unreadable folder gives empty lists.
QList<QList<CatalogueTemplate>> scanTemplateFolder(const QString &folder, const QStringList &extensions);
