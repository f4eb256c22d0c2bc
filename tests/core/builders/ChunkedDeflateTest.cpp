/*
 * Compresses generated text and bytes through deflateEncodedText and deflate with varied chunk
 * lengths and helper counts, then has zlib inflate the result and compares content, CRC and size
 * with the input. The generators feed data tables, and inflated() is the common judge because it
 * shares no code with the compressor under test. Separate tests cover finding and reopening the
 * end of a stream, combining checksums, and running tasks through runAll and Queue. The helper
 * count is shared by the whole process, so a test sets it before compressing and cleanup() resets
 * it afterwards.
 */
#include "common/TestRegistry.h"
#include "core/base/StringFns.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/Deflate.h"
#include "core/builders/DeflateJoin.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

#include <zlib.h>

// Large parts compressed in chunks on several threads and joined into one Deflate stream: what
// an independent inflater (zlib) reads back is exactly the bytes, however the chunks fall.
class ChunkedDeflateTest : public QObject
{
    Q_OBJECT

    // The whole of a raw Deflate stream as zlib inflates it; nothing unless it ends exactly at
    // the data's end with a final block.
    static std::optional<QByteArray> inflated(QByteArrayView deflated, qsizetype expectedSize)
    {
        // Negative window bits tell zlib to expect raw Deflate with a 32 KiB window, without the
        // zlib header and trailer. A positive 15 would reject these streams at the first bytes.
        z_stream stream{};
        if (inflateInit2(&stream, -15) != Z_OK)
            return std::nullopt;
        // The spare byte exposes a stream that makes too much. With 10 bytes expected, a stream of
        // 11 fills the buffer and comes back as 11 bytes, which fails the caller's comparison,
        // while one of 12 runs out of room and gives nothing. It also keeps the buffer non-empty
        // when nothing is expected.
        QByteArray out(expectedSize + 1, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.data()));
        stream.avail_in = uInt(deflated.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        const int status = inflate(&stream, Z_FINISH);
        const qsizetype made = qsizetype(stream.total_out);
        // Z_STREAM_END means the final block was reached, and avail_in at 0 means no bytes follow
        // it. Without the second check, trailing bytes would go unnoticed, because inflate stops
        // at the final block.
        const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
        inflateEnd(&stream);
        if (!whole)
            return std::nullopt;
        out.truncate(made);
        return out;
    }

    static quint32 zlibCrc(QByteArrayView bytes)
    {
        return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
    }

    // XML-like text of about `length` characters that compresses as office parts do.
    static QString prose(qsizetype length, quint32 seed)
    {
        // The last two words hold characters of two bytes in UTF-8, so the encoded text is longer
        // than its character count. The list has 14 entries, the same number as the bound of the
        // random index below; change both together.
        static const char *const words[] = {"offer",    "design", "delivery", "support", "the",
                                            "and",      "weekly", "report",   "client",  "budget",
                                            "schedule", "review", "Köln",     "grüße"};
        // A fixed seed gives the same text on every run, so a failing row can be repeated.
        QRandomGenerator random(seed);
        QString text;
        // Whole paragraphs are appended until the length is reached, so the result usually
        // overshoots it. Callers that need an exact length cut it with left(). The text ends with
        // a line feed.
        while (text.size() < length) {
            text += QStringLiteral("<w:p><w:r><w:t>");
            for (int word = 0; word < 12; ++word)
                text += QString::fromUtf8(words[random.bounded(14)]) + u' ';
            text += QStringLiteral("</w:t></w:r></w:p>\n");
        }
        return text;
    }

    // Deflate streams zlib makes with each kind of block.
    static QByteArray zlibStream(const QByteArray &bytes, int level, int strategy)
    {
        z_stream stream{};
        deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy);
        // deflateBound gives enough room for the whole result, so the one deflate call with
        // Z_FINISH below can complete the stream without a loop.
        QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        out.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        return out;
    }

private slots:
    // Runs after every test function and data row, so a row that set 0 or 4 helpers does not
    // influence the next. The calling thread does work too, hence one helper fewer than the ideal
    // thread count; max keeps the number from falling below 0.
    void cleanup() { CompressionThreads::setHelpers(std::max(0, QThread::idealThreadCount() - 1)); }

    // Every kind of text, cut into chunks of every kind of boundary, encodes and compresses to
    // what encodeText gives.
    void textsComeBackAsEncodeTextWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("chunkLength");
        QTest::addColumn<int>("helpers");
        const QString pair = QStringLiteral("\U0001F600");
        QString pairs;
        // Each round adds three UTF-16 units: x, a high half and a low half. Cuts at multiples of
        // 7 therefore meet every position: 7 falls between x and the pair, 14 between the two
        // halves, and 21 before the next x.
        for (int index = 0; index < 300; ++index)
            pairs += u'x' + pair;
        QTest::newRow("prose in many chunks") << prose(200000, 1) << qsizetype(7000) << 3;
        QTest::newRow("prose, no helper") << prose(50000, 2) << qsizetype(5000) << 0;
        QTest::newRow("surrogate pairs across every boundary") << pairs << qsizetype(7) << 2;
        // Covers a high half at the very start, a low half followed by a high one (the reverse of
        // a pair), a high half before an ordinary letter, and a high half that ends the text with
        // nothing after it.
        QTest::newRow("lone halves of pairs") << (QString(QChar(0xD800)) + prose(3000, 3) + QChar(0xDC00) +
                                                  QChar(0xD83D) + QStringLiteral("end") + QChar(0xD83D))
                                              << qsizetype(500) << 2;
        // prose() ends with a line feed, which trimmed() takes off.
        QTest::newRow("ending without a line feed") << prose(20000, 4).trimmed() << qsizetype(3000) << 2;
        // U+FEFF stands first and last, so a mark that belongs to the text is tested both where a
        // byte order mark would stand and where it cannot be one.
        QTest::newRow("a mark inside")
            << (QString(QChar(0xFEFF)) + prose(9000, 5) + QChar(0xFEFF)) << qsizetype(1000) << 2;
        QTest::newRow("CR LF and lone CR")
            << (prose(8000, 6) + QStringLiteral("a\r\nb\rc\r")) << qsizetype(900) << 2;
        QTest::newRow("NUL") << (prose(8000, 7) + QChar(u'\0') + QStringLiteral("after")) << qsizetype(900)
                             << 2;
        QTest::newRow("one chunk") << prose(3000, 8) << DeflateChunkLength << 2;
        // Text whose bytes would overtake its characters if written where they are: two bytes a
        // character from the start, three after a stretch of prose, pairs cut between pieces.
        QTest::newRow("two bytes a character") << QString(20000, QChar(0x0436)) << qsizetype(3000) << 2;
        // left() removes the overshoot of prose(), so the wide characters start exactly at unit
        // 33,000. From there 100,000 units, 200,000 bytes in memory, need 300,000 bytes of UTF-8,
        // so writing in place would overrun characters not yet read.
        QTest::newRow("prose, then three bytes a character")
            << (prose(33000, 14).left(33000) + QString(100000, QChar(0x4E2D))) << qsizetype(80000) << 1;
        QString manyPairs;
        for (int index = 0; index < 40000; ++index)
            manyPairs += u'x' + pair;
        QTest::newRow("pairs cut between pieces") << manyPairs << qsizetype(70000) << 2;
    }

    void textsComeBackAsEncodeTextWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, chunkLength);
        QFETCH(int, helpers);
        CompressionThreads::setHelpers(helpers);
        const QByteArray expected = encodeText(text, TextEncoding::Utf8);
        // Shared with the caller, and handed over as a copy of its own (then encoded in its own
        // memory where that fits).
        for (const bool handedOver : {false, true}) {
            // The constructor that takes a pointer and a size makes a deep copy, so the moved
            // string is the only holder of its memory. The other branch shares its data with text,
            // which must stay unchanged for the second round.
            QString given = handedOver ? QString(text.constData(), text.size()) : text;
            const DeflatedEntry entry = deflateEncodedText(std::move(given), chunkLength);
            // Comparing optionals makes an unreadable stream fail in the same way as wrong bytes,
            // since an empty optional differs from any value.
            QCOMPARE(inflated(entry.data(), expected.size()), std::optional<QByteArray>(expected));
            QCOMPARE(entry.crc, zlibCrc(expected));
            QCOMPARE(entry.size, quint64(expected.size()));
        }
    }

    // The text handed over as its only holder gives its memory back as it goes: the result is
    // the same.
    void aTextHandedOverWholeComesBackTheSame()
    {
        QString text = prose(300000, 9);
        const QByteArray expected = encodeText(text, TextEncoding::Utf8);
        // std::exchange moves the string out and leaves text empty, so no second holder remains
        // during the call. The expected bytes have to be encoded before this, because the text is
        // gone afterwards.
        const DeflatedEntry entry = deflateEncodedText(std::exchange(text, QString()), 20000);
        QCOMPARE(inflated(entry.data(), expected.size()), std::optional<QByteArray>(expected));
    }

    void bytesComeBackWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("chunkLength");
        QByteArray noise(300000, Qt::Uninitialized);
        QRandomGenerator random(10);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        // Evenly random bytes do not shrink under Deflate, which makes stored blocks the cheapest
        // way to hold them.
        QTest::newRow("noise (stored blocks)") << noise << qsizetype(40000);
        QTest::newRow("prose") << prose(400000, 11).toUtf8() << qsizetype(30000);
        QTest::newRow("zeros") << QByteArray(500000, '\0') << qsizetype(60000);
        // 4,001 bytes in chunks of 1,000 leave four full chunks and a fifth of a single byte. The
        // second left() is needed because the two-byte characters make the UTF-8 longer than the
        // text.
        QTest::newRow("a last chunk of one byte") << prose(4001, 12).toUtf8().left(4001) << qsizetype(1000);
    }

    void bytesComeBackWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, chunkLength);
        CompressionThreads::setHelpers(3);
        const DeflatedEntry entry = deflate(bytes, chunkLength);
        QCOMPARE(inflated(entry.data(), bytes.size()), std::optional<QByteArray>(bytes));
        QCOMPARE(entry.crc, zlibCrc(bytes));
    }

    // The chunks builds cut cost under 1% in compressed bytes, on prose (7:1) as on a table's
    // repeated rows (60:1), and the bytes do not depend on how many threads made them.
    void chunksOfTheBuildsCostUnderOnePercent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("prose") << prose(4 * DeflateChunkLength + 12345, 13).toUtf8();
        QByteArray rows;
        const auto cell = [](const QByteArray &text) {
            return "<w:tc><w:tcPr><w:tcW w:w=\"2250\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:spacing "
                   "w:after=\"120\"/></w:pPr><w:r><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr><w:t "
                   "xml:space=\"preserve\">" +
                   text + "</w:t></w:r></w:p></w:tc>";
        };
        // The numbers cycle with different periods, so rows are alike but seldom equal. Row 40,
        // for example, holds "Item number 40", 5 (40 % 9 + 1), 3.50 (40 % 37) and 19.00 (120 %
        // 101).
        for (int row = 1; rows.size() < 12 * DeflateChunkLength; ++row)
            rows += "<w:tr>" + cell("Item number " + QByteArray::number(row)) +
                    cell(QByteArray::number(row % 9 + 1)) + cell(QByteArray::number(row % 37) + ".50") +
                    cell(QByteArray::number(row * 3 % 101) + ".00") + "</w:tr>";
        QTest::newRow("repeated rows") << rows;
    }

    void chunksOfTheBuildsCostUnderOnePercent()
    {
        QFETCH(QByteArray, bytes);
        CompressionThreads::setHelpers(0);
        const DeflatedEntry alone = deflate(bytes);
        CompressionThreads::setHelpers(3);
        const DeflatedEntry threaded = deflate(bytes);
        // A chunk length equal to the input leaves nothing to cut, which gives the size that the
        // chunked results are measured against.
        const DeflatedEntry whole = deflate(bytes, bytes.size());
        QCOMPARE(threaded.data().toByteArray(), alone.data().toByteArray());
        QCOMPARE(inflated(threaded.data(), bytes.size()), std::optional<QByteArray>(bytes));
        QVERIFY2(
            double(threaded.data().size()) <= 1.01 * double(whole.data().size()),
            qPrintable(QStringLiteral("%1 against %2").arg(threaded.data().size()).arg(whole.data().size())));
        // And the text's way, from its characters, cuts the same chunks.
        const QString text = QString::fromUtf8(bytes);
        const DeflatedEntry fromText = deflateEncodedText(text);
        // The encoded text can be a few bytes longer than the bytes it was read from, so the
        // buffer gets four more. The comparison is with the output of encodeText, not with bytes.
        QCOMPARE(inflated(fromText.data(), bytes.size() + 4),
                 std::optional<QByteArray>(encodeText(text, TextEncoding::Utf8)));
        // The 16 bytes are a fixed allowance on top of the one percent, because the encoded text
        // need not be byte for byte the input that whole was made from.
        QVERIFY(double(fromText.data().size()) <= 1.01 * double(whole.data().size()) + 16);
    }

    // The end of a stream is found in every kind of block, and only in a stream that is whole.
    void streamEndsAreFoundInEveryKindOfBlock_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("complete");
        const QByteArray text = prose(100000, 14).toUtf8();
        const QByteArray dynamic = zlibStream(text, 6, Z_DEFAULT_STRATEGY);
        QTest::newRow("stored") << zlibStream(text, 0, Z_DEFAULT_STRATEGY) << true;
        QTest::newRow("fixed codes") << zlibStream(text, 6, Z_FIXED) << true;
        QTest::newRow("dynamic codes") << dynamic << true;
        // Z_RLE limits matches to a distance of one, so the run of 70,000 equal bytes becomes
        // matches that each point at the byte just before.
        QTest::newRow("run lengths") << zlibStream(QByteArray(70000, 'a'), 6, Z_RLE) << true;
        QTest::newRow("empty input") << zlibStream(QByteArray(), 6, Z_DEFAULT_STRATEGY) << true;
        QTest::newRow("cut short") << dynamic.left(dynamic.size() - 3) << false;
        QTest::newRow("a byte after its end") << dynamic + QByteArray(1, '\0') << false;
        // The first three bits are all ones: a final block of type 3, which Deflate reserves, so
        // no block can be read from it.
        QTest::newRow("no stream") << QByteArray("\xFF\xFF\xFF\xFF", 4) << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }

    void streamEndsAreFoundInEveryKindOfBlock()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, complete);
        const std::optional<DeflateStreamEnd> end = findDeflateStreamEnd(stream);
        QCOMPARE(end.has_value(), complete);
        // continueDeflateStream edits its argument in place, so it works on a copy. The original
        // is needed to show that a refused stream was left untouched.
        QByteArray piece = stream;
        QCOMPARE(continueDeflateStream(piece), complete);
        if (!complete) {
            QCOMPARE(piece, stream);
            return;
        }
        // endBit counts bits, and a stream may end inside a byte. Rounded up, the end must fall in
        // the last byte: 81 bits give (81 + 7) / 8 = 11 bytes, and 80 bits give 10.
        QCOMPARE((end->endBit + 7) / 8, qint64(stream.size()));
        // Continued, the stream is followed by another, and zlib reads both as one.
        const QByteArray second = zlibStream("and after it", 6, Z_DEFAULT_STRATEGY);
        // If the piece still ended in a final block, zlib would stop there with input left over,
        // and inflated() would return nothing. The limit of 1 MiB is well above the longest input
        // in the table.
        const std::optional<QByteArray> both = inflated(piece + second, 1 << 20);
        QVERIFY(both.has_value());
        QVERIFY(both->endsWith("and after it"));
    }

    void checksumsCombine_data()
    {
        QTest::addColumn<int>("split");
        // Splits at 0 and 100000 leave one side empty, the cases where combining must return the
        // other side's checksum unchanged.
        for (const int split : {0, 1, 7, 4096, 99999, 100000})
            QTest::addRow("%d", split) << split;
    }

    void checksumsCombine()
    {
        QFETCH(int, split);
        // The cut may fall inside a two-byte character, which does not matter here because the
        // checksums treat the data as plain bytes.
        const QByteArray bytes = prose(100000, 15).toUtf8().left(100000);
        const QByteArrayView first = QByteArrayView(bytes).first(split);
        const QByteArrayView second = QByteArrayView(bytes).sliced(split);
        // The length of the second part is needed because the first checksum has to be carried
        // forward over that many bytes before the two can be joined.
        QCOMPARE(combineCrc32(zlibCrc(first), zlibCrc(second), quint64(second.size())), zlibCrc(bytes));
    }

    // Every task runs exactly once, on the helpers too; a failure reaches the caller once all
    // have ended.
    void everyTaskRunsOnceAndFailuresReachTheCaller()
    {
        CompressionThreads::setHelpers(4);
        // Atomics can be neither copied nor moved, so the vector gets its full size at
        // construction and must not grow. The counters start at zero.
        std::vector<std::atomic<int>> runs(200);
        std::atomic<int> onOtherThreads{0};
        const Qt::HANDLE caller = QThread::currentThreadId();
        CompressionThreads::runAll(int(runs.size()), [&](int index) {
            ++runs[index];
            if (QThread::currentThreadId() != caller)
                ++onOtherThreads;
            // The pause gives the helpers time to wake and take tasks. Without it the caller could
            // finish all 200 alone, and the check that other threads took part would fail by
            // chance.
            QThread::usleep(200);
        });
        for (const std::atomic<int> &count : runs)
            QCOMPARE(count.load(), 1);
        QVERIFY(onOtherThreads > 0);

        std::atomic<int> ran{0};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CompressionThreads::runAll(50, [&](int index) {
                                     // Counted before the throw, so the failing task is included
                                     // and the total must still reach 50. A lower number would
                                     // mean that the failure had kept other tasks from running.
                                     ++ran;
                                     if (index == 3)
                                         throw std::runtime_error("failed");
                                 }));
        QCOMPARE(ran.load(), 50);
    }

    void withoutHelpersEverythingRunsOnTheCaller()
    {
        CompressionThreads::setHelpers(0);
        const Qt::HANDLE caller = QThread::currentThreadId();
        std::atomic<int> elsewhere{0};
        // The comparison adds 1 for a task on another thread and 0 otherwise, so the sum stays 0
        // while everything runs on the caller.
        CompressionThreads::runAll(20, [&](int) { elsewhere += QThread::currentThreadId() != caller; });
        CompressionThreads::Queue queue;
        for (int index = 0; index < 20; ++index)
            queue.add([&] { elsewhere += QThread::currentThreadId() != caller; });
        queue.wait();
        QCOMPARE(elsewhere.load(), 0);
    }

    void aQueueRunsEverythingAndPassesOnAFailure()
    {
        CompressionThreads::setHelpers(3);
        std::atomic<int> ran{0};
        {
            // The queue is declared after the counter its tasks refer to, so it is destroyed first
            // and the counter outlives it.
            CompressionThreads::Queue queue;
            for (int index = 0; index < 100; ++index)
                queue.add([&] {
                    QThread::usleep(100);
                    ++ran;
                });
            // Tasks may still be running until wait() returns, so the counter is read after it.
            // The same queue then takes a second batch, which shows that waiting does not close
            // it.
            queue.wait();
            QCOMPARE(ran.load(), 100);
            // The index is captured by value because a task may run after the loop has moved on.
            // The exception thrown by task 5 surfaces in wait(), not in add().
            for (int index = 0; index < 10; ++index)
                queue.add([index] {
                    if (index == 5)
                        throw std::runtime_error("failed");
                });
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, queue.wait());
        }
    }
};

PELKO_TEST(ChunkedDeflateTest)
#include "ChunkedDeflateTest.moc"
