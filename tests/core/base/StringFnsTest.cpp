/*
 * Exercises the text functions in both directions: bytes are decoded by their mark or a given
 * encoding, and texts are written with a mark and LF line ends. Most tests write a fixture or call
 * a writer, then compare the raw bytes or the text read back. Further tests cover how files are
 * replaced: modes, links, and things that are no regular file. Many of them share one temporary
 * folder, so a test that needs a name to be free removes the old file first or works in a folder
 * of its own.
 */
#include "core/base/StringFns.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// m_dir lasts as long as the test object, so files made by one test or row are still there for the
// next. Tests that list a folder make their own QTemporaryDir instead.
class StringFnsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each call overwrites the same in.txt, so the returned path has to be read before the next
    // call. The file is flushed and closed when the QFile goes out of scope on return. A failure
    // ends the run, because the test macros cannot return from a function that has a value to
    // give.
    QString writeBytes(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("in.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(bytes);
        return path;
    }

    // A character device like /dev/null at `path`; false where the test may not make one.
    static bool makeNullDevice(const QString &path)
    {
        // Device 1, 3 is the null device on Linux. Making a device node needs a privilege that
        // ordinary users lack, so callers have to cope with false.
        return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void readsWithMarkDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The literal is split after the mark because a hex escape takes in every hex digit that
        // follows: the letter a would otherwise become part of the last escape.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                  "a\xC3\xA9")
                                    << QStringLiteral("aé");
        // The size is given because the bytes hold zeros, at which a plain literal would end: two
        // bytes of mark and two for each of the two letters make 6.
        QTest::newRow("utf-16 le mark") << QByteArray("\xFF\xFE"
                                                      "a\0\xE9\0",
                                                      6)
                                        << QStringLiteral("aé");
        QTest::newRow("utf-16 be mark") << QByteArray("\xFE\xFF"
                                                      "\0a\0\xE9",
                                                      6)
                                        << QStringLiteral("aé");
        QTest::newRow("utf-8 without mark") << QByteArray("a\xC3\xA9") << QStringLiteral("aé");
        // E9 opens a sequence of three bytes in UTF-8, but a space follows, so the whole file is
        // read as Windows-1252. There 80 is the euro sign, and 93 and 94 are the curly quotes.
        QTest::newRow("invalid utf-8 falls back to 1252")
            << QByteArray("caf\xE9 \x80 \x93x\x94") << QStringLiteral("café € “x”");
        // Neither byte can begin a character in UTF-8, and Windows-1252 has no character for them;
        // each becomes the code point of the same number instead of being lost.
        QTest::newRow("undefined 1252 bytes") << QByteArray("\x81\x9D") << QStringLiteral("\u0081\u009D");
        QTest::newRow("line ends kept") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\r\nb\rc\nd");
        QTest::newRow("NUL kept in the text")
            << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + u'b';
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QString();
        QTest::newRow("utf-16 mark only") << QByteArray("\xFF\xFE") << QString();
        // Only the first three bytes are the mark. The same bytes once more are the character
        // U+FEFF and stay in the text.
        QTest::newRow("no-break space after the mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                             "a")
                                                               << QStringLiteral("\uFEFFa");
        QTest::newRow("utf-16 no-break space after the mark is text") << QByteArray("\xFF\xFE\xFF\xFE"
                                                                                    "a\0",
                                                                                    6)
                                                                      << QStringLiteral("\uFEFFa");
        // UTF-16 that is no text costs the bad code unit alone, never the whole file.
        QTest::newRow("utf-16 of an odd length: the last byte is U+FFFD")
            << QByteArray::fromHex("fffe 4100 42") << QStringLiteral("A\uFFFD");
        // In little-endian order the bytes 61 DD are the unit DD61, a low half with no high half
        // before it. The b after it must come through, so decoding has to stay in step.
        QTest::newRow("utf-16 with a lone surrogate: it alone is U+FFFD")
            << QByteArray::fromHex("fffe 6100 61dd 6200") << QStringLiteral("a\uFFFDb");
    }

    void readsWithMarkDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(getFileToString(writeBytes(bytes)), text);
    }

    // Each half of a surrogate pair that has no other half is U+FFFD, and the lines that held one
    // are named, counted as the lines of a project are.
    void utf16MendsOnlyTheBadUnits_data()
    {
        QTest::addColumn<QString>("units"); // may hold lone surrogates
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lines");
        // D83D followed by DE00 is the pair for U+1F600; either one alone, or the two in reverse,
        // is no character.
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        QTest::newRow("a pair is a character") << QString(high) + low << QString(high) + low << QList<int>();
        QTest::newRow("a high half at the end")
            << QStringLiteral("a=b\nc=d") + high << QStringLiteral("a=b\nc=d\uFFFD") << QList<int>{2};
        QTest::newRow("a low half first")
            << QString(low) + QStringLiteral("x") << QStringLiteral("\uFFFDx") << QList<int>{1};
        QTest::newRow("halves the wrong way round")
            << QStringLiteral("a\r\nb") + low + high + QStringLiteral("\rc\n\nd") + high + QStringLiteral("e")
            << QStringLiteral("a\r\nb\uFFFD\uFFFD\rc\n\nd\uFFFDe") << QList<int>{2, 5};
    }

    void utf16MendsOnlyTheBadUnits()
    {
        QFETCH(QString, units);
        QFETCH(QString, text);
        QFETCH(QList<int>, lines);
        QByteArray little("\xFF\xFE");
        QByteArray big("\xFE\xFF");
        // The bytes are put together by hand, as a converter might mend the lone halves before the
        // code under test sees them. D83D becomes 3D D8 in the little-endian array and D8 3D in
        // the big-endian one.
        for (const QChar unit : units) {
            little += char(unit.unicode() & 0xFF);
            little += char(unit.unicode() >> 8);
            big += char(unit.unicode() >> 8);
            big += char(unit.unicode() & 0xFF);
        }
        for (const QByteArray &bytes : {little, big}) {
            QList<int> mended;
            QCOMPARE(decodeText(bytes, TextEncoding::Detect, &mended), text);
            QCOMPARE(mended, lines);
        }
        // The list of mended lines must also come through when the text is read from a file, not
        // only when bytes are decoded directly.
        QList<int> mended;
        QCOMPARE(getFileToString(writeBytes(little), TextEncoding::Detect, &mended), text);
        QCOMPARE(mended, lines);
    }

    // Megabytes of text go through the paths that make large blocks ready before writing them.
    void largeTextsSurviveWritingAndReading()
    {
        QString text;
        // Every piece ends with a line end. The writer adds one to a last line that has none, and
        // the text read back would then differ from this one.
        while (text.size() < 5 * 1024 * 1024)
            text += QStringLiteral("Zeile mit Umlauten: äöü, und ein Euro: €\n");
        setFileFromString(m_dir.filePath(QStringLiteral("large.txt")), text);
        QCOMPARE(getFileToString(m_dir.filePath(QStringLiteral("large.txt"))), text);
    }

    // A build lengthens the text it decoded where it lies. The system can make a large block
    // longer without copying it only while the block is one mapping of memory; a decoded text
    // split into several would be held twice for a moment each time it grows.
    void decodedTextsStayOneMapping()
    {
#ifndef Q_OS_LINUX
        QSKIP("reads the mappings of Linux");
#endif
        // Both encodings are tried with a text of about 12 MiB in memory, large enough to be a
        // block mapped for itself.
        for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
            const QString written = QString(6 * 1024 * 1024, u'x') + u'\n';
            const QByteArray bytes = encodeText(written, encoding);
            const QString text = decodeText(bytes, encoding);
            QCOMPARE(text.size(), written.size());
            // Addresses of the first and the last byte of the decoded characters, both inclusive.
            // The block is only looked at here, so the text must stay alive and unchanged until
            // the mappings have been read.
            const auto first = reinterpret_cast<quintptr>(text.constData());
            const quintptr last = first + quintptr(text.size()) * sizeof(QChar) - 1;
            QFile maps(QStringLiteral("/proc/self/maps"));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            bool holdsAll = false;
            // A line begins with the range as two hex numbers, start-end, followed by a space. The
            // empty piece after the last line end has no dash and is skipped by the size check.
            for (const QByteArray &line : maps.readAll().split('\n')) {
                const QList<QByteArray> range = line.split(' ').value(0).split('-');
                if (range.size() != 2)
                    continue;
                const quintptr start = range.at(0).toULongLong(nullptr, 16);
                const quintptr end = range.at(1).toULongLong(nullptr, 16);
                // Mappings do not overlap, so just one can hold the first byte, and it decides the
                // result. The end of a range is the first address past it, hence the strict
                // comparisons.
                if (start <= first && first < end)
                    holdsAll = last < end;
            }
            QVERIFY2(holdsAll, "the text lies in more than one mapping");
        }
    }

    void givenEncodingDropsOnlyItsOwnMark()
    {
        QCOMPARE(getFileToString(writeBytes("\xEF\xBB\xBFx"), TextEncoding::Utf8), QStringLiteral("x"));
        // A UTF-16 mark is not UTF-8's: its bytes stay and, being invalid UTF-8, go through 1252.
        QCOMPARE(getFileToString(writeBytes("\xFF\xFEx"), TextEncoding::Utf8), QStringLiteral("ÿþx"));
    }

    void missingFileThrows()
    {
        QVERIFY_THROWS_EXCEPTION(PelkoError, getFileToString(m_dir.filePath(QStringLiteral("none.txt"))));
    }

    void writesLinesAfterMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb")
                               << QByteArray("\xEF\xBB\xBF"
                                             "a\nb\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb")
                                 << QByteArray("\xEF\xBB\xBF"
                                               "a\nb\n");
        // A line end closes the line before it and does not open another: one LF is written here,
        // not two.
        QTest::newRow("final break adds no line") << QStringLiteral("a\n")
                                                  << QByteArray("\xEF\xBB\xBF"
                                                                "a\n");
        QTest::newRow("empty lines kept") << QStringLiteral("a\n\n\nb")
                                          << QByteArray("\xEF\xBB\xBF"
                                                        "a\n\n\nb\n");
        QTest::newRow("NUL dropped, the rest written")
            << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd\n") + QChar(0) + QStringLiteral("e")
            << QByteArray("\xEF\xBB\xBF"
                          "abcd\ne\n");
        // NULs have to go before line ends are looked for. Without them the text is a, CR LF, b,
        // CR LF, which gives two lines. Looked at too early, the CR and LF parted by a NUL would
        // count as two line ends, and the last NUL as a third line.
        QTest::newRow("NULs beside line ends, as if never there")
            << QChar(0) + QStringLiteral("a\r") + QChar(0) + QStringLiteral("\nb\r\n") + QChar(0)
            << QByteArray("\xEF\xBB\xBF"
                          "a\nb\n");
        // No text means no line, so the mark stands alone without an LF.
        QTest::newRow("empty text") << QString() << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("non-ASCII") << QStringLiteral("é") << QByteArray("\xEF\xBB\xBF\xC3\xA9\n");
        // Long texts are encoded in pieces; a pair split between two of them is still one letter.
        for (const qsizetype before : {65535, 3 * 65536 - 1}) {
            // The high half lies at index 65535 or 196607, the last place before a multiple of
            // 65536, and the low half right behind that border. Pieces converted separately would
            // turn both halves into replacement characters.
            const QString text = QString(before, u'a') + QStringLiteral("\U0001F600b");
            QTest::addRow("surrogate pair at %lld", qlonglong(before))
                << text << QByteArray("\xEF\xBB\xBF") + text.toUtf8() + '\n';
        }
    }

    void writesLinesAfterMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("out.txt"));
        setFileFromString(path, text);
        QCOMPARE(readBytes(path), bytes);
    }

    // Lines written one by one make the bytes of their text joined with LF, in every encoding.
    void linesWriteAsTheirJoinedText_data()
    {
        QTest::addColumn<QStringList>("lines");
        // No lines join to an empty text, while one empty line joins to a single LF; these two
        // rows keep the cases apart.
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one empty line") << QStringList{QString()};
        QTest::newRow("short lines") << QStringList{"a=1", QString(), "é=ü"};
        QTest::newRow("a NUL, mended as in the text") << QStringList{"a=b" + QString(QChar(0)) + "c", "d=e"};
        QTest::newRow("a CR inside a line") << QStringList{"a=b\rc", "d=e"};
        // Longer than the buffer, and a pair split between two pieces of the line.
        QTest::newRow("a long line") << QStringList{
            "x=" + QString(65533, u'a') + QStringLiteral("\U0001F600") + QString(600'000, u'b'), "y=z"};
        // With 11 to 15 characters and an LF each, these lines come to about 1.6 million
        // characters, so a buffer fills up between or within short lines rather than inside a
        // single long one.
        QStringList many;
        for (int i = 0; i < 100'000; ++i)
            many << QStringLiteral("name%1=value").arg(i);
        QTest::newRow("many short lines") << many;
    }

    void linesWriteAsTheirJoinedText()
    {
        QFETCH(QStringList, lines);
        // Each line gets its LF here, the last one too. The result of encodeText then serves as
        // the expected bytes, so this test shows that the two ways agree; writesLinesAfterMark
        // holds the bytes of whole texts to fixed values.
        QString text;
        for (const QString &line : lines)
            text += line + u'\n';
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        for (const TextEncoding encoding :
             {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
            // The same path is used for all encodings, so from the second on a file in another
            // encoding is replaced.
            setFileFromLines(path, lines, encoding);
            QCOMPARE(readBytes(path), encodeText(text, encoding));
        }
    }

    void writesUtf16LittleEndian()
    {
        const QString path = m_dir.filePath(QStringLiteral("out16.txt"));
        setFileFromString(path, QStringLiteral("a\r\nb"), TextEncoding::Utf16LE);
        // Ten bytes: two of mark, then a, LF, b and LF with two bytes each. CR LF has become LF,
        // and the last line has gained its line end.
        QCOMPARE(readBytes(path), QByteArray("\xFF\xFE"
                                             "a\0\n\0b\0\n\0",
                                             10));
        // Reading keeps line ends as they are, so what comes back is the text as written, not the
        // one passed in.
        QCOMPARE(getFileToString(path), QStringLiteral("a\nb\n"));
    }

    void replacesExistingFileAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("replace.txt"));
        setFileFromString(path, QStringLiteral("old old old"));
        // A new file gets the usual permissions, not a temporary file's private ones; a
        // replaced one keeps its own.
        QVERIFY(QFile::permissions(path) & QFile::ReadOther);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        setFileFromString(path, QStringLiteral("new"));
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF"
                                             "new\n"));
        // Qt reports the rights of the current user beside those of the owner. The user bits are
        // masked out so that only owner, group and other bits are compared, which here must be
        // exactly read and write for the owner.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("replace.txt")});

        // Through a link the file it points to is replaced; the link stays.
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(path, link));
        setFileFromString(link, QStringLiteral("through the link"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF"
                                             "through the link\n"));
    }

    void unwritableFolderThrowsAndKeepsNothing()
    {
        // Missing folders on the way are not made for the caller; the write ends with a
        // PelkoError.
        QVERIFY_THROWS_EXCEPTION(
            PelkoError,
            setFileFromString(m_dir.filePath(QStringLiteral("no/such/dir/x.txt")), QStringLiteral("x")));
    }

    // Documents hold answers: a new one is as private as the user's umask says, and one that
    // is replaced keeps the permissions its owner gave it.
    void newFilesHonourTheUmaskReplacedOnesKeepTheirMode_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("existingMode"); // -1: no file there yet
        QTest::addColumn<int>("expectedMode");
        QTest::newRow("new, umask 077") << 077 << -1 << 0600;
        QTest::newRow("new, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new, umask 002") << 002 << -1 << 0664;
        QTest::newRow("replaced 0640, umask 022") << 022 << 0640 << 0640;
        // The mode is wider than the umask would allow a new file, which would get 0600. It must
        // stay 0666, so the umask has no say when a file is replaced.
        QTest::newRow("replaced 0666, umask 077") << 077 << 0666 << 0666;
    }

    void newFilesHonourTheUmaskReplacedOnesKeepTheirMode()
    {
        QFETCH(int, umask);
        QFETCH(int, existingMode);
        QFETCH(int, expectedMode);
        // The name is kept as encoded bytes for the system calls and decoded again for the
        // functions under test. Any mode.txt of an earlier row is removed next, or the rows for a
        // new file would replace that one and take over its mode.
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("mode.txt")));
        ::unlink(path.constData());
        if (existingMode >= 0) {
            // The file is made under the umask of the run, so chmod has to follow to give it
            // exactly the mode of the row.
            writeFileReplacing(QFile::decodeName(path), "old");
            QCOMPARE(::chmod(path.constData(), mode_t(existingMode)), 0);
        }
        // Set for this one write only: the umask holds for the whole process, and a check that
        // fails below would return before putting it back.
        const mode_t before = ::umask(mode_t(umask));
        writeFileReplacing(QFile::decodeName(path), "new");
        ::umask(before);
        struct stat info;
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), expectedMode);
        QCOMPARE(readBytes(QFile::decodeName(path)), QByteArray("new"));
    }

    void symbolicLinkHasItsTargetReplaced()
    {
        const QString target = m_dir.filePath(QStringLiteral("real.txt"));
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        writeFileReplacing(target, "old");
        // The link is resolved from its own folder, so this also works when the test runs in
        // another directory.
        QVERIFY(QFile::link(QStringLiteral("real.txt"), link)); // relative to the link's folder
        writeFileReplacing(link, "new");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("new"));

        // A link to a file not made yet makes it.
        const QString dangling = m_dir.filePath(QStringLiteral("dangling.txt"));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("later.txt")), dangling));
        writeFileReplacing(dangling, "made");
        QCOMPARE(readBytes(m_dir.filePath(QStringLiteral("later.txt"))), QByteArray("made"));
    }

    void whatIsNoRegularFileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("FIFO") << "fifo"
                              << "it is not a regular file";
        QTest::newRow("device") << "device"
                                << "it is not a regular file";
        QTest::newRow("link to a FIFO") << "link"
                                        << "it is not a regular file";
    }

    void whatIsNoRegularFileIsNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // The kind doubles as the file name. For fifo the path is thus the FIFO itself, while for
        // link the FIFO is made beside it under its own name and the link then points there.
        QString path = folder.filePath(kind);
        const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo")));
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"device") {
            // A device of the test's own, never the system's: a writer that got this wrong would
            // replace it.
            if (!makeNullDevice(path))
                QSKIP("no permission to make a device node here");
        } else
            QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        if (kind == u"link")
            QVERIFY(QFile::link(QFile::decodeName(fifo), path));
        try {
            // The refusal has to come before the path is opened for plain writing: opening a FIFO
            // that way waits until somebody reads from it, and the test would hang.
            writeFileReplacing(path, "document");
            QFAIL("it was written");
        } catch (const PelkoError &error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        struct stat info;
        // stat follows links, so the link row looks at the FIFO behind the link. If a document had
        // taken the place of either, a regular file would be found here.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(!S_ISREG(info.st_mode));
        // The entries the row made itself belong in the folder, so only names that contain .pelko-
        // are counted as leftovers.
        QCOMPARE(QDir(folder.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral(".pelko-")),
                 QStringList());
    }

    // A FIFO would wait for a writer for ever, a device might never end.
    void readRegularFileRefusesEverythingElseAtOnce()
    {
        const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("wait")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // The FIFO and the folder can be made without special rights and are tried in every run.
        // The device joins them only where it could be made, so its absence does not skip the
        // others.
        QStringList refused{QFile::decodeName(fifo), m_dir.path()};
        const QString device = m_dir.filePath(QStringLiteral("null"));
        if (makeNullDevice(device))
            refused.append(device);
        for (const QString &path : refused)
            QVERIFY_THROWS_EXCEPTION(PelkoError, readRegularFile(path));
        // A regular file in the same folder must still be read; otherwise a function that refuses
        // everything would pass. The FIFO and the device are then removed, as the folder is shared
        // with the other tests.
        QCOMPARE(readRegularFile(writeBytes("plain")), QByteArray("plain"));
        ::unlink(fifo.constData());
        QFile::remove(device);
    }
};

PELKO_TEST(StringFnsTest)
#include "StringFnsTest.moc"
