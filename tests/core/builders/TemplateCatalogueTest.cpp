/*
 * Fills temporary folders with empty files and subfolders and checks how scanTemplateFolder()
 * sorts their names into one list for each extension asked for. The lists come back in the order
 * of the extensions, so a place in KindExtensions is also the place in the result. listed() turns
 * a list into sorted text, which makes the comparison independent of the order in which the folder
 * is read.
 */
#include "core/builders/TemplateCatalogue.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order matters: the test reads places 0 to 3 of the result as txt, html, docx and pptx.
const QStringList KindExtensions{QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("docx"),
                                 QStringLiteral("pptx")};

// Each kind's templates as "base name|file name", sorted: the listing order is the file system's.
QStringList listed(const QList<CatalogueTemplate> &templates)
{
    QStringList listed;
    for (const CatalogueTemplate &entry : templates)
        listed.append(entry.baseName + u'|' + entry.fileName);
    // The sort goes by character code, capitals first, so expected lists must have "A|A.TXT"
    // before "A|A.txt".
    listed.sort();
    return listed;
}

} // namespace

class TemplateCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void scansTheFolderByKind_data()
    {
        // Entries ending in "/" are made as folders.
        QTest::addColumn<QStringList>("entries");
        // One column for each list, holding its entries in the form and order that listed() gives.
        QTest::addColumn<QStringList>("txt");
        QTest::addColumn<QStringList>("html");
        QTest::addColumn<QStringList>("docx");
        QTest::addColumn<QStringList>("pptx");

        QTest::newRow("kinds without templates stay empty")
            << QStringList{"A.txt", "B.docx", "C.pptx"} << QStringList{"A|A.txt"} << QStringList()
            << QStringList{"B|B.docx"} << QStringList{"C|C.pptx"};
        QTest::newRow("only HTML") << QStringList{"Letter.html", "Card.html"} << QStringList()
                                   << QStringList{"Card|Card.html", "Letter|Letter.html"} << QStringList()
                                   << QStringList();
        QTest::newRow("empty folder")
            << QStringList() << QStringList() << QStringList() << QStringList() << QStringList();
        // "Offer.final.docx" splits into "Offer" and "final.docx", which is no extension asked
        // for. "htm" is not in the list either, and Inner.txt is passed over because subfolders
        // are not searched.
        QTest::newRow("split at the first dot, no dot no template")
            << QStringList{"Offer.final.docx", "README", "Page.htm", "Sub/", "Sub/Inner.txt"} << QStringList()
            << QStringList() << QStringList() << QStringList();
        // The first dot is at position 0, so the base name is empty, and the leading dot does not
        // hide the file.
        QTest::newRow("a bare extension is a template without a name")
            << QStringList{".txt"} << QStringList{"|.txt"} << QStringList() << QStringList() << QStringList();
        // Needs a file system that tells letter case apart; otherwise the first two names would be
        // one file.
        QTest::newRow("extension in any letter case, the file's own name kept")
            << QStringList{"A.txt", "A.TXT", "Offer.DOCX"} << QStringList{"A|A.TXT", "A|A.txt"}
            << QStringList() << QStringList{"Offer|Offer.DOCX"} << QStringList();
        // The folder's name alone decides. The file inside only shows that a folder with contents
        // is listed once, as itself.
        QTest::newRow("folders count like files")
            << QStringList{"Letters.docx/", "Letters.docx/word.xml"} << QStringList() << QStringList()
            << QStringList{"Letters|Letters.docx"} << QStringList();
    }

    void scansTheFolderByKind()
    {
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        for (const QString &entry : entries) {
            const QString path = dir.filePath(entry);
            // A folder must come before its contents in the row, since opening a file does not
            // create the folder it lies in.
            if (entry.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
            } else {
                QFile file(path);
                // Opening for writing creates the file. It stays empty, as only names matter to
                // the scan.
                QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
            }
        }

        const QList<QList<CatalogueTemplate>> catalogue = scanTemplateFolder(dir.path(), KindExtensions);
        // Checked first, because at() below needs all four places to exist.
        QCOMPARE(catalogue.size(), 4);
        QTEST(listed(catalogue.at(0)), "txt");
        QTEST(listed(catalogue.at(1)), "html");
        QTEST(listed(catalogue.at(2)), "docx");
        QTEST(listed(catalogue.at(3)), "pptx");
    }

    void absentFolderListsNothing()
    {
        QTemporaryDir dir;
        const QList<QList<CatalogueTemplate>> catalogue =
            scanTemplateFolder(dir.filePath(QStringLiteral("Templates")), KindExtensions);
        // Four empty lists, not an empty result: callers can use a kind's place without asking
        // whether the folder exists.
        QCOMPARE(catalogue, QList<QList<CatalogueTemplate>>(4));
    }

    void anExtensionGivenTwiceFillsItsLaterPlace()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("A.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QList<QList<CatalogueTemplate>> catalogue =
            scanTemplateFolder(dir.path(), {QStringLiteral("txt"), QStringLiteral("txt")});
        // The file appears once, under the later of the two equal extensions, and the earlier
        // place stays empty.
        QCOMPARE(listed(catalogue.at(0)), QStringList());
        QCOMPARE(listed(catalogue.at(1)), QStringList{QStringLiteral("A|A.txt")});
    }
};

PELKO_TEST(TemplateCatalogueTest)
#include "TemplateCatalogueTest.moc"
