/*
 * Pins down the project file format from both sides: the exact bytes that writeProjectFile
 * produces, and what readProjectFile accepts, mends or refuses. Most cases put hand-made bytes on
 * disk and compare the lines read from them, while a few send answers through the writer and back.
 * The slots share one temporary directory and, by default, one file name, so a case writes its own
 * content before it reads. Refusals arrive as PelkoError, whose message has to name the file.
 */
#include "core/session/ProjectFile.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

class ProjectFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name = QStringLiteral("project.pelq")) const { return m_dir.filePath(name); }

    static QByteArray readBytes(const QString &path)
    {
        // The marker text keeps a file that cannot be opened from looking like an empty one in a
        // comparison.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A QVERIFY here would only leave this helper and let the calling test run on with a bad
        // fixture, so a failed or partial write ends the whole program instead.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    }

    static QByteArray utf16(const QString &text)
    {
        // The size of a QString counts UTF-16 code units of two bytes, so a surrogate pair counts
        // as two. The bytes come in the machine's own order, which agrees with the FF FE mark on a
        // little-endian machine.
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }

private slots:
    void writesUtf16WithMarkAndLfAfterEveryLine()
    {
        // The new content is far shorter than 500 bytes, so any byte left over from the old file
        // would show up in the comparison.
        writeBytes(path(), QByteArray(500, 'x')); // an older, longer project
        writeProjectFile(path(), NameValueList({QStringLiteral("clientname=Åsa"), QStringLiteral("plan=")}));
        QCOMPARE(readBytes(path()),
                 QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("clientname=Åsa\nplan=\n")));
    }

    void emptyProjectIsTheMarkAlone()
    {
        writeProjectFile(path(), NameValueList());
        QCOMPARE(readBytes(path()), QByteArray("\xFF\xFE", 2));
        QCOMPARE(readProjectFile(path()), NameValueList());
    }

    void everyLineComesBackAsItWasSaved()
    {
        // The list mixes lines that a stricter reader might drop or change: an empty answer, an
        // empty line, a line without an equals sign. In the last one a single backslash stands
        // before the n of "new"; the file layer must leave it alone, as turning escapes into line
        // breaks is the work of unescapeAnswer.
        const NameValueList answers({
            QStringLiteral("deliverables=") +
                escapeAnswer(QStringLiteral("Shop pages\r\nOrder tracking\r\n")),
            QStringLiteral("unknownvariable=kept in its place"),
            QStringLiteral("plan="),
            QString(),
            QStringLiteral("a line without an equals sign"),
            QStringLiteral("path=C:\\new\\folder"),
        });
        writeProjectFile(path(), answers);
        const NameValueList read = readProjectFile(path());
        QCOMPARE(read, answers);
        QCOMPARE(unescapeAnswer(read.value(QStringLiteral("deliverables"))),
                 QStringLiteral("Shop pages\r\nOrder tracking\r\n"));
    }

    // Half a surrogate pair costs one character: the other answers stay, the line is named.
    void loneSurrogateCostsOneCharacter()
    {
        // DC00 is the second half of a surrogate pair and has no first half before it. It becomes
        // U+FFFD, while the x and y around it survive.
        writeBytes(path(), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("clientname=Ann\nnote=x") +
                                                             QChar(0xDC00) + QStringLiteral("y\nplan=go\n")));
        QList<int> mended;
        QCOMPARE(readProjectFile(path(), &mended),
                 NameValueList({QStringLiteral("clientname=Ann"), QStringLiteral("note=x\uFFFDy"),
                                QStringLiteral("plan=go")}));
        // Lines are counted from one: the damaged note is the second line of the file.
        QCOMPARE(mended, QList<int>{2});
    }

    void readsEveryEncodingAndLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("clientname=Zoë\r\nnumberofweeks=6\r\n");
        QTest::newRow("utf-8 without mark, CR LF") << text.toUtf8();
        // The text is copied before remove, which changes the string it is called on; the other
        // rows still need both characters of the line end.
        QTest::newRow("utf-8 with mark, LF") << "\xEF\xBB\xBF" + QString(text).remove(u'\r').toUtf8();
        QTest::newRow("utf-16 le, CR") << QByteArray("\xFF\xFE", 2) + utf16(QString(text).remove(u'\n'));
        QByteArray bigEndian("\xFE\xFF", 2);
        // The high byte goes first, so ë (U+00EB) becomes 00 EB. Writing the bytes one by one
        // keeps this row independent of the machine's byte order.
        for (const QChar c : text)
            bigEndian += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xFF));
        QTest::newRow("utf-16 be, CR LF") << bigEndian;
    }

    void readsEveryEncodingAndLineEnd()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(path(), bytes);
        QCOMPARE(readProjectFile(path()),
                 NameValueList({QStringLiteral("clientname=Zoë"), QStringLiteral("numberofweeks=6")}));
    }

    void refusesFilesThatAreNotProjects_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString binary = QStringLiteral("NUL characters");
        const QString noLine = QStringLiteral("no name=value line");
        // The length is given because a QByteArray made from a plain literal would stop at the
        // NUL. The 24 bytes are 17 up to the first line feed and 7 for "plan=x" with its own.
        QTest::newRow("utf-8 text with a NUL in an answer")
            << QByteArray("clientname=Ann\0e\nplan=x\n", 24) << binary;
        QTest::newRow("utf-16 text with a NUL after the answers")
            << QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("plan=x\n")) + QByteArray(2, '\0') << binary;
        // Bytes that are no text in any encoding, with an "=" among them.
        QByteArray random;
        // 167 is odd, so 256 steps in a row yield each byte value once, and 4096 steps yield each
        // one 16 times. NUL and the equals sign are therefore certain to occur, and the bytes are
        // the same in every run: 13, 180, 91 and so on.
        for (int i = 0; i < 4096; ++i)
            random += char((i * 167 + 13) % 256);
        QTest::newRow("binary bytes") << random << binary;
        QTest::newRow("prose") << QByteArray("Dear Ann,\r\nthe offer follows.\r\n") << noLine;
        QTest::newRow("blank lines") << QByteArray("\n \n\t\n") << noLine;
        QTest::newRow("values without names") << QByteArray("=x\n  =y\n") << noLine;
        // After the mark, the bytes 0A 00 are one line feed in UTF-16. A file with just a blank
        // line is refused, unlike one that holds the mark alone.
        QTest::newRow("utf-16 mark and a line break") << QByteArray("\xFF\xFE\n\0", 4) << noLine;
    }

    void refusesFilesThatAreNotProjects()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        writeBytes(path(), bytes);
        // QFAIL leaves the function, so a file that is read by mistake never reaches the checks in
        // the handler. The message must give the path in quotes and the reason of the row.
        try {
            readProjectFile(path());
            QFAIL("read as a project");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(u'"' + path() + u'"'), qPrintable(error.message()));
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
    }

    void emptyFileIsAProjectWithoutAnswers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A mark without text counts as no content, so these rows give an empty list where blank
        // lines would be refused.
        QTest::newRow("no byte") << QByteArray();
        QTest::newRow("utf-8 mark alone") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("utf-16 mark alone") << QByteArray("\xFF\xFE", 2);
    }

    void emptyFileIsAProjectWithoutAnswers()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(path(), bytes);
        QCOMPARE(readProjectFile(path()), NameValueList());
    }

    // A project cut short by someone else while it is read gives what was there before or a
    // message, never SIGBUS (a file mapped into memory faults on the pages it lost). Cut at a
    // few moments into the read, since no one moment is sure to fall inside it.
    void fileCutShortWhileReadIsNoCrash()
    {
        // At two bytes a character this makes a file of about 64 MB, large enough for the read to
        // take a while.
        const QString answer = QString(32 * 1024 * 1024, u'x');
        for (const int delayMs : {0, 2, 5, 10, 20, 40}) {
            writeProjectFile(path(), NameValueList({QStringLiteral("q=") + answer}));
            std::thread cutter([this, delayMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                // Eight bytes are the mark and three characters, "q=x". A read that starts after
                // the cut therefore still finds a valid line, and its answer begins with x like
                // the long one.
                QFile::resize(path(), 8);
            });
            // Both outcomes are fine, since timing decides which one occurs: one line with at
            // least the start of the answer, or an error that names the file.
            try {
                const NameValueList read = readProjectFile(path());
                QVERIFY(read.lines().size() == 1 && read.value(QStringLiteral("q")).startsWith(u'x'));
            } catch (const PelkoError &error) {
                QVERIFY2(error.message().contains(path()), qPrintable(error.message()));
            }
            // Waiting here keeps a late cut from hitting the file that the next round writes under
            // the same name.
            cutter.join();
        }
    }

    void missingFileIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(PelkoError, readProjectFile(path(QStringLiteral("none.pelq"))));
    }
};

PELKO_TEST(ProjectFileTest)
#include "ProjectFileTest.moc"
