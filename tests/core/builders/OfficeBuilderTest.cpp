#include "core/builders/OfficeBuilder.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "core/builders/BuildError.h"
#include "core/builders/PackageFixture.h"
#include "core/builders/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class OfficeBuilderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raw text of each engine call, in call order; m_kinds runs parallel to it. An empty list
    // proves the engine was never reached.
    QStringList m_received;
    QList<TOutputKind> m_kinds;

    // Stands in for the template engine: [name] becomes Ann; every text received is kept.
    TemplateFiller fakeEngine()
    {
        // The text is recorded before the replacement, so m_received shows what the builder handed
        // over, not the filled result. The lambda keeps a pointer to this test object and edits
        // the text in place.
        return [this](QString &text, TOutputKind kind) {
            m_received.append(text);
            m_kinds.append(kind);
            text.replace(QStringLiteral("[name]"), QStringLiteral("Ann"));
        };
    }

    // A folder of its own below m_dir, so that the templates and outputs written to m_dir don't
    // count as leftovers.
    QString tempRoot() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QStringList leftInTemp() const
    {
        // Hidden entries are included, so a leftover whose name starts with a dot is found too.
        return QDir(tempRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The default name is reused from test to test, which works because the package writer
    // truncates an existing file. A failure ends the run through qFatal, as QVERIFY can't be used
    // in a function that returns a value.
    QString package(const PackageEntries &entries, const QString &name = QStringLiteral("in.docx"))
    {
        const QString path = m_dir.filePath(name);
        if (!WritePackage(path, entries))
            qFatal("cannot write the package fixture");
        return path;
    }

    // [name] also stands in the content types, the header and the picture, so filling a part other
    // than word/document.xml would change its bytes and be noticed. The picture holds NUL bytes,
    // hence its explicit length of 17; the styles carry a byte order mark and CRLF that must
    // survive.
    static PackageEntries docxEntries(const QByteArray &document)
    {
        return {
            {QStringLiteral("[Content_Types].xml"), QByteArray("<Types>[name]</Types>")},
            {QStringLiteral("_rels/.rels"), QByteArray("<Relationships/>\r\n")},
            {QStringLiteral("word/document.xml"), document},
            {QStringLiteral("word/header1.xml"), QByteArray("<w:hdr>[name]</w:hdr>")},
            {QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\xFF[name]", 17)},
            {QStringLiteral("word/styles.xml"), QByteArray("\xEF\xBB\xBF<w:styles>\r\n</w:styles>")},
        };
    }

    QString outputPath() const { return m_dir.filePath(QStringLiteral("out.docx")); }

    // Runs the whole sequence: construct, save, finish, read back. Tests that look at the document
    // between those steps build it themselves.
    PackageEntries buildDocx(const QString &templatePath)
    {
        OfficeBuild document(templatePath, OfficeBuild::DocxParts, okDOCX, fakeEngine());
        document.saveTo(outputPath());
        document.finish();
        return ReadPackage(outputPath());
    }

    // A failed check in here returns only from this helper, so the caller's later checks still
    // run. Exceptions other than BuildError are not caught, so an engine's own error type must
    // already have been converted.
    static void expectTemplateFailure(const std::function<void()> &build)
    {
        try {
            build();
            QFAIL("the template was accepted");
        } catch (const BuildError &error) {
            QCOMPARE(error.stage(), BuildError::Stage::Template);
            QCOMPARE(error.message(), QStringLiteral("Error processing template file."));
            QVERIFY(!error.reason().isEmpty());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("tmp")));
        // Must be set before the first build: leftInTemp() tells something only if working folders
        // are made below this folder.
        qputenv("TMP", tempRoot().toLocal8Bit());
    }

    void cleanupTestCase() { qunsetenv("TMP"); }

    void init()
    {
        m_received.clear();
        m_kinds.clear();
        // Without this, a package saved by an earlier test could pass for the result of a build
        // that wrote nothing.
        QFile::remove(outputPath());
    }

    // Qt Test runs this after each test and each data row, when the test's local documents are
    // already destroyed. So each test, including those where the constructor throws, also checks
    // that the working folder was removed.
    void cleanup() { QCOMPARE(leftInTemp(), QStringList()); }

    void docxFillsTheMainPartAndCopiesEveryOtherPart()
    {
        const PackageEntries in = docxEntries("<w:document><w:t>Dear [name]</w:t></w:document>");
        const PackageEntries out = buildDocx(package(in));

        // A single kind means a single engine call: the header, though it contains [name], is not
        // handed over.
        QCOMPARE(m_kinds, QList<TOutputKind>{okDOCX});
        QCOMPARE(EntryBytes(out, QStringLiteral("word/document.xml")),
                 QByteArray("\xEF\xBB\xBF<w:document><w:t>Dear Ann</w:t></w:document>\n"));
        // The loop below looks up only names from the input, so the count is what reveals extra
        // entries.
        QCOMPARE(out.size(), in.size());
        for (const auto &[name, bytes] : in) {
            if (name != u"word/document.xml")
                QCOMPARE(EntryBytes(out, name), bytes);
        }
        // A name ending in a slash would be a folder entry; only files are expected, with forward
        // slashes between folders.
        for (const auto &[name, bytes] : out)
            QVERIFY2(!name.endsWith(u'/') && !name.contains(u'\\'), qPrintable(name));
        // Parentheses make one copy of the method per entry, here six; braces would be read as a
        // list of two elements.
        QCOMPARE(PackageMethods(outputPath()), QList<int>(in.size(), ZIP_CM_DEFLATE));
    }

    void packingWalksDepthFirst()
    {
        const PackageEntries out = buildDocx(package(docxEntries("<w:document/>")));
        // Each folder's files stand together: the walk finishes a folder before leaving it.
        QStringList folders;
        for (const auto &[name, bytes] : out) {
            // Drops the file name: "word/media/image1.png" gives "word/media", and
            // "[Content_Types].xml" gives an empty string for the root.
            const QString folder = name.section(u'/', 0, -2);
            if (folders.isEmpty() || folders.last() != folder) {
                // The order word, word/media, word fails here: the second "word" differs from the
                // last folder but is already in the list.
                QVERIFY2(!folders.contains(folder), qPrintable(name));
                folders.append(folder);
            }
        }
        // Makes sure a nested folder took part, without which the order would hardly be tested.
        QVERIFY(folders.contains(QStringLiteral("word/media")));
    }

    void splitRunsReachTheEngineUnjoined()
    {
        const QByteArray document =
            "<w:p><w:r><w:t>[na</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>me]</w:t></w:r></w:p>";
        const PackageEntries out = buildDocx(package(docxEntries(document)));
        QCOMPARE(m_received, QStringList{QString::fromUtf8(document)});
        QCOMPARE(EntryBytes(out, QStringLiteral("word/document.xml")), "\xEF\xBB\xBF" + document + '\n');
    }

    void partWithCrLfComesBackWithLfAndMark()
    {
        // The text already ends in a line break, and the result still has just one; a final line
        // feed is added only where the part has none, as in the first test.
        const PackageEntries out = buildDocx(package(docxEntries("<?xml?>\r\n<w:t>[name]</w:t>\r\n")));
        QCOMPARE(EntryBytes(out, QStringLiteral("word/document.xml")),
                 QByteArray("\xEF\xBB\xBF<?xml?>\n<w:t>Ann</w:t>\n"));
    }

    void pptxFillsEverySlideButNotTheirRelationships()
    {
        const PackageEntries in = {
            {QStringLiteral("ppt/presentation.xml"), QByteArray("<p:presentation>[name]</p:presentation>")},
            {QStringLiteral("ppt/slides/slide1.xml"), QByteArray("<p:sld>1 [name]</p:sld>")},
            {QStringLiteral("ppt/slides/slide2.xml"), QByteArray("<p:sld>2 [name]</p:sld>")},
            {QStringLiteral("ppt/slides/slide3.xml"), QByteArray("<p:sld>3 [name]</p:sld>")},
            {QStringLiteral("ppt/slides/_rels/slide1.xml.rels"),
             QByteArray("<Relationships>[name]</Relationships>")},
            {QStringLiteral("ppt/slides/notes.XML"), QByteArray("[name]")},
            {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
             QByteArray("<p:sldLayout>[name]</p:sldLayout>")},
        };
        const QString output = m_dir.filePath(QStringLiteral("out.pptx"));
        OfficeBuild document(package(in, QStringLiteral("in.pptx")), OfficeBuild::PptxParts, okPPTX,
                             fakeEngine());
        QStringList filled = document.filledParts();
        // Sorted so that the test doesn't depend on the order in which the parts are filled.
        filled.sort();
        QCOMPARE(filled, (QStringList{QStringLiteral("ppt/slides/slide1.xml"),
                                      QStringLiteral("ppt/slides/slide2.xml"),
                                      QStringLiteral("ppt/slides/slide3.xml")}));
        document.saveTo(output);
        document.finish();

        const PackageEntries out = ReadPackage(output);
        QCOMPARE(m_kinds, QList<TOutputKind>(3, okPPTX));
        for (const char *number : {"1", "2", "3"}) {
            // U+FEFF becomes the three bytes EF BB BF in UTF-8, the same mark the docx tests write
            // out as bytes.
            QCOMPARE(EntryBytes(out, QStringLiteral("ppt/slides/slide%1.xml").arg(number)),
                     QStringLiteral("\uFEFF<p:sld>%1 Ann</p:sld>\n").arg(number).toUtf8());
        }
        for (const auto &[name, bytes] : in) {
            // The prefix leaves out just the three filled slides. The relationships under _rels,
            // notes.XML and the layout don't start with it, so they are compared and must keep
            // their [name].
            if (!name.startsWith(u"ppt/slides/slide"))
                QCOMPARE(EntryBytes(out, name), bytes);
        }
    }

    void packageWithoutTheMainPartIsSavedAsARepackedCopy()
    {
        PackageEntries in = docxEntries(QByteArray());
        // The entry is removed altogether. An absent main part is accepted, whereas one that is
        // present but empty is refused, as unusablePackagesAreRefused() shows.
        in.removeIf([](const auto &entry) { return entry.first == u"word/document.xml"; });
        PackageEntries out = buildDocx(package(in));
        QCOMPARE(m_received, QStringList());
        // The same entries, in the order of the walk through the working folder.
        std::sort(out.begin(), out.end());
        std::sort(in.begin(), in.end());
        QCOMPARE(out, in);
    }

    void unusablePackagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        // Tells how to use the first column: true puts the bytes into a package as its main part,
        // false writes them as the whole file.
        QTest::addColumn<bool>("zip");
        QTest::newRow("not a zip") << QByteArray("PK but not really a package") << false;
        QTest::newRow("empty main part") << QByteArray() << true;
        // Three bytes on disk, but no text once the mark is taken off, so it counts as empty.
        QTest::newRow("main part only a mark") << QByteArray("\xEF\xBB\xBF") << true;
    }

    void unusablePackagesAreRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, zip);
        QString path = m_dir.filePath(QStringLiteral("bad.docx"));
        if (zip) {
            path = package(docxEntries(document), QStringLiteral("bad.docx"));
        } else {
            // The file is closed at the end of this block, so its bytes are on disk before the
            // build opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(document);
        }
        expectTemplateFailure([&] { OfficeBuild(path, OfficeBuild::DocxParts, okDOCX, fakeEngine()); });
        QCOMPARE(m_received, QStringList());
    }

    void missingTemplateIsRefused()
    {
        expectTemplateFailure([&] {
            OfficeBuild(m_dir.filePath(QStringLiteral("none.docx")), OfficeBuild::DocxParts, okDOCX,
                        fakeEngine());
        });
    }

    void engineFailureIsRefused()
    {
        // The template itself is usable, so the error can only come from the engine. It must
        // surface as a Template stage BuildError, like a bad package.
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        expectTemplateFailure([&] {
            OfficeBuild(path, OfficeBuild::DocxParts, okDOCX, [](QString &, TOutputKind) {
                throw PelkoError(QStringLiteral("Duplicates not allowed"));
            });
        });
    }

    void entriesLeadingOutOfTheWorkingFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../escaped.txt");
        // Goes down one folder and up two, ending at the same place as "../escaped.txt", though
        // the name starts harmlessly.
        QTest::newRow("parent inside") << QStringLiteral("word/../../escaped.txt");
        QTest::newRow("absolute") << m_dir.filePath(QStringLiteral("escaped.txt"));
    }

    void entriesLeadingOutOfTheWorkingFolderAreRefused()
    {
        QFETCH(QString, name);
        PackageEntries entries = docxEntries("<w:t>[name]</w:t>");
        // Added after the regular entries, so the empty m_received below shows that no part was
        // filled before the refusal.
        entries.append({name, QByteArray("outside")});
        const QString path = package(entries);
        expectTemplateFailure([&] { OfficeBuild(path, OfficeBuild::DocxParts, okDOCX, fakeEngine()); });
        // The two relative names would land beside the working folder, the absolute one in m_dir,
        // so both places are checked.
        QVERIFY(!QFileInfo::exists(tempRoot() + QStringLiteral("/escaped.txt")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escaped.txt"))));
        QCOMPARE(m_received, QStringList());
    }

    void archivedSymbolicLinksBecomePlainFiles()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        {
            int code = 0;
            zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
            QVERIFY(archive);
            // libzip reads this buffer only in zip_close(), so it must live until then. The size
            // less one drops the closing NUL and leaves 12 bytes.
            const char target[] = "../../../etc";
            zip_source_t *source = zip_source_buffer(archive, target, sizeof target - 1, 0);
            const zip_int64_t index = zip_file_add(archive, "word/link", source, 0);
            QVERIFY(index >= 0);
            // For Unix entries the upper 16 bits of the attributes hold the file mode; this marks
            // the entry as a symbolic link.
            QCOMPARE(
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16),
                0);
            QCOMPARE(zip_close(archive), 0);
        }
        OfficeBuild document(path, OfficeBuild::DocxParts, okDOCX, fakeEngine());
        const QFileInfo link(document.workingFolder() + QStringLiteral("/word/link"));
        QVERIFY(link.exists());
        // exists() and isFile() follow links, so only this check tells a plain file from a link to
        // one.
        QVERIFY(!link.isSymLink());
        QVERIFY(link.isFile());

        // The unchanged entry is copied from the template, but not as a link.
        document.saveTo(outputPath());
        document.finish();
        QCOMPARE(EntryBytes(ReadPackage(outputPath()), QStringLiteral("word/link")),
                 QByteArray("../../../etc"));
        // ReadPackage() returns names and bytes only, so the attributes are read through libzip
        // directly.
        int code = 0;
        zip_t *output = zip_open(QFile::encodeName(outputPath()).constData(), ZIP_RDONLY, &code);
        QVERIFY(output);
        const zip_int64_t index = zip_name_locate(output, "word/link", 0);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        const bool read =
            index >= 0 && zip_file_get_external_attributes(output, index, 0, &system, &attributes) == 0;
        // The archive is released before the checks, because a failing QVERIFY returns from the
        // function at once.
        zip_discard(output);
        QVERIFY(read);
        QCOMPARE(system, zip_uint8_t(ZIP_OPSYS_UNIX));
        QCOMPARE((attributes >> 16) & S_IFMT, zip_uint32_t(S_IFREG));
    }

    // Unchanged parts are copied from the template; one stored there is still deflated.
    void storedTemplateEntriesComeOutDeflated()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        // Declared outside the block because libzip reads it as late as zip_close().
        const QByteArray picture(5000, 'p');
        {
            int code = 0;
            zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
            QVERIFY(archive);
            zip_source_t *source = zip_source_buffer(archive, picture.constData(), picture.size(), 0);
            const zip_int64_t index = zip_file_add(archive, "word/media/stored.bin", source, 0);
            QVERIFY(index >= 0);
            QCOMPARE(zip_set_file_compression(archive, index, ZIP_CM_STORE, 0), 0);
            QCOMPARE(zip_close(archive), 0);
        }
        const PackageEntries out = buildDocx(path);
        QCOMPARE(EntryBytes(out, QStringLiteral("word/media/stored.bin")), picture);
        // Covers all seven entries, the six usual ones and the stored one.
        QCOMPARE(PackageMethods(outputPath()), QList<int>(out.size(), ZIP_CM_DEFLATE));
    }

    void cancellingLeavesNoWorkingFolder()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        {
            OfficeBuild document(path, OfficeBuild::DocxParts, okDOCX, fakeEngine());
            QVERIFY(QFileInfo(document.workingFolder()).isDir());
            // Exactly one entry while the document lives; its destructor must remove it although
            // neither saveTo() nor finish() was called.
            QCOMPARE(leftInTemp().size(), 1);
        } // the user cancelled the save panel
        QCOMPARE(leftInTemp(), QStringList());
        QVERIFY(!QFileInfo::exists(outputPath()));
    }

    void savingReplacesAnExistingFileCompletely()
    {
        {
            QFile old(outputPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Far larger than the new package, so writing over the start without truncating would
            // leave the size at 200000.
            old.write(QByteArray(200000, 'x'));
        }
        const PackageEntries in = docxEntries("<w:t>[name]</w:t>");
        const PackageEntries out = buildDocx(package(in));
        QCOMPARE(out.size(), in.size());
        QVERIFY(QFileInfo(outputPath()).size() < 200000);
    }

    void failedSaveKeepsTheFileThatWasThere()
    {
        // Built before the helper is called, so a template error would not be mistaken for the
        // failed save.
        OfficeBuild document(package(docxEntries("<w:t>[name]</w:t>")), OfficeBuild::DocxParts, okDOCX,
                             fakeEngine());
        ExpectFailedSaveKeepsTheOldFile(document, m_dir.filePath(QStringLiteral("locked")));
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class.
PELKO_TEST(OfficeBuilderTest)
#include "OfficeBuilderTest.moc"
