#include "PelkoBuildRun.h"
#include "common/TestRegistry.h"
#include "core/builders/PackageFixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Packages whose parts are compressed in chunks on several threads (a part of more than a
// megabyte) or beside the filling of the next part (many slides), read by the zip readers users
// have: libzip, Info-ZIP, Python's zipfile and LibreOffice. Each finds every entry with exactly
// the bytes a build has always written: the filled part, a byte-order mark before it, and every
// other entry as the template holds it.
class ZipReadersTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Prose that compresses as documents do.
    static QByteArray prose(int words, quint32 seed)
    {
        static const char *const vocabulary[] = {"offer",  "design", "delivery", "support",
                                                 "the",    "and",    "weekly",   "report",
                                                 "client", "budget", "review",   "grüße"};
        QRandomGenerator random(seed);
        QByteArray text;
        for (int word = 0; word < words; ++word)
            text += QByteArray(vocabulary[random.bounded(12)]) + ' ';
        return text;
    }

    static QByteArray paragraph(const QByteArray &text)
    {
        return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
    }

    // The output of `program`, or a text saying it failed.
    static QByteArray outputOf(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return "<failed: " + process.readAllStandardError() + '>';
        return process.readAllStandardOutput();
    }

    // A document whose main part holds more than a megabyte, most of it in a comment, which
    // costs LibreOffice nothing to read past; the paragraph after it shows that it did.
    static PackageEntries largeDocument()
    {
        QByteArray document =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
            paragraph("First for [clientname].") + "<!--";
        for (quint32 line = 0; document.size() < 1400 * 1024; ++line)
            document += prose(20, line) + '\n';
        document += "-->" + paragraph("Last for [clientname].") + "</w:body></w:document>\n";
        return {
            {"[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
             "Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
             "PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
            {"_rels/.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
             "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
            {"word/document.xml", document}};
    }

    // Slides enough to be compressed beside the filling, each with a relationships file.
    static PackageEntries manySlides()
    {
        PackageEntries entries{{"[Content_Types].xml", "<Types/>"}};
        for (int slide = 1; slide <= 500; ++slide) {
            entries.append({QStringLiteral("ppt/slides/slide%1.xml").arg(slide),
                            "<p:sld><a:p><a:r><a:t>" + prose(400, quint32(slide)) + " [clientname] " +
                                QByteArray::number(slide) + "</a:t></a:r></a:p></p:sld>"});
            entries.append(
                {QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(slide), "<Relationships/>"});
        }
        return entries;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path("edition/Templates")));
        writeTestFile(path("edition/config.txt"), "app_name=Readers\nproject_extension=pelq\n");
        writeTestFile(path("client.pelq"), "clientname=Ann & Co <Lee>\n");
        QVERIFY(writePackage(path("edition/Templates/Large.docx"), largeDocument()));
        QVERIFY(writePackage(path("edition/Templates/Slides.pptx"), manySlides()));
    }

    void everyReaderFindsWhatWasBuilt_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addRow("a part of more than a megabyte") << "Large.docx";
        QTest::addRow("500 slides") << "Slides.pptx";
    }

    void everyReaderFindsWhatWasBuilt()
    {
        QFETCH(QString, templateName);
        const QString output = path("out-" + templateName);
        const PelkoBuildRun result =
            runPelkoBuild({"--data-dir", path("edition"), "--project", path("client.pelq"), "--template",
                           templateName, "--output", output, "--allow-incomplete"},
                          path("tmp"));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);

        // What every reader must find: the template's entries, the filled ones as builds write
        // them.
        PackageEntries expected = readPackage(path("edition/Templates/" + templateName));
        for (auto &[name, bytes] : expected) {
            if (name.endsWith(u".rels") || !(name.startsWith(u"word/") || name.startsWith(u"ppt/slides/")))
                continue;
            bytes = "\xEF\xBB\xBF" + QByteArray(bytes).replace("[clientname]", "Ann &amp; Co &lt;Lee&gt;");
            if (!bytes.endsWith('\n'))
                bytes += '\n';
        }
        QCOMPARE(readPackage(output), expected);

        const QString unzip = QStandardPaths::findExecutable("unzip");
        const QString python = QStandardPaths::findExecutable("python3");
        if (unzip.isEmpty() || python.isEmpty())
            QSKIP("Info-ZIP's unzip or Python is not installed (scripts/setup installs them)");
        QCOMPARE(outputOf(unzip, {"-tq", output}).startsWith("<failed"), false);
        // Every entry in the package's order, one after the other, as each reader unpacks them.
        QByteArray everything;
        for (const auto &[name, bytes] : expected)
            everything += bytes;
        QCOMPARE(outputOf(unzip, {"-p", output}), everything);
        const QString reader = QStringLiteral("import sys, zipfile\n"
                                              "z = zipfile.ZipFile(sys.argv[1])\n"
                                              "assert z.testzip() is None\n"
                                              "for name in z.namelist():\n"
                                              "    sys.stdout.buffer.write(z.read(name))\n");
        QCOMPARE(outputOf(python, {"-c", reader, output}), everything);
    }

    // One conversion: LibreOffice reads the large part to its end.
    void libreOfficeReadsTheLargePartToItsEnd()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup installs it)");
        const QString output = path("converted.docx");
        QCOMPARE(runPelkoBuild({"--data-dir", path("edition"), "--project", path("client.pelq"), "--template",
                                "Large.docx", "--output", output, "--allow-incomplete"},
                               path("tmp"))
                     .exitCode,
                 0);
        const QByteArray converted =
            outputOf(soffice, {"-env:UserInstallation=file://" + path("profile"), "--headless", "--norestore",
                               "--convert-to", "txt:Text", "--outdir", path("text"), output});
        QVERIFY2(!converted.startsWith("<failed"), converted.constData());
        const QString text = QString::fromUtf8(readTestFile(path("text/converted.txt")));
        QVERIFY2(text.contains(QStringLiteral("First for Ann & Co <Lee>.")), qPrintable(text.left(200)));
        QVERIFY2(text.contains(QStringLiteral("Last for Ann & Co <Lee>.")), qPrintable(text.right(200)));
    }
};

PELKO_TEST(ZipReadersTest)
#include "ZipReadersTest.moc"
