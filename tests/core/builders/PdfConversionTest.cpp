/*
 * Runs PdfConversion with shell scripts in the converter's place and checks the PDF or the error
 * it gives, and what is left on disk afterwards. init() points the temporary-folder variables at
 * m_temp, while scripts and the files they use to report back go to m_tools, so leftInTemp() sees
 * only what a conversion left. Tests that need a converter set PELKO_SOFFICE before the call, and
 * cleanup() clears it again. The cancel test also looks in /proc to see whether the processes have
 * ended.
 */
#include "core/builders/PdfConversion.h"
#include "common/TestRegistry.h"
#include "core/base/StringFns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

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
        // A script that cannot be written gives an empty path instead of a half-made program.
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + script) < 0)
            return {};
        // Closing flushes the script, and it must come before the script is run: Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QStringList leftInTemp() const
    {
        // Hidden entries count as well, since a converter's profile or lock files may start with a
        // dot.
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Whether a process still runs (a zombie no longer does anything).
    static bool running(const QByteArray &pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
        // No stat file means the process has ended and has been reaped.
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        // The program name stands in parentheses and may itself hold blanks or parentheses, so the
        // state is found from the last one. In "123 (sh) S 1" that is at 7, and the state letter
        // at 9.
        const qsizetype state = line.lastIndexOf(')') + 2;
        return state < line.size() && line.at(state) != 'Z';
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every conversion here sees
    // the redirected folder.
    void init()
    {
        QVERIFY(m_temp.isValid() && m_tools.isValid());
        // On Unix, Qt takes its temporary path from TMPDIR. The scripts inherit all three
        // variables.
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            qputenv(name, QFile::encodeName(m_temp.path()));
    }

    // Runs after a failed test too, so one test's script does not become the next one's converter.
    void cleanup() { qunsetenv("PELKO_SOFFICE"); }

    // Whatever happens, the document, the profile and LibreOffice's output are removed.
    void failuresAreClearAndLeaveNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("timeLimitMs");
        QTest::addColumn<QString>("expected");
        // The empty loop leaves the last argument in "last", which is the document's path. The PDF
        // is expected beside it as document.pdf.
        const QByteArray outdir = "for last; do :; done\npdf=\"$(dirname \"$last\")/document.pdf\"\n";
        // The sleep is far longer than the limit of 500 ms, so the script cannot end by itself
        // first.
        QTest::newRow("past the time limit")
            << QByteArray("sleep 30\n") << 500 << "did not finish converting";
        // Here the shell waits for a child that does the sleeping. The child inherits the script's
        // output, so stopping the shell alone could leave that output open for 30 seconds.
        QTest::newRow("a child past the time limit")
            << QByteArray("sh -c 'sleep 30' &\nwait\n") << 500 << "did not finish converting";
        // What the converter printed must follow the general message, since it holds the actual
        // reason.
        QTest::newRow("LibreOffice fails")
            << QByteArray("echo 'Error: source file could not be loaded'\nexit 1\n") << 30000
            << "could not convert the document to PDF. Error: source file";
        // Only the last lines are kept, however much it writes.
        QTest::newRow("30 MB of output before the reason")
            << QByteArray(
                   "head -c 30000000 /dev/zero | tr '\\0' x\necho\necho 'Error: the real reason'\nexit 1\n")
            << 30000 << "could not convert the document to PDF. Error: the real reason";
        // exec replaces the shell with yes, so output keeps arriving right up to the limit.
        // Reading it must not put off the time check.
        QTest::newRow("endless output past the time limit")
            << QByteArray("exec yes\n") << 1000 << "did not finish converting";
        // An exit status of 0 is not enough: without the PDF the conversion still counts as
        // failed.
        QTest::newRow("no PDF made") << QByteArray("exit 0\n") << 30000 << "could not convert";
        // From here on the converter reports success and leaves a file, so only a look at the
        // file's content can refuse it.
        QTest::newRow("random bytes as the PDF") << outdir + "head -c 3000 /dev/urandom > \"$pdf\"\n"
                                                 << 30000 << "is not a whole PDF";
        // The shell's printf turns %% into one percent sign, so the file has a proper header but
        // no end mark.
        QTest::newRow("a PDF cut short") << outdir + "printf '%%PDF-1.7\\n1 0 obj\\n' > \"$pdf\"\n"
                                         << 30000 << "is not a whole PDF";
        QTest::newRow("an empty PDF") << outdir + ": > \"$pdf\"\n" << 30000 << "is not a whole PDF";
    }

    void failuresAreClearAndLeaveNothingBehind()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, timeLimitMs);
        QFETCH(QString, expected);
        qputenv("PELKO_SOFFICE", QFile::encodeName(fakeLibreOffice("soffice", script)));
        try {
            PdfConversion::convertToPdf("not really a document", okDOCX,
                                        std::chrono::milliseconds(timeLimitMs));
            QFAIL("no error");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message().left(300)));
            // Bounds the message even for the row that prints 30 MB: its reason must be there, the
            // megabytes before it must not.
            QVERIFY2(error.message().size() < 5000, qPrintable(QString::number(error.message().size())));
        }
        // Checked once the error has been caught, so the clean-up has to be finished by the time
        // the exception reaches the caller.
        QCOMPARE(leftInTemp(), QStringList());
    }

    void pdfIsRecognisedByItsHeaderAndEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pdf");
        // The end mark may be the very last bytes; a line break after it is not required.
        QTest::newRow("whole") << QByteArray("%PDF-1.7\n1 0 obj\nendobj\n%%EOF") << true;
        QTest::newRow("blanks after the end") << QByteArray("%PDF-1.4\n%%EOF\r\n \n") << true;
        QTest::newRow("no header") << QByteArray("PDF-1.4\n%%EOF\n") << false;
        // The header must start at byte 0: a single blank before it is enough for a refusal.
        QTest::newRow("header late") << QByteArray(" %PDF-1.4\n%%EOF\n") << false;
        QTest::newRow("no end") << QByteArray("%PDF-1.4\n1 0 obj\n") << false;
        QTest::newRow("more after the end") << QByteArray("%PDF-1.4\n%%EOF\ngarbage") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void pdfIsRecognisedByItsHeaderAndEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pdf);
        QCOMPARE(PdfConversion::looksLikePdf(bytes), pdf);
    }

    // The window cancels from its own thread while a worker converts: the converter and what it
    // started stop, and its folder goes.
    void cancelStopsTheConverterAndLeavesNothingBehind()
    {
        // The script inherits this variable and learns from it where to leave its process numbers.
        qputenv("PIDS", QFile::encodeName(m_tools.path()));
        // The script leaves a partial PDF, starts a child and reports its own number and the
        // child's. It writes them to another name and then renames the file, so once "pids" exists
        // it holds both numbers. The final wait keeps the shell alive until it is stopped.
        qputenv("PELKO_SOFFICE", QFile::encodeName(fakeLibreOffice(
                                     "soffice", "for last; do :; done\n"
                                                "echo partial > \"$(dirname \"$last\")/document.pdf\"\n"
                                                "sleep 300 &\n"
                                                "echo $$ $! > \"$PIDS/pids.new\"\n"
                                                "mv \"$PIDS/pids.new\" \"$PIDS/pids\"\n"
                                                "wait\n")));
        const QString pidsFile = m_tools.filePath(QStringLiteral("pids"));
        // Declared before the worker, which holds a pointer to it, and still alive when the worker
        // is joined.
        PdfConversionCancel cancel;
        QString outcome;
        // Exceptions are turned into text inside the thread, because one leaving a std::thread's
        // function would end the whole program.
        std::thread worker([&] {
            try {
                PdfConversion::convertToPdf("document", okDOCX, 60s, &cancel);
                outcome = QStringLiteral("converted");
            } catch (const PdfCancelled &) {
                outcome = QStringLiteral("cancelled");
            } catch (const PelkoError &error) {
                outcome = error.message();
            }
        });
        // Waits until both processes run, so that the cancel hits a conversion in progress. An
        // early outcome ends the wait as well, instead of using up the 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidsFile) || !outcome.isEmpty(), 30000);
        cancel.cancel();
        worker.join();
        QCOMPARE(outcome, QStringLiteral("cancelled"));
        // The shell comes first and its sleeping child second. The child would run for 300
        // seconds, so finding it gone shows that it was stopped.
        const QList<QByteArray> pids = readRegularFile(pidsFile).trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        for (const QByteArray &pid : pids)
            QVERIFY2(!running(pid), pid.constData());
        QCOMPARE(leftInTemp(), QStringList());
        // m_tools is shared by all tests of this object. A leftover file would end the wait above
        // before a new script had started.
        QVERIFY(QFile::remove(pidsFile));
    }

    // Cancelled before the converter started: it never starts.
    void cancelledFirstStartsNothing()
    {
        // The script's only act is to create this file, so its absence shows that the script did
        // not run. It lies outside m_temp and does not disturb the leftover check.
        const QString ran = m_tools.filePath(QStringLiteral("ran"));
        qputenv("PELKO_SOFFICE",
                QFile::encodeName(fakeLibreOffice("soffice", "touch '" + QFile::encodeName(ran) + "'\n")));
        PdfConversionCancel cancel;
        cancel.cancel();
        // The cancel came before the call, so the request has to be remembered and not only reach
        // a conversion already running.
        QVERIFY_THROWS_EXCEPTION(PdfCancelled, PdfConversion::convertToPdf("document", okDOCX, 60s, &cancel));
        QVERIFY(!QFile::exists(ran));
        QCOMPARE(leftInTemp(), QStringList());
    }

    // The program is asked for a PDF of the document in a folder of its own, with a profile there.
    void convertsWithAPrivateProfile()
    {
        // Writes the arguments as the "PDF" next to the document it was given.
        qputenv("PELKO_SOFFICE",
                QFile::encodeName(fakeLibreOffice(
                    "convert", "for last; do :; done\n"
                               "out=\"$(dirname \"$last\")/$(basename \"$last\" .pptx).pdf\"\n"
                               "{ echo '%PDF-1.7'; printf '%s\\n' \"$@\"; echo '%%EOF'; } > \"$out\"\n")));
        // The script wraps the arguments in a header and an end mark, so the result passes as a
        // whole PDF and is returned.
        const QByteArray pdf = PdfConversion::convertToPdf("slides", okPPTX);
        QStringList lines = QString::fromUtf8(pdf).split(u'\n', Qt::SkipEmptyParts);
        // With the header and the end mark taken off, the remaining lines are the arguments, one
        // on each line and in their order.
        QCOMPARE(lines.takeFirst(), QStringLiteral("%PDF-1.7"));
        QCOMPARE(lines.takeLast(), QStringLiteral("%%EOF"));
        QVERIFY2(lines.first().startsWith("-env:UserInstallation=file://" + m_temp.path()),
                 qPrintable(lines.first()));
        QVERIFY(lines.contains("--headless"));
        // Takes the option and the argument right after it, so "pdf" elsewhere on the command line
        // would not do.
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
        // /bin/true exists, so the refusal comes from the kind of template and not from a missing
        // program.
        QTest::newRow("text template") << int(okTXT) << QByteArray("/bin/true") << "Word or PowerPoint";
        // A Word template can be converted, so here the missing program is the only reason to
        // refuse.
        QTest::newRow("no LibreOffice") << int(okDOCX) << QByteArray("/nonexistent/soffice") << "Install it";
    }

    void unavailableSaysWhatToInstall()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, program);
        QFETCH(QString, expected);
        qputenv("PELKO_SOFFICE", program);
        try {
            // Only PdfUnavailable is caught, so another type of error fails the test even if its
            // text would fit.
            PdfConversion::requirePdfFor(OutputKind(kind));
            QFAIL("no error");
        } catch (const PdfUnavailable &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }

private:
    // Both folders are created with the test object, before init() changes the temporary path, and
    // are deleted with it.
    QTemporaryDir m_temp;
    QTemporaryDir m_tools;
};

PELKO_TEST(PdfConversionTest)
#include "PdfConversionTest.moc"
