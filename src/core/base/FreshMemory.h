#pragma once

#include <QtGlobal>

// Fresh memory is handed out a page at a time, each page costing a fault the first time it is
// written. A 10 MB office part, held as UTF-16 and filled into a copy, is some 15,000 faults, and
// on virtual machines, where a fault costs ten microseconds or more, that is a good part of a
// build. The large blocks a build writes in full are therefore made ready before writing:
// huge pages asked for where the block holds some (512 times fewer faults), and the pages put
// in place by one call rather than by one fault each.
//
// Call it on a block of memory of one's own, before writing the whole of it. Blocks of less than
// a few hundred kilobytes are left alone; so is everything on systems other than Linux, and
// a kernel that declines changes nothing but the speed.
//
// A block that may be made longer afterwards (a text that a build fills) gets no huge pages:
// asking for them splits the block's mapping where they begin and end, and the system can
// lengthen a block in place or move it without copying only while it is one mapping. Otherwise
// the C library copies it, and for a moment the block is held twice.
enum class BlockGrowth { Fixed, MayGrow };
void prepareBlockForWriting(void *block, qsizetype bytes, BlockGrowth growth = BlockGrowth::Fixed);

// The other way round: the whole pages inside a block of one's own that is read no more before it
// is freed are handed back to the system at once, so that a large block read from start to end
// (a part being decoded or encoded into another block) does not stay whole beside the block it
// turns into. Reading those pages afterwards gives zeros. Nothing outside Linux.
void releaseBlockPages(const void *block, qsizetype bytes);

// For programs that build and end: freed memory is kept for the blocks allocated after it, rather
// than handed back to the system at once and faulted in afresh. A long-running program (the
// window) should not: it would hold on to what its largest build freed. Call it first thing in
// main(); nothing outside the GNU C library.
void keepFreedMemoryForReuse();
