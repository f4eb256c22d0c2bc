/*
 * Runs OfficeBuild on small docx and pptx packages with a fake filler that turns [name] into Ann,
 * and checks both what is saved and what is refused. Building happens in the constructor, so
 * refusals show there, before any save; saveTo then writes the package, which the tests read back
 * with readPackage or libzip. The fake filler records the texts and kinds it receives, and init()
 * clears those records before every test. The temporary folder variables point to a folder of the
 * test's own, which must be empty after each test. Broken packages are put together by hand with
 * RawEntry, where every declared value can be made to lie.
 */
#include "core/builders/OfficeBuild.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "core/builders/BuildError.h"
#include "core/builders/PackageFixture.h"
#include "core/engine/SubstitutionBudget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <new>

class OfficeBuildTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Texts and kinds in the order the filler was called. An empty list at the end of a refusal
    // test shows that the package was turned down before any part reached the filler. The lists
    // have no lock and rely on filler calls not overlapping.
    QStringList m_received;
    QList<OutputKind> m_kinds;

    // Stands in for the template engine: [name] becomes Ann; every text received is kept.
    TemplateFiller fakeEngine()
    {
        // Captures this, so the filler must not be used after the test object is gone. The text is
        // recorded before the replacement, which lets tests see exactly what the build handed
        // over.
        return [this](QString &text, OutputKind kind) {
            m_received.append(text);
            m_kinds.append(kind);
            text.replace(QStringLiteral("[name]"), QStringLiteral("Ann"));
        };
    }

    // Builds keep everything in memory until they save: nothing may appear here.
    QString tempRoot() const { return m_dir.filePath(QStringLiteral("tmp")); }
    // Hidden entries are listed too, since temporary files often have names starting with a dot.
    QStringList leftInTemp() const
    {
        return QDir(tempRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Comparing the number of bytes written also catches a short write, which would otherwise look
    // like a damaged package in the test. The file is closed, and so flushed, when the function
    // returns.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    // With the default name, each call replaces the previous in.docx, so a test that needs two
    // packages at once has to name them.
    QString package(const PackageEntries &entries, const QString &name = QStringLiteral("in.docx"))
    {
        const QString path = m_dir.filePath(name);
        if (!writePackage(path, entries))
            qFatal("cannot write the package fixture");
        return path;
    }

    // Parts that are not to be filled also hold [name], so filling one by mistake changes its
    // bytes. The styles part has a byte order mark and CR LF, which any pass through text decoding
    // could alter. The picture needs its explicit length of 17, because reading up to the first
    // NUL would stop after 8 bytes.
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

    // The saved file stays at outputPath() afterwards, and several tests open it again for details
    // that the returned entries do not show, such as compression methods, times and attributes.
    PackageEntries buildDocx(const QString &templatePath)
    {
        OfficeBuild document(templatePath, OfficeBuild::DocxParts, okDOCX, fakeEngine());
        document.saveTo(outputPath());
        document.finish();
        return readPackage(outputPath());
    }

    // The reason a build of the template is refused for; empty when it is not refused.
    QString refusal(const QString &templatePath, const QString &parts = OfficeBuild::DocxParts)
    {
        try {
            // The object is built and dropped at once: a template is refused during construction,
            // so nothing has to be saved to see the refusal. The output kind follows from the
            // pattern of parts.
            OfficeBuild(templatePath, parts, parts == OfficeBuild::DocxParts ? okDOCX : okPPTX, fakeEngine());
        } catch (const BuildError &error) {
            // An error of the wrong stage or with the wrong message comes back as text, so the
            // caller's search for the expected reason fails and prints what really happened.
            if (error.stage() != BuildError::Stage::Template ||
                error.message() != QStringLiteral("Error processing template file."))
                return QStringLiteral("wrong error: ") + error.message();
            // An empty result is reserved for a build that went through, so a refusal without a
            // reason needs words of its own.
            return error.reason().isEmpty() ? QStringLiteral("no reason") : error.reason();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("tmp")));
        // Set before the first build. m_dir was created together with the test object, so it lies
        // outside this folder and does not count as something left behind.
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            qputenv(name, tempRoot().toLocal8Bit());
    }

    void cleanupTestCase()
    {
        // The folder is deleted together with m_dir, so the variables must not go on naming it for
        // code that runs later in the process.
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            qunsetenv(name);
    }

    void init()
    {
        m_received.clear();
        m_kinds.clear();
        // Without this, a build that saved nothing could pass by reading the file of the test
        // before.
        QFile::remove(outputPath());
    }

    // Runs after every test and data row, so builds that were refused halfway are checked for
    // leftovers as well.
    void cleanup() { QCOMPARE(leftInTemp(), QStringList()); }

    void docxFillsTheMainPartAndCopiesEveryOtherPart()
    {
        const PackageEntries in = docxEntries("<w:document><w:t>Dear [name]</w:t></w:document>");
        const PackageEntries out = buildDocx(package(in));

        QCOMPARE(m_kinds, QList<OutputKind>{okDOCX});
        // The filled part is encoded anew, with a byte order mark in front and a line feed at the
        // end, neither of which the template had.
        QCOMPARE(entryBytes(out, QStringLiteral("word/document.xml")),
                 QByteArray("\xEF\xBB\xBF<w:document><w:t>Dear Ann</w:t></w:document>\n"));
        QCOMPARE(out.size(), in.size());
        for (const auto &[name, bytes] : in) {
            // The other parts must match byte for byte, including their unfilled [name], the CR LF
            // and the binary picture.
            if (name != u"word/document.xml")
                QCOMPARE(entryBytes(out, name), bytes);
        }
        // No folder entries may be added, and names use forward slashes as the zip format
        // requires.
        for (const auto &[name, bytes] : out)
            QVERIFY2(!name.endsWith(u'/') && !name.contains(u'\\'), qPrintable(name));
        // The list has one method per entry, so this checks the number of entries and their
        // compression together.
        QCOMPARE(packageMethods(outputPath()), QList<int>(in.size(), ZIP_CM_DEFLATE));
    }

    // Office programs look for [Content_Types].xml first; whatever the order, it is the template's.
    void entriesKeepTheTemplateOrder()
    {
        PackageEntries in = docxEntries("<w:document/>");
        // Reversed, [Content_Types].xml stands last. A build that sorted the entries or moved that
        // one to the front would be found out here, while the usual order would hide it.
        std::reverse(in.begin(), in.end());
        const PackageEntries out = buildDocx(package(in));
        QStringList inNames;
        QStringList outNames;
        for (const auto &[name, bytes] : in)
            inNames.append(name);
        for (const auto &[name, bytes] : out)
            outNames.append(name);
        QCOMPARE(outNames, inNames);
    }

    // A part of megabytes goes through the paths that make large blocks ready before writing.
    void largePartsComeBackWhole()
    {
        QByteArray document = "<w:document>";
        while (document.size() < 6 * 1024 * 1024)
            document += "<w:p><w:t>Dear [name], grüße aus Köln.</w:t></w:p>";
        document += "</w:document>";
        const PackageEntries out = buildDocx(package(docxEntries(document)));
        // replace() edits in place, so it runs on a copy of the document. Every [name] shrinks
        // from six bytes to three, so the positions of all later text shift across the whole part.
        QCOMPARE(entryBytes(out, QStringLiteral("word/document.xml")),
                 "\xEF\xBB\xBF" + QByteArray(document).replace("[name]", "Ann") + '\n');
    }

    void splitRunsReachTheEngineUnjoined()
    {
        // The reference is split over two runs. The fake filler replaces only an unbroken [name],
        // so the text must come out as it went in; joining runs is not done by the build itself.
        const QByteArray document =
            "<w:p><w:r><w:t>[na</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>me]</w:t></w:r></w:p>";
        const PackageEntries out = buildDocx(package(docxEntries(document)));
        QCOMPARE(m_received, QStringList{QString::fromUtf8(document)});
        QCOMPARE(entryBytes(out, QStringLiteral("word/document.xml")), "\xEF\xBB\xBF" + document + '\n');
    }

    void partWithCrLfComesBackWithLfAndMark()
    {
        // CR LF becomes LF, and the part already ends with a line feed, so no second one is added.
        // The main document above has none and gains one.
        const PackageEntries out = buildDocx(package(docxEntries("<?xml?>\r\n<w:t>[name]</w:t>\r\n")));
        QCOMPARE(entryBytes(out, QStringLiteral("word/document.xml")),
                 QByteArray("\xEF\xBB\xBF<?xml?>\n<w:t>Ann</w:t>\n"));
    }

    void pptxFillsEverySlideButNotTheirRelationships()
    {
        // Besides three slides, the package holds near misses: a relationships file below the
        // slides folder, a file with its extension in capitals, and a slide layout. All contain
        // [name], so filling one of them would show.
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
        // Sorted before comparing, so the test does not depend on the order in which the slides
        // were filled.
        filled.sort();
        QCOMPARE(filled, (QStringList{QStringLiteral("ppt/slides/slide1.xml"),
                                      QStringLiteral("ppt/slides/slide2.xml"),
                                      QStringLiteral("ppt/slides/slide3.xml")}));
        document.saveTo(output);
        document.finish();

        const PackageEntries out = readPackage(output);
        QCOMPARE(m_kinds, QList<OutputKind>(3, okPPTX));
        for (const char *number : {"1", "2", "3"}) {
            QCOMPARE(entryBytes(out, QStringLiteral("ppt/slides/slide%1.xml").arg(number)),
                     QStringLiteral("\uFEFF<p:sld>%1 Ann</p:sld>\n").arg(number).toUtf8());
        }
        for (const auto &[name, bytes] : in) {
            // The prefix matches the three slides alone. The relationships file starts with
            // ppt/slides/_rels and the notes with ppt/slides/notes, so both are still compared.
            if (!name.startsWith(u"ppt/slides/slide"))
                QCOMPARE(entryBytes(out, name), bytes);
        }
    }

    // Each slide is filled on its own, but what the slides add together is limited as one.
    void slidesDrawOnOneSubstitutionBudget()
    {
        const PackageEntries in = {
            {QStringLiteral("ppt/slides/slide1.xml"), QByteArray("<p:sld/>")},
            {QStringLiteral("ppt/slides/slide2.xml"), QByteArray("<p:sld/>")},
        };
        QList<SubstitutionBudget *> budgets;
        // The budget is read from inside the filler, since it is in place while the build fills.
        // Both calls must see the same object, and afterwards there must be none.
        OfficeBuild(package(in, QStringLiteral("in.pptx")), OfficeBuild::PptxParts, okPPTX,
                    [&](QString &, OutputKind) { budgets.append(SubstitutionBudget::current()); });
        QCOMPARE(budgets.size(), 2);
        QVERIFY(budgets.first() != nullptr);
        QCOMPARE(budgets.last(), budgets.first());
        QCOMPARE(SubstitutionBudget::current(), nullptr);
    }

    void packageWithoutTheMainPartIsSavedAsARepackedCopy()
    {
        PackageEntries in = docxEntries(QByteArray());
        in.removeIf([](const auto &entry) { return entry.first == u"word/document.xml"; });
        // Compares the entire list of names and bytes in order, so nothing may be added in place
        // of the missing part. The filler is not called at all.
        QCOMPARE(buildDocx(package(in)), in);
        QCOMPARE(m_received, QStringList());
    }

    // The filled part is new; every other entry keeps the time it has in the template, unless
    // that is no date at all.
    void entriesKeepTheirTimesTheFilledPartIsNew()
    {
        // Zip entries record local time without a zone, so the expected time is local too. The
        // seconds are even because the format stores them in steps of two.
        const QDateTime kept(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
        // The low half holds hour, minute and half seconds: 4 << 11, 5 << 5 and 3. The high half
        // holds years since 1980, month and day: 21 << 9, 2 << 5 and 3. Read back, 3 half steps
        // become 6 seconds and 21 becomes 2001.
        const quint32 keptTime = (4u << 11) | (5u << 5) | (6u / 2) | ((21u << 9 | 2u << 5 | 3u) << 16);
        RawEntry types = RawEntry::deflated("[Content_Types].xml", "<Types/>");
        types.dosTimeAndDate = keptTime;
        RawEntry document = RawEntry::deflated("word/document.xml", "<w:t>[name]</w:t>");
        document.dosTimeAndDate = keptTime;
        RawEntry undated = RawEntry::deflated("word/styles.xml", "<w:styles/>");
        undated.dosTimeAndDate = 0; // month and day 0
        const QString path = m_dir.filePath(QStringLiteral("dated.docx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawPackage({types, document, undated}));
        file.close();
        buildDocx(path);

        QHash<QString, QDateTime> modified;
        int code = 0;
        zip_t *archive = zip_open(QFile::encodeName(outputPath()).constData(), ZIP_RDONLY, &code);
        QVERIFY(archive);
        for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
            zip_stat_t stat;
            zip_stat_index(archive, zip_uint64_t(index), 0, &stat);
            modified.insert(QString::fromUtf8(stat.name), QDateTime::fromSecsSinceEpoch(stat.mtime));
        }
        // Closes the archive without writing. The names and times were copied into the hash first,
        // because stat.name points into memory of the archive.
        zip_discard(archive);
        QCOMPARE(modified.value(QStringLiteral("[Content_Types].xml")), kept);
        // The filled part and the one without a valid date should both carry the time of the
        // build. Two minutes of tolerance cover a slow run.
        for (const QString &name : {QStringLiteral("word/document.xml"), QStringLiteral("word/styles.xml")})
            QVERIFY2(qAbs(modified.value(name).secsTo(QDateTime::currentDateTime())) < 120, qPrintable(name));
    }

    void unusablePackagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a zip") << QByteArray("PK but not really a package") << "not a zip package";
        QTest::newRow("empty main part")
            << rawPackage({RawEntry::deflated("word/document.xml", "")}) << "is empty";
        // The part has three bytes, but a byte order mark alone is no text, so it counts as empty.
        QTest::newRow("main part only a mark")
            << rawPackage({RawEntry::deflated("word/document.xml", "\xEF\xBB\xBF")}) << "is empty";
        const QByteArray good = rawPackage({RawEntry::deflated("word/document.xml", "<w:t>[name]</w:t>")});
        // The zip directory stands at the end of a file, so losing the last 30 bytes damages it,
        // and the archive cannot be opened even though the part's data is at the front.
        QTest::newRow("cut short") << good.left(good.size() - 30) << "not a zip package";
        RawEntry damaged = RawEntry::deflated("word/document.xml", "<w:t>[name]</w:t>");
        // One flipped bit in the declared checksum. The data still inflates without an error, so
        // the fault shows only when the checksum is compared.
        damaged.crc ^= 1;
        QTest::newRow("wrong checksum") << rawPackage({damaged}) << "does not match its checksum";
        RawEntry squeezed = RawEntry::deflated("word/document.xml", "<w:t>[name]</w:t>");
        // Only the declared method changes; the bytes are still Deflate. The refusal therefore
        // rests on the method number and not on a failed attempt to unpack.
        squeezed.method = 12;
        QTest::newRow("other compression") << rawPackage({squeezed}) << "is compressed with method 12";
        // The length of 8 is given so that the NUL and the letter after it stay in the name.
        QTest::newRow("NUL in a name") << rawPackage({RawEntry::deflated(QByteArray("word/a\0b", 8), "x")})
                                       << "has a control character in its name";
        // The zip writer cannot write such a name again.
        QTest::newRow("control character in a name")
            << rawPackage({RawEntry::deflated("ppt/sli\x06\x06slide2.xml", "x")})
            << "has a control character in its name";
    }

    void unusablePackagesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString refused = refusal(writeFile(QStringLiteral("bad.docx"), bytes));
        QVERIFY2(refused.contains(reason), qPrintable(refused));
        // A refused package must not reach the filler, whatever the reason for refusing it.
        QCOMPARE(m_received, QStringList());
    }

    void missingTemplateIsRefused()
    {
        QVERIFY(refusal(m_dir.filePath(QStringLiteral("none.docx"))).contains(QStringLiteral("Cannot open")));
    }

    // A FIFO would keep the build waiting for a writer forever.
    void templateThatIsNoRegularFileIsRefused()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.docx"));
        // mkfifo makes a named pipe, and opening one for reading normally blocks until something
        // opens it for writing. The build must therefore look at the file type before it opens the
        // path.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(refusal(fifo).contains(QStringLiteral("not a regular file")));
        // The folder was made by initTestCase. Folders get a reason of their own, apart from other
        // things that are no regular file.
        QVERIFY(refusal(m_dir.path() + QStringLiteral("/tmp")).contains(QStringLiteral("is a folder")));
        QFile::remove(fifo);
    }

    void engineFailureIsRefused()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        try {
            // The filler's own error must arrive wrapped in a BuildError: the general message for
            // the user, and the original text kept as the reason.
            OfficeBuild(path, OfficeBuild::DocxParts, okDOCX, [](QString &, OutputKind) {
                throw PelkoError(QStringLiteral("Duplicates not allowed"));
            });
            QFAIL("the build went through");
        } catch (const BuildError &error) {
            QCOMPARE(error.message(), QStringLiteral("Error processing template file."));
            QCOMPARE(error.reason(), QStringLiteral("Duplicates not allowed"));
        }
    }

    void runningOutOfMemoryIsToldAsSuch()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        try {
            // Memory running out in the filler is not reported as a broken template. The stage is
            // the same, but the message differs and notEnoughMemory() tells the two apart.
            OfficeBuild(path, OfficeBuild::DocxParts, okDOCX,
                        [](QString &, OutputKind) { throw std::bad_alloc(); });
            QFAIL("the build went through");
        } catch (const BuildError &error) {
            QVERIFY(error.notEnoughMemory());
            QCOMPARE(error.stage(), BuildError::Stage::Template);
            QCOMPARE(error.message(), QStringLiteral("There is not enough memory to build this document."));
        }
    }

    void entriesLeadingOutOfTheirFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../escaped.txt");
        QTest::newRow("parent inside") << QStringLiteral("word/../../escaped.txt");
        // An absolute path into the test's own folder, so a file that did escape would be found by
        // the check below and removed with the folder.
        QTest::newRow("absolute") << m_dir.filePath(QStringLiteral("escaped.txt"));
    }

    void entriesLeadingOutOfTheirFolderAreRefused()
    {
        QFETCH(QString, name);
        PackageEntries entries = docxEntries("<w:t>[name]</w:t>");
        // The bad entry comes after the good main part, yet the filler must not have been called:
        // names are checked before filling starts.
        entries.append({name, QByteArray("outside")});
        QVERIFY(!refusal(package(entries)).isEmpty());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escaped.txt"))));
        QCOMPARE(m_received, QStringList());
    }

    // Parts that are not filled are copied compressed, never unpacked: an entry that claims to
    // unpack to 3 GiB (and might, filling the disk) costs no more than its compressed bytes. This
    // one would not even unpack: its data is damaged.
    void unfilledEntriesAreCopiedWithoutUnpacking()
    {
        // The size 0xC0000000 is 3 GiB and the checksum is made up. Neither agrees with the few
        // stored bytes, so any attempt to inflate or verify the entry would fail the build.
        RawEntry media{"word/media/huge.bin",
                       QByteArray("\xFF not Deflate data at all"),
                       8,
                       0x12345678,
                       0xC0000000u,
                       -1};
        const QString path =
            writeFile(QStringLiteral("bomb.docx"),
                      rawPackage({RawEntry::deflated("word/document.xml", "<w:t>[name]</w:t>"), media}));
        OfficeBuild document(path, OfficeBuild::DocxParts, okDOCX, fakeEngine());
        document.saveTo(outputPath());
        int code = 0;
        zip_t *output = zip_open(QFile::encodeName(outputPath()).constData(), ZIP_RDONLY, &code);
        QVERIFY(output);
        zip_stat_t stat;
        // The result is kept and the archive closed before the checks, because a failing QVERIFY
        // leaves the function at once and would leave the archive open.
        const bool found = zip_stat(output, "word/media/huge.bin", 0, &stat) == 0;
        zip_discard(output);
        QVERIFY(found);
        // Size and checksum are passed on as the template declares them, and the compressed size
        // equals the stored bytes, which together show a raw copy.
        QCOMPARE(stat.size, zip_uint64_t(0xC0000000u));
        QCOMPARE(stat.crc, zip_uint32_t(0x12345678));
        QCOMPARE(stat.comp_size, zip_uint64_t(media.stored.size()));
        QVERIFY(QFileInfo(outputPath()).size() < 2000);
    }

    // The ways a small package is made to unpack to far more than it holds.
    void packagesThatUnpackBeyondWhatTheyHoldAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QString>("reason");

        // Twenty slides, one compressed block of 64 KiB that inflates to 16 MiB.
        QList<RawEntry> slides{RawEntry::deflated("ppt/slides/slide0.xml", QByteArray(16 << 20, '<'))};
        // Every further slide is its own directory record pointing at the data of entry 0.
        // Together the 20 claim 320 MiB from one block, although each alone looks ordinary.
        for (int i = 1; i < 20; ++i) {
            RawEntry again = slides.first();
            again.name = "ppt/slides/slide" + QByteArray::number(i) + ".xml";
            again.sharesDataOf = 0;
            slides.append(again);
        }
        QTest::newRow("directory records sharing one block")
            << rawPackage(slides) << OfficeBuild::PptxParts << "entries overlap";

        RawEntry lying = RawEntry::deflated("word/document.xml", QByteArray(1 << 20, '<'));
        // The data inflates to 1 MiB, while the entry declares 1,000 bytes. Inflating has to stop
        // at the declared size instead of trusting it.
        lying.size = 1000;
        QTest::newRow("part inflating past what it declares")
            << rawPackage({lying}) << OfficeBuild::DocxParts << "inflates past the size it declares";

        // Declared honestly, but beyond what a part to fill may hold.
        QByteArray zeros(1 << 20, '\0');
        // The part is compressed piece by piece from the same 1 MiB of zeros, so the test does not
        // hold 513 MiB itself. Zeros shrink by roughly a thousand to one, which leaves the 4 MiB
        // output buffer ample.
        z_stream stream{};
        deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        QByteArray deflated(4 << 20, Qt::Uninitialized);
        stream.next_out = reinterpret_cast<Bytef *>(deflated.data());
        stream.avail_out = uInt(deflated.size());
        uLong crc = crc32_z(0, nullptr, 0);
        const int megabytes = 513;
        for (int i = 0; i < megabytes; ++i) {
            stream.next_in = reinterpret_cast<Bytef *>(zeros.data());
            stream.avail_in = uInt(zeros.size());
            // Only the last piece closes the stream; the ones before let zlib go on collecting
            // input, so all of them form a single Deflate stream.
            deflate(&stream, i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH);
            crc = crc32_z(crc, reinterpret_cast<const Bytef *>(zeros.constData()), size_t(zeros.size()));
        }
        deflated.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        // 513 << 20 is 537,919,488, one MiB above the limit of 512 << 20 = 536,870,912. Size and
        // checksum are true here, so the limit is the one thing left to refuse.
        const RawEntry huge{"word/document.xml", deflated, 8, quint32(crc), quint32(megabytes) << 20, -1};
        QTest::newRow("part declaring more than 512 MiB")
            << rawPackage({huge}) << OfficeBuild::DocxParts
            << "declares 537,919,488 bytes, more than the 536,870,912";
    }

    void packagesThatUnpackBeyondWhatTheyHoldAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, parts);
        QFETCH(QString, reason);
        const QString refused = refusal(writeFile(QStringLiteral("bomb.zip"), bytes), parts);
        QVERIFY2(refused.contains(reason), qPrintable(refused));
        QCOMPARE(m_received, QStringList());
    }

    void archivedSymbolicLinksBecomePlainFiles()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        {
            int code = 0;
            zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
            QVERIFY(archive);
            const char target[] = "../../../etc";
            // sizeof counts the closing NUL, which is not part of the link's target. libzip does
            // not copy the buffer and reads it in zip_close, so the array has to live until then.
            zip_source_t *source = zip_source_buffer(archive, target, sizeof target - 1, 0);
            const zip_int64_t index = zip_file_add(archive, "word/link", source, 0);
            QVERIFY(index >= 0);
            // For entries made on Unix, the upper 16 bits of the attributes hold the file mode,
            // here the type of a symbolic link with all permissions.
            QCOMPARE(
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16),
                0);
            QCOMPARE(zip_close(archive), 0);
        }
        // The unchanged entry is copied from the template, but not as a link.
        QCOMPARE(entryBytes(buildDocx(path), QStringLiteral("word/link")), QByteArray("../../../etc"));
        int code = 0;
        zip_t *output = zip_open(QFile::encodeName(outputPath()).constData(), ZIP_RDONLY, &code);
        QVERIFY(output);
        const zip_int64_t index = zip_name_locate(output, "word/link", 0);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        const bool read =
            index >= 0 && zip_file_get_external_attributes(output, index, 0, &system, &attributes) == 0;
        zip_discard(output);
        QVERIFY(read);
        QCOMPARE(system, zip_uint8_t(ZIP_OPSYS_UNIX));
        // S_IFMT picks out the file type and drops the permission bits, so the check asks for a
        // regular file without fixing its permissions.
        QCOMPARE((attributes >> 16) & S_IFMT, zip_uint32_t(S_IFREG));
    }

    // Unchanged parts are copied from the template; one stored there is still deflated.
    void storedTemplateEntriesComeOutDeflated()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        // Declared outside the block because libzip reads the bytes when the archive is closed,
        // not when the source is made.
        const QByteArray picture(5000, 'p');
        {
            int code = 0;
            zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
            QVERIFY(archive);
            zip_source_t *source = zip_source_buffer(archive, picture.constData(), picture.size(), 0);
            const zip_int64_t index = zip_file_add(archive, "word/media/stored.bin", source, 0);
            QVERIFY(index >= 0);
            // Stored entries hold their bytes uncompressed, so this one cannot be copied as it is:
            // the build has to compress it for every method in the output to be Deflate.
            QCOMPARE(zip_set_file_compression(archive, index, ZIP_CM_STORE, 0), 0);
            QCOMPARE(zip_close(archive), 0);
        }
        const PackageEntries out = buildDocx(path);
        QCOMPARE(entryBytes(out, QStringLiteral("word/media/stored.bin")), picture);
        QCOMPARE(packageMethods(outputPath()), QList<int>(out.size(), ZIP_CM_DEFLATE));
    }

    // The window keeps the filled document while its save panel is open: still nothing on disk,
    // and nothing when the user cancels.
    void nothingIsWrittenBeforeSaving()
    {
        const QString path = package(docxEntries("<w:t>[name]</w:t>"));
        // Listed after the template was written, so the template belongs to the expected state and
        // only new entries make a difference.
        const QStringList before =
            QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        {
            OfficeBuild document(path, OfficeBuild::DocxParts, okDOCX, fakeEngine());
            // The part is already filled at this point, so the unchanged folder shows that the
            // finished document is held in memory.
            QCOMPARE(document.filledParts(), QStringList{QStringLiteral("word/document.xml")});
            QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     before);
        } // the user cancelled the save panel
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
    }

    void savingReplacesAnExistingFileCompletely()
    {
        {
            QFile old(outputPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Far longer than the new package. If the save wrote over the start without cutting
            // the rest, the size would stay at 200,000 bytes.
            old.write(QByteArray(200000, 'x'));
        }
        const PackageEntries in = docxEntries("<w:t>[name]</w:t>");
        const PackageEntries out = buildDocx(package(in));
        QCOMPARE(out.size(), in.size());
        QVERIFY(QFileInfo(outputPath()).size() < 200000);
    }

    void failedSaveKeepsTheFileThatWasThere()
    {
        // The build is complete before the save is tried, so a failure can come from saving alone
        // and not from the template.
        OfficeBuild document(package(docxEntries("<w:t>[name]</w:t>")), OfficeBuild::DocxParts, okDOCX,
                             fakeEngine());
        expectFailedSaveKeepsTheOldFile(document, m_dir.filePath(QStringLiteral("locked")));
    }
};

PELKO_TEST(OfficeBuildTest)
#include "OfficeBuildTest.moc"
