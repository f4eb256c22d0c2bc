/*
 * Checks that built documents survive a trip through another program: each test builds a template
 * with the command-line program, converts the result with soffice and searches the text for
 * expected pieces. One path uses a sample template as it stands. The other first splits its
 * references over several runs, repairs it, and then converts both the repaired template and the
 * document built from it. Helpers report failure as an empty path or text, which the assertions in
 * the test slots turn into a test failure. Everything written goes into one temporary directory,
 * so the files are kept apart by name prefixes.
 */
#include "SplitSampleTemplate.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The sample office templates, built with the sample project, opened by a real office suite:
// LibreOffice headless converts each document once and the text it read is checked.
class RealClientsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase and read by convert. When it stays empty, initTestCase fails and Qt
    // Test runs none of the test slots, so convert never sees an empty program name.
    QString m_soffice;

    // Succeeds only for a program that started, ended in time and returned 0. The output is stored
    // in `errors` either way, with standard output and standard error merged, so callers can print
    // it with their warning.
    static bool runProcess(const QString &program, const QStringList &arguments, QString *errors)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // The limit is 300000 ms, five minutes. The result is also false when the program could
        // not be started; one still running after the limit is killed when `process` goes out of
        // scope.
        const bool finished = process.waitForFinished(300000);
        *errors = QString::fromLocal8Bit(process.readAll());
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The text LibreOffice finds in each document, converted with the given filter in one run;
    // an empty text for a document it could not open.
    QStringList convert(const QStringList &documents, const QString &filter, const QString &convertedSuffix)
    {
        QString errors;
        const QString converted = m_dir.filePath(QStringLiteral("converted"));
        // A profile of its own keeps this run apart from the user's settings and from a
        // LibreOffice already open, which could otherwise take over the request. All documents go
        // into one call because starting the suite is the slow part.
        if (!runProcess(m_soffice,
                        QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                        m_dir.filePath(QStringLiteral("profile")),
                                    QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                    QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                                    converted} +
                            documents,
                        &errors)) {
            qWarning("soffice: %s", qPrintable(errors));
            // One empty text per document, so callers may use first() or at(1) without checking
            // the size.
            return QStringList(documents.size());
        }
        QStringList texts;
        for (const QString &document : documents) {
            // The converted file keeps the base name up to the last dot: "built Offer letter.docx"
            // becomes "built Offer letter.txt". Documents of one call therefore need different
            // base names.
            QFile file(converted + u'/' + QFileInfo(document).completeBaseName() + convertedSuffix);
            if (!file.open(QIODevice::ReadOnly))
                qWarning("LibreOffice could not open %s: %s", qPrintable(document), qPrintable(errors));
            // Appended even when the file did not open, as an empty text, so that texts stay at
            // the index of their document.
            texts.append(QString::fromUtf8(file.readAll()));
        }
        return texts;
    }

    // Builds the template (a sample template's name, or a path) with the sample project; the
    // document's path, or nothing when the build failed.
    QString build(const QString &templateName)
    {
        // Only the file name is kept, so a path works as well as a name: ".../repaired Offer
        // letter.docx" gives "built repaired Offer letter.docx", which does not overwrite the
        // template it is built from.
        const QString document =
            m_dir.filePath(QStringLiteral("built ") + QFileInfo(templateName).fileName());
        QString errors;
        if (!runProcess(QStringLiteral(PELKO_BUILD_PROGRAM),
                        {QStringLiteral("--project"),
                         QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/sample.pelq"),
                         QStringLiteral("--template"), templateName, QStringLiteral("--output"), document,
                         QStringLiteral("--seed"), QStringLiteral("5")},
                        &errors)) {
            qWarning("pelko-build: %s", qPrintable(errors));
            return QString();
        }
        return document;
    }

    QString buildAndConvert(const QString &templateName, const QString &filter,
                            const QString &convertedSuffix)
    {
        const QString document = build(templateName);
        return document.isEmpty() ? QString() : convert({document}, filter, convertedSuffix).first();
    }

    // The words of a flat OpenDocument file: markup gone, entities read. A change of formatting
    // within a paragraph (a span) does not break its text.
    static QString flatOpenDocumentText(QString xml)
    {
        // Must come before the next step, which turns every remaining tag into a line break:
        // "Jonas <text:span>Berg</text:span>" has to become "Jonas Berg", not two lines.
        xml.remove(QRegularExpression(QStringLiteral("</?text:span[^>]*>")));
        xml.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("\n"));
        // Entities are read after the tags are gone, so a literal "<" in the text is not taken for
        // markup. The ampersand comes last: "&amp;lt;" must end as "&lt;", and would become "<" if
        // it were replaced first.
        xml.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        xml.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        xml.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        xml.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return xml;
    }

    // A failed check returns from this helper only, not from the calling test, so callers make it
    // their last step.
    static void expectAll(const QString &text, const QStringList &expected)
    {
        QVERIFY2(!text.isEmpty(), "nothing was converted");
        for (const QString &piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" is missing from:\n") + text));
        // Every reference was filled: the sample templates hold no other brackets.
        QVERIFY2(!text.contains(u'['), qPrintable(text));
    }

    // The sample template with every reference split over three runs, repaired.
    QString repairedSample(const QString &name)
    {
        const QString split = m_dir.filePath(QStringLiteral("split ") + name);
        const QString repaired = m_dir.filePath(QStringLiteral("repaired ") + name);
        QString errors;
        // The repair reads the split copy, so it runs only once that has been written. If writing
        // fails, `errors` is still empty and the warning shows no details.
        if (!writeSplitSampleTemplate(name, split) ||
            !runProcess(QStringLiteral(PELKO_BUILD_PROGRAM),
                        {QStringLiteral("--repair-template"), split, repaired}, &errors)) {
            qWarning("repair: %s", qPrintable(errors));
            return QString();
        }
        return repaired;
    }

    static QStringList letterText()
    {
        return {QStringLiteral("JONAS BERG"),
                QStringLiteral("Marta Kowalski"),
                QStringLiteral("Lisbon"),
                QStringLiteral("Offer: A new ordering website"),
                QStringLiteral("Tuesday, 03/05/2024"),
                QStringLiteral("Monday, 04/15/2024"),
                QStringLiteral("680 euros"),
                QStringLiteral("about 87 hours"),
                QStringLiteral("• Shop pages"),
                QStringLiteral("• Order tracking"),
                QStringLiteral("• Staff training"),
                QStringLiteral("1. Design approved"),
                QStringLiteral("2. Shop live"),
                QStringLiteral("3. Hand-over")};
    }

    static QStringList slidesText()
    {
        // The line breaks around the list items come from the tags flatOpenDocumentText replaced;
        // they require each item to stand alone in its paragraph. The two dates lie 14 days apart,
        // the offset in the letter's reference "[datestart +14d,long]".
        return {QStringLiteral("A NEW ORDERING WEBSITE"), QStringLiteral("Northwind Glassworks, Lisbon"),
                QStringLiteral("Monday, 04/01/2024"),     QStringLiteral("Jonas Berg"),
                QStringLiteral("\nShop pages\n"),         QStringLiteral("\nOrder tracking\n"),
                QStringLiteral("\nStaff training\n"),     QStringLiteral("\nDesign approved\n"),
                QStringLiteral("\nShop live\n"),          QStringLiteral("\nHand-over\n"),
                QStringLiteral("680 euros a day"),        QStringLiteral("Monday, 04/15/2024")};
    }

private slots:
    void initTestCase()
    {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!m_soffice.isEmpty(), "LibreOffice (soffice) is not installed; scripts/setup installs it");
    }

    void wordProcessorReadsTheFilledLetter()
    {
        expectAll(buildAndConvert(QStringLiteral("Offer letter.docx"), QStringLiteral("txt:Text"),
                                  QStringLiteral(".txt")),
                  letterText());
    }

    void presentationProgramReadsTheFilledSlides()
    {
        // The flat format is a single XML file rather than a zip package, so its text can be
        // searched without unpacking.
        expectAll(flatOpenDocumentText(buildAndConvert(QStringLiteral("Project kick-off.pptx"),
                                                       QStringLiteral("fodp"), QStringLiteral(".fodp"))),
                  slidesText());
    }

    // The repaired template opens as it is, its references whole, and builds a document that
    // opens with every answer.
    void repairedTemplatesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("references");
        QTest::newRow("letter") << "Offer letter.docx"
                                << "txt:Text"
                                << ".txt" << QStringList{"[sendername caps]", "[datestart +14d,long]"};
        QTest::newRow("slides") << "Project kick-off.pptx"
                                << "fodp"
                                << ".fodp" << QStringList{"[projecttitle caps]", "[milestones number-list]"};
    }

    void repairedTemplatesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QFETCH(QStringList, references);
        const QString repaired = repairedSample(name);
        QVERIFY(!repaired.isEmpty());
        const QString built = build(repaired);
        QVERIFY(!built.isEmpty());
        // The order fixes the indexes below: 0 is the repaired template, still holding its
        // bracketed references, and 1 the document built from it, where expectAll allows no "[".
        const QStringList texts = convert({repaired, built}, filter, suffix);
        const QString asTemplate = flatOpenDocumentText(texts.at(0));
        for (const QString &reference : references)
            QVERIFY2(asTemplate.contains(reference), qPrintable(asTemplate));
        // Both formats take the same route, since plain text without tags or entities passes
        // through flatOpenDocumentText unchanged.
        expectAll(flatOpenDocumentText(texts.at(1)), name.endsWith(u".docx") ? letterText() : slidesText());
    }
};

PELKO_TEST(RealClientsTest)
#include "RealClientsTest.moc"
