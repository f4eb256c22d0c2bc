/*
 * Sorts a folder's entries by extension in a single pass, using a hash from each extension to its
 * place in the result.
 */
#include "core/builders/TemplateCatalogue.h"

#include <QDirIterator>
#include <QHash>

QList<QList<CatalogueTemplate>> scanTemplateFolder(const QString &folder, const QStringList &extensions)
{
    QHash<QString, qsizetype> placeOfExtension;
    for (qsizetype place = 0; place < extensions.size(); ++place)
        placeOfExtension.insert(extensions.at(place), place);

    QList<QList<CatalogueTemplate>> catalogue(extensions.size());
    // Unsorted: the listing keeps the file system's order.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        // The first dot splits the name, so "Offer.v2.docx" has the extension "v2.docx" and is
        // left out unless that was asked for. A hidden ".docx" is listed with an empty base name.
        const qsizetype dot = name.indexOf(u'.');
        if (dot < 0)
            continue;
        const auto place = placeOfExtension.constFind(name.mid(dot + 1).toLower());
        if (place != placeOfExtension.constEnd())
            catalogue[*place].append({name.left(dot), name});
    }
    return catalogue;
}
