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
    QString m_soffice;

    static bool runProcess(const QString &program, const QStringList &arguments, QString *errors)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(300000);
        *errors = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Builds the sample template, converts the document with the given LibreOffice filter and
    // returns the text LibreOffice found in it.
    QString buildAndConvert(const QString &templateName, const QString &filter,
                            const QString &convertedSuffix)
    {
        const QString document = m_dir.filePath(templateName);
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
        const QString converted = m_dir.filePath(QStringLiteral("converted"));
        if (!runProcess(
                m_soffice,
                {QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile")),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                 filter, QStringLiteral("--outdir"), converted, document},
                &errors)) {
            qWarning("soffice: %s", qPrintable(errors));
            return QString();
        }
        QFile file(converted + u'/' + QFileInfo(document).completeBaseName() + convertedSuffix);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("LibreOffice could not open the document: %s", qPrintable(errors));
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }

    // The words of a flat OpenDocument file: markup gone, entities read.
    static QString flatOpenDocumentText(QString xml)
    {
        xml.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("\n"));
        xml.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        xml.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        xml.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        xml.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return xml;
    }

    static void expectAll(const QString &text, const QStringList &expected)
    {
        QVERIFY2(!text.isEmpty(), "nothing was converted");
        for (const QString &piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" is missing from:\n") + text));
        // Every reference was filled: the sample templates hold no other brackets.
        QVERIFY2(!text.contains(u'['), qPrintable(text));
    }

private slots:
    void initTestCase()
    {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!m_soffice.isEmpty(), "LibreOffice (soffice) is not installed; scripts/setup installs it");
    }

    void wordProcessorReadsTheFilledLetter()
    {
        const QString text = buildAndConvert(QStringLiteral("Offer letter.docx"), QStringLiteral("txt:Text"),
                                             QStringLiteral(".txt"));
        expectAll(text, {QStringLiteral("JONAS BERG"), QStringLiteral("Marta Kowalski"),
                         QStringLiteral("Lisbon"), QStringLiteral("Offer: A new ordering website"),
                         QStringLiteral("Tuesday, 03/05/2024"), QStringLiteral("Monday, 04/15/2024"),
                         QStringLiteral("680 euros"), QStringLiteral("about 87 hours"),
                         QStringLiteral("• Shop pages"), QStringLiteral("• Order tracking"),
                         QStringLiteral("• Staff training"), QStringLiteral("1. Design approved"),
                         QStringLiteral("2. Shop live"), QStringLiteral("3. Hand-over")});
    }

    void presentationProgramReadsTheFilledSlides()
    {
        const QString text = flatOpenDocumentText(buildAndConvert(
            QStringLiteral("Project kick-off.pptx"), QStringLiteral("fodp"), QStringLiteral(".fodp")));
        expectAll(text,
                  {QStringLiteral("A NEW ORDERING WEBSITE"), QStringLiteral("Northwind Glassworks, Lisbon"),
                   QStringLiteral("Monday, 04/01/2024"), QStringLiteral("Jonas Berg"),
                   QStringLiteral("\nShop pages\n"), QStringLiteral("\nOrder tracking\n"),
                   QStringLiteral("\nStaff training\n"), QStringLiteral("\nDesign approved\n"),
                   QStringLiteral("\nShop live\n"), QStringLiteral("\nHand-over\n"),
                   QStringLiteral("680 euros a day"), QStringLiteral("Monday, 04/15/2024")});
    }
};

PELKO_TEST(RealClientsTest)
#include "RealClientsTest.moc"
