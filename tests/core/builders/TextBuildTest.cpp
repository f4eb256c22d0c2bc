/*
 * Builds text documents from templates in a temporary folder, through TextBuild or
 * prepareDocument(), and compares the saved bytes. The real filling is replaced by fakeEngine(),
 * which notes each call, so tests can tell whether the filler ran and for which kind. Constructing
 * a TextBuild reads and fills the template, and saveTo() writes the result, so template errors
 * show in the constructor and save errors only later. Both arrive as BuildError, with the stage
 * that failed and its reason. The kind tests work on path strings alone.
 */
#include "core/builders/TextBuild.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "core/builders/BuildError.h"
#include "core/builders/PackageFixture.h"
#include "core/builders/PrepareDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TextBuildTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The kinds passed to the filler, in call order; together with m_fills it is reset by init().
    QList<OutputKind> m_kinds;
    int m_fills = 0;

    // Stands in for the template engine: [name] becomes Ann.
    TemplateFiller fakeEngine()
    {
        // The filler changes the text in place. It captures this, so it must not be called after
        // the test object is gone.
        return [this](QString &text, OutputKind kind) {
            ++m_fills;
            m_kinds.append(kind);
            text.replace(QStringLiteral("[name]"), QStringLiteral("Ann"));
        };
    }

    QString writeTemplate(const QByteArray &bytes, const QString &name = QStringLiteral("letter.txt"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Truncating lets tests reuse a name without leftovers of a longer template. A failure
        // ends the program, since a helper that returns a value cannot use QVERIFY.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write fixture");
        // The bytes are flushed when the file object goes out of scope, before the caller can open
        // the path.
        file.write(bytes);
        return path;
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        // A missing output gives a marker instead of empty bytes, so it cannot pass for an empty
        // document.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QByteArray build(const QString &templatePath, OutputKind kind = okTXT)
    {
        const QString output = m_dir.filePath(QStringLiteral("out.txt"));
        // The output name stays out.txt for HTML as well: the kind comes from the argument, not
        // from the name of the saved file.
        prepareDocument(templatePath, kind, fakeEngine())->saveTo(output);
        return readBytes(output);
    }

private slots:
    // Also runs before each data row, so the counts belong to a single build attempt.
    void init()
    {
        m_kinds.clear();
        m_fills = 0;
    }

    void utf16TemplateGivesUtf8WithMarkAndLf()
    {
        const QString text = QStringLiteral("Dear [name],\r\nsee you soon.\r\n");
        // The little-endian mark. The text after it is copied in the machine's own byte order,
        // which agrees with the mark on a little-endian machine.
        QByteArray bytes("\xFF\xFE", 2);
        bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        // The literal is split after the mark because D, e and a are hex digits: in one piece they
        // would be read as part of the escape \xBF.
        QCOMPARE(build(writeTemplate(bytes)), QByteArray("\xEF\xBB\xBF"
                                                         "Dear Ann,\nsee you soon.\n"));
        QCOMPARE(m_kinds, QList<OutputKind>{okTXT});
    }

    void windows1252TemplateReachesTheDocumentAsTheSameLetters()
    {
        // E9 followed by a blank is not valid UTF-8, so the bytes have to be read as Windows-1252.
        // There E9 is é and 80 the euro sign, which become C3 A9 and E2 82 AC in the output.
        const QString path =
            writeTemplate(QByteArray("Caf\xE9 for [name] \x80 5"), QStringLiteral("page.html"));
        QCOMPARE(build(path, okHTML), QByteArray("\xEF\xBB\xBF"
                                                 "Caf\xC3\xA9 for Ann \xE2\x82\xAC 5\n"));
        QCOMPARE(m_kinds, QList<OutputKind>{okHTML});
    }

    void filledTextIsWrittenAsLfEndedLines_data()
    {
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QByteArray>("written");
        // A last line without an end gets one.
        QTest::newRow("final LF added") << QStringLiteral("a")
                                        << QByteArray("\xEF\xBB\xBF"
                                                      "a\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb")
                                 << QByteArray("\xEF\xBB\xBF"
                                               "a\nb\n");
        // The text already ends its last line, so no second LF is added.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n")
                               << QByteArray("\xEF\xBB\xBF"
                                             "a\nb\n");
        // Text after the NUL must survive: "b", NUL, "c" becomes "bc", not "b".
        QTest::newRow("NUL dropped, nothing cut")
            << QStringLiteral("a\nb") + QChar(u'\0') + QStringLiteral("c")
            << QByteArray("\xEF\xBB\xBF"
                          "a\nbc\n");
        // With no text there is no line to end, so only the UTF-8 mark is written.
        QTest::newRow("filled to nothing") << QString() << QByteArray("\xEF\xBB\xBF");
    }

    void filledTextIsWrittenAsLfEndedLines()
    {
        QFETCH(QString, filled);
        QFETCH(QByteArray, written);
        const QString output = m_dir.filePath(QStringLiteral("out.txt"));
        // The template must not be empty, or it would be refused before filling. Its "x" does not
        // matter, as the filler replaces the whole text.
        TextBuild document(writeTemplate("x"), okTXT, [&](QString &text, OutputKind) { text = filled; });
        document.saveTo(output);
        QCOMPARE(readBytes(output), written);
    }

    void unusableTemplatesAreRefusedWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");
        // A file with no bytes and a file with only a mark are refused alike: neither has any
        // text.
        QTest::newRow("zero bytes") << QByteArray() << true << QStringLiteral("Operation aborted");
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << true
                                   << QStringLiteral("Operation aborted");
        QTest::newRow("utf-16 mark only")
            << QByteArray("\xFF\xFE") << true << QStringLiteral("Operation aborted");
        QTest::newRow("missing") << QByteArray() << false << QStringLiteral("Cannot open file");
    }

    void unusableTemplatesAreRefusedWithTheirReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, reason);
        const QString path = exists ? writeTemplate(bytes) : m_dir.filePath(QStringLiteral("none.txt"));
        try {
            // saveTo() is not called here; the constructor itself has to refuse the template.
            TextBuild document(path, okTXT, fakeEngine());
            QFAIL("the template was accepted");
        } catch (const BuildError &error) {
            QCOMPARE(error.stage(), BuildError::Stage::Template);
            QVERIFY2(error.reason().startsWith(reason), qPrintable(error.reason()));
            // The user sees the general sentence, a blank line made with CR LF, and then the
            // particular reason.
            QCOMPARE(error.message(),
                     BuildMessage::TemplateUnusable + QStringLiteral("\r\n\r\n") + error.reason());
        }
        // The refusal comes before the filler is called, so no filling is wasted on an unusable
        // template.
        QCOMPARE(m_fills, 0);
    }

    // Reading a FIFO would wait for a writer for ever.
    void templateThatIsNoRegularFileIsRefused()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The second path is the temporary folder itself, which is no regular file either.
        for (const QString &path : {fifo, m_dir.path()}) {
            try {
                TextBuild document(path, okTXT, fakeEngine());
                QFAIL("the template was accepted");
            } catch (const BuildError &error) {
                QCOMPARE(error.stage(), BuildError::Stage::Template);
                // Either wording will do for either path; what counts is that the reason names the
                // kind of file.
                QVERIFY2(error.reason().contains(QStringLiteral("it is not a regular file")) ||
                             error.reason().contains(QStringLiteral("it is a folder")),
                         qPrintable(error.reason()));
            }
        }
        // The FIFO is removed so that nothing later in this shared folder can block on it.
        QFile::remove(fifo);
        QCOMPARE(m_fills, 0);
    }

    // Saving a document over its own template would lose the template.
    void savingOverTheTemplateIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("throughALink");
        const QByteArray text("Dear [name]");
        QByteArray package;
        {
            // Qt Test calls this function once, before the rows run. The docx rows need a real
            // package, so one is written here and its bytes are kept for the rows.
            const QString path = m_dir.filePath(QStringLiteral("fixture.docx"));
            if (!writePackage(path, {{QStringLiteral("word/document.xml"), text}}))
                qFatal("cannot write the package fixture");
            package = readBytes(path);
        }
        QTest::newRow("text") << "self.txt" << text << false;
        QTest::newRow("text, through a link") << "self.txt" << text << true;
        QTest::newRow("docx") << "self.docx" << package << false;
        QTest::newRow("docx, through a link") << "self.docx" << package << true;
    }

    void savingOverTheTemplateIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, throughALink);
        const QString templatePath = writeTemplate(bytes, name);
        QString output = templatePath;
        if (throughALink) {
            output = m_dir.filePath(QStringLiteral("link-") + name);
            // QFile::link() fails if the name is taken, so a link left from before has to go
            // first.
            QFile::remove(output);
            // On Unix this is a symbolic link. The two paths differ as text, so the template can
            // only be recognised by following the link.
            QVERIFY(QFile::link(templatePath, output));
        }
        // Both names end in a known extension, so the kind is present and may be taken without a
        // check.
        std::unique_ptr<PreparedDocument> document =
            prepareDocument(templatePath, *templateKindOf(templatePath), fakeEngine());
        try {
            document->saveTo(output);
            QFAIL("the template was replaced");
        } catch (const BuildError &error) {
            // The template was fine and the document was built; only the save is refused.
            QCOMPARE(error.stage(), BuildError::Stage::Save);
            QVERIFY2(error.reason().contains(QStringLiteral("is the template itself")),
                     qPrintable(error.reason()));
        }
        // The error alone is not enough: the template must still hold its old bytes, so nothing
        // may be written before the check.
        QCOMPARE(readBytes(templatePath), bytes);
    }

    void engineFailureIsATemplateFailure()
    {
        // Throws a plain PelkoError, as a filler may; the build has to turn it into a BuildError
        // with the template message.
        const auto failingEngine = [](QString &, OutputKind) {
            throw PelkoError(QStringLiteral("Duplicates not allowed"));
        };
        try {
            TextBuild document(writeTemplate("[name]"), okTXT, failingEngine);
            QFAIL("the build went on");
        } catch (const BuildError &error) {
            // The whole message is spelled out here, so a change of its wording is noticed.
            QCOMPARE(error.message(),
                     QStringLiteral("Cannot use the specified template file. Please choose another "
                                    "file.\r\n\r\nDuplicates not allowed"));
        }
    }

    void failedSaveKeepsTheFileThatWasThere()
    {
        // Building succeeds first, so that the save is the only step left to fail.
        TextBuild document(writeTemplate("Dear [name]"), okTXT, fakeEngine());
        expectFailedSaveKeepsTheOldFile(document, m_dir.filePath(QStringLiteral("locked")));
    }

    void kindFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("txt") << QStringLiteral("/a/Letter.txt") << int(okTXT);
        // Both htm and html mean HTML, in any letter case.
        QTest::newRow("htm") << QStringLiteral("Page.HTM") << int(okHTML);
        QTest::newRow("html") << QStringLiteral("Page.html") << int(okHTML);
        QTest::newRow("docx") << QStringLiteral("Offer letter.Docx") << int(okDOCX);
        QTest::newRow("pptx") << QStringLiteral("a.b/Slides.pptx") << int(okPPTX);
        // -1 stands for no kind, since the column holds plain numbers.
        QTest::newRow("other") << QStringLiteral("Notes.md") << -1;
        // The dot belongs to the folder, not to the file, so it gives no extension.
        QTest::newRow("none") << QStringLiteral("a.docx/README") << -1;
    }

    void kindFollowsTheExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        const std::optional<OutputKind> found = templateKindOf(path);
        QCOMPARE(found ? int(*found) : -1, kind);
    }
};

PELKO_TEST(TextBuildTest)
#include "TextBuildTest.moc"
