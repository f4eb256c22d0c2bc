#include "core/base/FreshMemory.h"

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The stretch of whole units (a power of two) inside the block, if any: [first, end).
struct Stretch {
    std::uintptr_t first;
    std::uintptr_t end;
};

Stretch wholeUnitsIn(void *block, qsizetype bytes, std::uintptr_t unit)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    return {(start + unit - 1) & ~(unit - 1), (start + std::uintptr_t(bytes)) & ~(unit - 1)};
}

} // namespace

void prepareBlockForWriting(void *block, qsizetype bytes, BlockGrowth growth)
{
#ifdef Q_OS_LINUX
    // Both are hints: a kernel without them, or short of huge pages, answers with an error and
    // the block is faulted in as usual.
#ifdef MADV_HUGEPAGE
    if (growth == BlockGrowth::Fixed && bytes >= (qsizetype(4) << 20)) {
        const Stretch huge = wholeUnitsIn(block, bytes, std::uintptr_t(2) << 20);
        if (huge.end > huge.first)
            madvise(reinterpret_cast<void *>(huge.first), huge.end - huge.first, MADV_HUGEPAGE);
    }
#endif
#ifdef MADV_POPULATE_WRITE
    if (bytes >= (qsizetype(256) << 10)) {
        const Stretch pages = wholeUnitsIn(block, bytes, 4096);
        if (pages.end > pages.first)
            madvise(reinterpret_cast<void *>(pages.first), pages.end - pages.first, MADV_POPULATE_WRITE);
    }
#endif
#else
    Q_UNUSED(block);
    Q_UNUSED(bytes);
    Q_UNUSED(growth);
#endif
}

void releaseBlockPages(const void *block, qsizetype bytes)
{
#ifdef Q_OS_LINUX
    const Stretch pages = wholeUnitsIn(const_cast<void *>(block), bytes, 4096);
    if (pages.end > pages.first)
        madvise(reinterpret_cast<void *>(pages.first), pages.end - pages.first, MADV_DONTNEED);
#else
    Q_UNUSED(block);
    Q_UNUSED(bytes);
#endif
}

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // Blocks of up to 4 MB come from the heap, where what is freed is reused, and the heap is cut
    // back only when a great deal lies free at its end. Larger blocks are still mapped and
    // handed back when freed: holding on to them would raise the peak of large builds.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
