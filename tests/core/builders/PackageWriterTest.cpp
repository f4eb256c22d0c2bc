/*
 * Builds zip packages in memory with PackageWriter and checks the bytes by reading them back, with
 * libzip and with PackageReader. write() deflates a list of entries and hands them to the writer
 * in order, so entry n of the list should be entry n of the package. openWithLibzip() opens the
 * result without copying it, and readWithLibzip() fetches one entry by its index. The tests cover
 * ordinary entries with their metadata, a count beyond 16 bits, and a package with no entries.
 */
#include "core/builders/PackageWriter.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageReader.h"

#include <QDateTime>
#include <QTest>

#include <zip.h>

#include <memory>

namespace {

struct Entry {
    QString name;
    QByteArray bytes;
    qint64 modified;
};

QByteArray write(const QList<Entry> &entries)
{
    QList<DeflatedEntry> deflated;
    deflated.reserve(entries.size()); // the writer keeps pointers to them
    for (const Entry &entry : entries)
        deflated.append(deflate(entry.bytes));
    PackageWriter writer;
    for (qsizetype index = 0; index < entries.size(); ++index)
        writer.add(entries.at(index).name, deflated.at(index),
                   ZipTime::fromSecsSinceEpoch(entries.at(index).modified));
    return writer.finish();
}

// Closes the archive without writing anything back. unique_ptr does not call it for a null
// pointer, so a failed open needs no special case.
struct ZipDiscarder {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// The package opened by libzip with its consistency checks, or null.
std::unique_ptr<zip_t, ZipDiscarder> openWithLibzip(const QByteArray &package)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It only borrows the bytes, so the package must
    // outlive the archive returned from here.
    zip_source_t *source =
        zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // The message belongs to the error object, so it has to be printed before
        // zip_error_fini().
        qWarning("libzip: %s", zip_error_strerror(&error));
        // A successful open takes over the source, a failed one leaves it with the caller. If the
        // source itself could not be made, this frees null, which does nothing.
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return std::unique_ptr<zip_t, ZipDiscarder>(archive);
}

QByteArray readWithLibzip(zip_t *archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_file_t *file = zip_fopen_index(archive, index, 0);
    const zip_int64_t got = file ? zip_fread(file, bytes.data(), stat.size) : -1;
    if (file)
        zip_fclose(file);
    // A failed or short read gives a marker text, so the comparison in the test fails visibly. An
    // empty entry reads 0 of 0 bytes and correctly comes back empty.
    return got == zip_int64_t(stat.size) ? bytes : QByteArray("(unreadable)");
}

} // namespace

// Packages are checked with libzip, an independent reader, and with the program's own reader.
class PackageWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void entriesReadBackWithNamesContentsTimesAndPlainFileModes()
    {
        // Classic zip times are local and count in steps of two seconds, so an even second is
        // used: 44 survives the round trip, 45 could not.
        const qint64 noon =
            QDateTime(QDate(2026, 12, 14), QTime(12, 30, 44), Qt::LocalTime).toSecsSinceEpoch();
        // The image bytes contain a NUL, hence the explicit length 6; without it the array would
        // end after four bytes.
        const QList<Entry> entries{
            {QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"), noon},
            {QStringLiteral("word/document.xml"), QByteArray(100000, 'x') + "<w:t>Ann</w:t>", noon},
            {QStringLiteral("word/media/Übersicht.png"), QByteArray("\x89PNG\0\xFF", 6), noon},
            {QStringLiteral("empty.xml"), QByteArray(), noon},
        };
        const QByteArray package = write(entries);

        const auto archive = openWithLibzip(package);
        QVERIFY(archive);
        QCOMPARE(zip_get_num_entries(archive.get(), 0), zip_int64_t(entries.size()));
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const Entry &entry = entries.at(index);
            zip_stat_t stat;
            QCOMPARE(zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat), 0);
            QCOMPARE(QString::fromUtf8(stat.name), entry.name);
            // This holds for the empty entry too: it is deflated like the others, not stored.
            QCOMPARE(stat.comp_method, zip_uint16_t(ZIP_CM_DEFLATE));
            QCOMPARE(qint64(stat.mtime), entry.modified);
            QCOMPARE(readWithLibzip(archive.get(), zip_uint64_t(index)), entry.bytes);
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            QCOMPARE(
                zip_file_get_external_attributes(archive.get(), zip_uint64_t(index), 0, &system, &attributes),
                0);
            QCOMPARE(system, zip_uint8_t(ZIP_OPSYS_UNIX));
            // The upper 16 bits hold the Unix mode: 0100000 marks a regular file and 0644 lets the
            // owner write and others read.
            QCOMPARE(attributes >> 16, 0100644u);
        }

        const PackageReader reader(package);
        QCOMPARE(reader.entries().size(), entries.size());
        for (qsizetype index = 0; index < entries.size(); ++index) {
            QCOMPARE(reader.entries().at(index).name, entries.at(index).name);
            QCOMPARE(reader.read(reader.entries().at(index), 1 << 20), entries.at(index).bytes);
        }
    }

    // More entries than the classic end record counts: the 64-bit end record holds them.
    void manyEntriesTakeTheLargeForm()
    {
        QList<Entry> entries;
        // The classic count has 16 bits and ends at 65535, so 70000 is safely past it.
        for (int index = 0; index < 70000; ++index)
            entries.append(
                {QStringLiteral("ppt/slides/slide%1.xml").arg(index), QByteArray::number(index), 0});
        const QByteArray package = write(entries);

        const auto archive = openWithLibzip(package);
        QVERIFY(archive);
        QCOMPARE(zip_get_num_entries(archive.get(), 0), zip_int64_t(70000));
        // The content names the index, so a wrapped index would show: 69999 cut to 16 bits is
        // 4463, and that entry holds other digits.
        QCOMPARE(readWithLibzip(archive.get(), 69999), QByteArray("69999"));
        const PackageReader reader(package);
        QCOMPARE(reader.entries().size(), 70000);
        QCOMPARE(reader.read(reader.entries().last(), 100), QByteArray("69999"));
    }

    void emptyPackageIsOnlyItsEndRecord()
    {
        const QByteArray package = PackageWriter().finish();
        // 22 bytes is the fixed size of the classic end record without a comment, so there is no
        // room for any header or 64-bit record.
        QCOMPARE(package.size(), 22);
        const auto archive = openWithLibzip(package);
        QVERIFY(archive);
        QCOMPARE(zip_get_num_entries(archive.get(), 0), zip_int64_t(0));
    }
};

PELKO_TEST(PackageWriterTest)
#include "PackageWriterTest.moc"
