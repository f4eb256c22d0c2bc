#pragma once

#include <QtGlobal>

#include <cstddef>

// Memory for parsed XML, which comes and goes in pieces of some 32 KB: a part of 25 MB parses
// into 180 MB of them. Taken from the C library, every page of that costs a fault the first time
// it is written, and on virtual machines a fault costs several microseconds. Here the pieces are
// cut from chunks of 8 MiB that the system may back with huge pages (512 times fewer faults);
// a chunk is handed back when its last piece is released, and the newest one is reused once it
// is empty. Pieces of 256 KiB and more come from the C library. Safe to use from any thread, and
// without a lock: each thread cuts its pieces from a newest chunk of its own (handed back when the
// thread ends), and a piece may be released on any thread.
namespace ChunkedMemory {

// Never null: when no chunk can be mapped, the piece comes from the C library; only if that
// fails too, null, as malloc() gives.
void *allocate(std::size_t bytes);
// Takes what allocate() gave, or null.
void release(void *piece);

// The chunks mapped at the moment, the empty newest ones included.
qsizetype chunksMapped();

} // namespace ChunkedMemory
