#include "core/builders/Deflate.h"

#include "core/base/PelkoError.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace {

// One below the usual zip level: on office XML, libdeflate's level 5 compresses 40% faster than
// its level 6 for about 5% more bytes, and compressing is the largest cost of a build.
constexpr int DeflateLevel = 5;

// One compressor and one decompressor per thread, made at their first use and kept: a
// compressor's tables take a few hundred kilobytes, and a presentation compresses a thousand
// slides one after the other.
libdeflate_compressor *ThreadCompressor()
{
    thread_local const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>
        compressor(libdeflate_alloc_compressor(DeflateLevel), &libdeflate_free_compressor);
    if (!compressor)
        throw std::bad_alloc();
    return compressor.get();
}

libdeflate_decompressor *ThreadDecompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor)
        throw std::bad_alloc();
    return decompressor.get();
}

} // namespace

quint32 Crc32Of(QByteArrayView bytes)
{
    return quint32(libdeflate_crc32(0, bytes.data(), size_t(bytes.size())));
}

DeflatedEntry Deflate(QByteArrayView bytes)
{
    libdeflate_compressor *compressor = ThreadCompressor();
    DeflatedEntry entry;
    entry.crc = Crc32Of(bytes);
    entry.size = quint64(bytes.size());
    const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(bytes.size()));
    entry.compressed = QByteArray(qsizetype(bound), Qt::Uninitialized);
    const size_t written = libdeflate_deflate_compress(compressor, bytes.data(), size_t(bytes.size()),
                                                       entry.compressed.data(), bound);
    if (written == 0)
        throw PelkoError(QStringLiteral("Cannot compress a part of the package."));
    entry.compressed.truncate(qsizetype(written));
    // Kept until the package is written: only what the data takes, not the bound.
    entry.compressed.squeeze();
    return entry;
}

InflateOutcome InflateInto(QByteArrayView deflated, QByteArray &content)
{
    // The output has room for the declared size and no more: a stream that would inflate
    // further stops there.
    size_t made = 0;
    switch (libdeflate_deflate_decompress(ThreadDecompressor(), deflated.data(), size_t(deflated.size()),
                                          content.data(), size_t(content.size()), &made)) {
    case LIBDEFLATE_SUCCESS:
        return made == size_t(content.size()) ? InflateOutcome::Complete : InflateOutcome::Short;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return InflateOutcome::TooLong;
    default:
        return InflateOutcome::Damaged;
    }
}
