#include "core/builders/PdfConversion.h"
#include "common/TestRegistry.h"
#include "core/base/StringFns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

// LibreOffice stands in here as small scripts named by PELKO_SOFFICE; the real conversion is
// tested on the sample templates in the command-line tests.
class PdfConversionTest : public QObject
{
    Q_OBJECT

    QString fakeLibreOffice(const QString &name, const QByteArray &script)
    {
        const QString path = m_tools.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + script) < 0)
            return {};
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private slots:
    void init()
    {
        QVERIFY(m_temp.isValid() && m_tools.isValid());
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            qputenv(name, QFile::encodeName(m_temp.path()));
    }

    void cleanup() { qunsetenv("PELKO_SOFFICE"); }

    // Whatever happens, the document, the profile and LibreOffice's output are removed.
    void failuresAreClearAndLeaveNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("past the time limit") << QByteArray("sleep 30\n") << "did not finish converting";
        QTest::newRow("a child past the time limit")
            << QByteArray("sh -c 'sleep 30' &\nwait\n") << "did not finish converting";
        QTest::newRow("LibreOffice fails")
            << QByteArray("echo 'Error: source file could not be loaded'\nexit 1\n")
            << "could not convert the document to PDF. Error: source file";
        QTest::newRow("no PDF made") << QByteArray("exit 0\n") << "could not convert";
    }

    void failuresAreClearAndLeaveNothingBehind()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, expected);
        qputenv("PELKO_SOFFICE", QFile::encodeName(fakeLibreOffice("soffice", script)));
        try {
            PdfConversion::ConvertToPdf("not really a document", okDOCX, 500ms);
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The program is asked for a PDF of the document in a folder of its own, with a profile there.
    void convertsWithAPrivateProfile()
    {
        // Writes the arguments as the "PDF" next to the document it was given.
        qputenv("PELKO_SOFFICE",
                QFile::encodeName(fakeLibreOffice(
                    "convert", "for last; do :; done\n"
                               "out=\"$(dirname \"$last\")/$(basename \"$last\" .pptx).pdf\"\n"
                               "printf '%s\\n' \"$@\" > \"$out\"\n")));
        const QByteArray arguments = PdfConversion::ConvertToPdf("slides", okPPTX);
        const QStringList lines = QString::fromUtf8(arguments).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.first().startsWith("-env:UserInstallation=file://" + m_temp.path()),
                 qPrintable(lines.first()));
        QVERIFY(lines.contains("--headless"));
        QCOMPARE(lines.mid(lines.indexOf("--convert-to"), 2), (QStringList{"--convert-to", "pdf"}));
        QVERIFY2(lines.last().endsWith("/document.pptx"), qPrintable(lines.last()));
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void unavailableSaysWhatToInstall_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text template") << int(okTXT) << QByteArray("/bin/true") << "Word or PowerPoint";
        QTest::newRow("no LibreOffice") << int(okDOCX) << QByteArray("/nonexistent/soffice") << "Install it";
    }

    void unavailableSaysWhatToInstall()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, program);
        QFETCH(QString, expected);
        qputenv("PELKO_SOFFICE", program);
        try {
            PdfConversion::RequirePdfFor(TOutputKind(kind));
            QFAIL("no error");
        } catch (const PdfUnavailable &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }

private:
    QTemporaryDir m_temp;
    QTemporaryDir m_tools;
};

PELKO_TEST(PdfConversionTest)
#include "PdfConversionTest.moc"
