#include "core/base/ChunkedMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t ChunkBytes = std::size_t(8) << 20;
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;
constexpr std::size_t LargestPiece = std::size_t(256) << 10;
constexpr std::size_t Alignment = 16; // what malloc() promises

struct Chunk {
    char *start = nullptr;
    std::size_t used = 0; // bytes cut from the start, by the thread whose newest chunk it is
    // The pieces not yet released, and one more while it is a thread's newest chunk: whoever
    // takes the last away unmaps it.
    std::atomic<std::size_t> holders{1};
};

// Before every piece: its chunk, or null for a piece from the C library.
struct alignas(Alignment) PieceHeader {
    Chunk *chunk = nullptr;
};
static_assert(sizeof(PieceHeader) == Alignment);

// The chunk's own bookkeeping lies at its start.
constexpr std::size_t FirstPieceAt = (sizeof(Chunk) + Alignment - 1) / Alignment * Alignment;

std::atomic<qsizetype> mapped{0};

Chunk *mapChunk()
{
#ifdef Q_OS_LINUX
    // Mapped one huge page larger, then cut to a huge-page boundary, so that the system can back
    // the whole chunk with huge pages.
    const std::size_t length = ChunkBytes + HugePageBytes;
    void *area = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto areaStart = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t start = (areaStart + HugePageBytes - 1) & ~(HugePageBytes - 1);
    if (start > areaStart)
        munmap(area, start - areaStart);
    if (const std::size_t after = areaStart + length - (start + ChunkBytes); after > 0)
        munmap(reinterpret_cast<void *>(start + ChunkBytes), after);
#ifdef MADV_HUGEPAGE
    // A hint: a kernel without huge pages backs the chunk page by page.
    madvise(reinterpret_cast<void *>(start), ChunkBytes, MADV_HUGEPAGE);
#endif
    auto *chunk = new (reinterpret_cast<void *>(start)) Chunk;
    chunk->start = reinterpret_cast<char *>(start);
    chunk->used = FirstPieceAt;
    ++mapped;
    return chunk;
#else
    return nullptr;
#endif
}

void unmapChunk(Chunk *chunk)
{
#ifdef Q_OS_LINUX
    munmap(chunk->start, ChunkBytes);
    --mapped;
#else
    Q_UNUSED(chunk);
#endif
}

void drop(Chunk *chunk)
{
    if (chunk->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        unmapChunk(chunk);
}

// Each thread cuts its pieces from a chunk of its own, so that threads parsing at once (the rows
// of a batch) never wait for each other; a piece may be released on any thread.
struct ThreadChunk {
    Chunk *newest = nullptr; // where pieces are cut; kept when empty
    ~ThreadChunk()
    {
        if (newest)
            drop(newest);
    }
};
thread_local ThreadChunk threadChunk;

void *fromLibrary(std::size_t bytes)
{
    auto *header = static_cast<PieceHeader *>(std::malloc(sizeof(PieceHeader) + bytes));
    if (!header)
        return nullptr;
    header->chunk = nullptr;
    return header + 1;
}

} // namespace

void *ChunkedMemory::allocate(std::size_t bytes)
{
    if (bytes >= LargestPiece)
        return fromLibrary(bytes);
    const std::size_t needed = sizeof(PieceHeader) + (bytes + Alignment - 1) / Alignment * Alignment;
    Chunk *&newest = threadChunk.newest;
    // Held by this thread alone, no piece of it in use: it is cut again from the start, so that
    // the pages already in place serve the next document (a batch's rows, one after the other).
    if (newest && newest->used > FirstPieceAt && newest->holders.load(std::memory_order_acquire) == 1)
        newest->used = FirstPieceAt;
    if (!newest || newest->used + needed > ChunkBytes) {
        // A full chunk with pieces in use is unmapped when the last of them is released.
        Chunk *made = mapChunk();
        if (!made)
            return fromLibrary(bytes);
        if (newest)
            drop(newest);
        newest = made;
    }
    auto *header = reinterpret_cast<PieceHeader *>(newest->start + newest->used);
    newest->used += needed;
    newest->holders.fetch_add(1, std::memory_order_relaxed);
    header->chunk = newest;
    return header + 1;
}

void ChunkedMemory::release(void *piece)
{
    if (!piece)
        return;
    PieceHeader *header = static_cast<PieceHeader *>(piece) - 1;
    Chunk *chunk = header->chunk;
    if (!chunk) {
        std::free(header);
        return;
    }
    drop(chunk);
}

qsizetype ChunkedMemory::chunksMapped()
{
    return mapped.load();
}
