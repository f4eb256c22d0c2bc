#include "core/base/ChunkedMemory.h"
#include "common/TestRegistry.h"

#include <QTest>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// The pieces parsed XML is made of: each piece its own, aligned as malloc() aligns, and every
// chunk but the newest handed back once its pieces are, also when threads share the chunks.
class ChunkedMemoryTest : public QObject
{
    Q_OBJECT

    // Allocates `count` pieces of `bytes`, each filled with its own byte, and checks that none
    // was overwritten by another before releasing them all. `mostChunks`: the chunks mapped
    // while all were held.
    static bool fillCheckAndRelease(int count, std::size_t bytes, qsizetype *mostChunks = nullptr)
    {
        std::vector<unsigned char *> pieces;
        for (int index = 0; index < count; ++index) {
            auto *piece = static_cast<unsigned char *>(ChunkedMemory::allocate(bytes));
            if (!piece || reinterpret_cast<std::uintptr_t>(piece) % 16 != 0)
                return false;
            std::memset(piece, index & 0xFF, bytes);
            pieces.push_back(piece);
        }
        if (mostChunks)
            *mostChunks = ChunkedMemory::chunksMapped();
        bool intact = true;
        for (int index = 0; index < count; ++index) {
            for (std::size_t at : {std::size_t(0), bytes / 2, bytes - 1})
                intact = intact && pieces[std::size_t(index)][at] == (index & 0xFF);
        }
        for (unsigned char *piece : pieces)
            ChunkedMemory::release(piece);
        return intact;
    }

private slots:
    void piecesAreTheirOwnAndChunksGoBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("inChunks"); // more than one chunk needed
        QTest::newRow("pages of a parsed part, several chunks") << 1000 << 32 * 1024 + 40 << true;
        QTest::newRow("small and odd sizes") << 20000 << 7 << false;
        QTest::newRow("large pieces, from the C library") << 40 << 300 * 1024 << false;
    }

    void piecesAreTheirOwnAndChunksGoBack()
    {
        QFETCH(int, count);
        QFETCH(int, bytes);
        QFETCH(bool, inChunks);
        qsizetype mostChunks = 0;
        QVERIFY(fillCheckAndRelease(count, std::size_t(bytes), &mostChunks));
#ifdef Q_OS_LINUX
        QCOMPARE(mostChunks > 1, inChunks);
#endif
        QVERIFY(ChunkedMemory::chunksMapped() <= 1);
        ChunkedMemory::release(nullptr);
    }

    void threadsShareTheChunks()
    {
        std::vector<std::thread> threads;
        std::vector<char> intact(4, 0);
        for (std::size_t index = 0; index < intact.size(); ++index)
            threads.emplace_back([&intact, index] { intact[index] = fillCheckAndRelease(600, 20000); });
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(intact, std::vector<char>(4, 1));
        QVERIFY(ChunkedMemory::chunksMapped() <= 1);
    }
};

PELKO_TEST(ChunkedMemoryTest)
#include "ChunkedMemoryTest.moc"
