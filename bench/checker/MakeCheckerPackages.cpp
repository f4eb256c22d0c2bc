// Writes the Word templates the checker benchmark reads, with an edition that asks for
// "clientname" and a project that answers it:
//
//   nested.docx  400,000 nested elements: 200,000 runs, each inside the one before, each with a
//                text element, and no paragraph
//   split.docx   300,000 paragraphs, each with a reference typed in two runs
//   large.docx   word/document.xml of MEGABYTES MiB (default 500): the same paragraph over and
//                over, a reference in one run in each, a reference in two runs in every 100th
//
//   make_checker_packages OUTPUT_FOLDER [MEGABYTES]

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Stands above DocumentStart because that constant is built from it: constants in one source file
// are initialized in the order they are written.
const QByteArray XmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray DocumentStart =
    XmlHeader +
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
const QByteArray DocumentEnd = "</w:body></w:document>\n";

// Packs `document` as word/document.xml together with the two parts a reader needs to find it: the
// content types and the package relationship that targets it. The list shares the bytes of
// `document` instead of copying them, which matters for the 500 MiB one. Any failure ends the
// program through qFatal.
void writeDocx(const QString &path, const QByteArray &document)
{
    const QList<QPair<QByteArray, QByteArray>> entries = {
        {"[Content_Types].xml",
         XmlHeader + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>\n"},
        {"_rels/.rels", XmlHeader + "<Relationships "
                                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" "
                                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                    "relationships/officeDocument\" Target=\"word/document.xml\"/>"
                                    "</Relationships>\n"},
        {"word/document.xml", document}};
    QFile::remove(path);
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        qFatal("cannot create %s", qPrintable(path));
    for (const auto &[name, bytes] : entries) {
        // The archive reads the bytes only when it is closed; `entries` keeps them until then.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        // Once added, the source belongs to the archive and must not be freed here.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            qFatal("cannot add %s", name.constData());
        // The 0 asks for Deflate's default level.
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 0);
    }
    // Compressing and writing happen here, so a full disk shows up now and not in the loop above.
    if (zip_close(archive) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// Replaces the file at `path`. A short write counts as a failure just like a failed open. The
// folder has to exist already.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_checker_packages OUTPUT_FOLDER [MEGABYTES]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Text that is no number reads as 0, which gives a large.docx without any paragraph.
    const qsizetype megabytes = argc == 3 ? std::atoll(argv[2]) : 500;
    // Also creates the output folder itself, so it has to run before the first file is written.
    QDir().mkpath(out.filePath(QStringLiteral("data/Lists")));
    writeFile(out.filePath(QStringLiteral("data/vars.txt")), "(Client)\nclientname=Name?\n");
    writeFile(out.filePath(QStringLiteral("bench.pelq")), "clientname=Ann Lee\n");

    constexpr int runs = 200000;
    QByteArray nested = DocumentStart;
    // A run takes 24 bytes, 18 to open it with its text and 6 to close it. The 30 reserved per run
    // leave room to spare, so the appends don't reallocate.
    nested.reserve(DocumentStart.size() + runs * 30 + DocumentEnd.size());
    // The runs are left open here and closed together in the next loop; closing each one at once
    // would make them siblings. The "[x" never meets a "]".
    for (int i = 0; i < runs; ++i)
        nested += "<w:r><w:t>[x</w:t>";
    for (int i = 0; i < runs; ++i)
        nested += "</w:r>";
    writeDocx(out.filePath(QStringLiteral("nested.docx")), nested + DocumentEnd);

    QByteArray split = DocumentStart;
    // Neither run holds the whole reference: "[client" and "name]" give [clientname] only when
    // their texts are joined.
    for (int i = 0; i < 300000; ++i)
        split += "<w:p><w:r><w:t>Dear [client</w:t></w:r><w:r><w:t>name], welcome.</w:t></w:r></w:p>\n";
    writeDocx(out.filePath(QStringLiteral("split.docx")), split + DocumentEnd);
    // Frees about 25 MB (300,000 paragraphs of 83 bytes) before the largest document is built.
    split.clear();

    const QByteArray paragraph =
        "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
        "Dear [clientname], the offer covers design and delivery for every site "
        "in each region, with weekly reports.</w:t></w:r></w:p>\n";
    const QByteArray splitParagraph =
        "<w:p><w:r><w:t>Yours, [client</w:t></w:r><w:r><w:t>name].</w:t></w:r></w:p>\n";
    const qsizetype size = megabytes << 20;
    QByteArray large = DocumentStart;
    large.reserve(size + paragraph.size() + DocumentEnd.size());
    // Goes on only while another paragraph and the closing tags still fit, so the part ends less
    // than one paragraph short of `size`. Testing with `paragraph` covers `splitParagraph` too,
    // which is shorter. Counted from one, paragraphs 100, 200 and so on are the split ones.
    for (int i = 0; large.size() + paragraph.size() + DocumentEnd.size() <= size; ++i)
        large += i % 100 == 99 ? splitParagraph : paragraph;
    large += DocumentEnd;
    writeDocx(out.filePath(QStringLiteral("large.docx")), large);
    std::printf("Packages written to %s (word/document.xml of large.docx: %lld bytes)\n",
                qPrintable(out.absolutePath()), static_cast<long long>(large.size()));
    return 0;
}
