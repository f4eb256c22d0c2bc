// Compares zlib's Deflate with libdeflate's on the same bytes, at `zip`'s level (6), the level
// builds use (libdeflate 5) and libdeflate's faster levels, as raw Deflate the way package
// entries hold it.
//   deflate_bench FILE [RUNS]     (default 7 runs; the median is printed)
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Compresses the whole input in one call and returns the compressed length; `output` keeps the
// size of the bound. Setup and teardown are part of the measured time.
size_t zlibDeflate(const Bytes &input, Bytes &output, int level)
{
    z_stream stream{};
    // Negative window bits select raw Deflate, without the zlib header and trailer.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after the setup. With that
    // much room a single Z_FINISH call can complete.
    output.resize(deflateBound(&stream, uLong(input.size())));
    stream.next_in = const_cast<unsigned char *>(input.data());
    stream.avail_in = uInt(input.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    const size_t size = stream.total_out;
    deflateEnd(&stream);
    // A ZIP entry also stores the CRC-32 of its uncompressed bytes, so that work is timed too,
    // though the result is dropped.
    crc32(0, input.data(), uInt(input.size()));
    return size;
}

// Does the same work as zlibDeflate, checksum included, and allocates its compressor on every
// call, so that the two times compare like with like.
size_t libdeflateDeflate(const Bytes &input, Bytes &output, int level)
{
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(level);
    output.resize(libdeflate_deflate_compress_bound(compressor, input.size()));
    const size_t size =
        libdeflate_deflate_compress(compressor, input.data(), input.size(), output.data(), output.size());
    libdeflate_free_compressor(compressor);
    libdeflate_crc32(0, input.data(), input.size());
    return size;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: deflate_bench FILE [RUNS]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    struct Method {
        const char *name;
        std::function<size_t(const Bytes &, Bytes &)> run;
    };
    const Method methods[] = {
        {"zlib level 6", [](const Bytes &in, Bytes &out) { return zlibDeflate(in, out, 6); }},
        {"libdeflate level 6", [](const Bytes &in, Bytes &out) { return libdeflateDeflate(in, out, 6); }},
        {"libdeflate level 5", [](const Bytes &in, Bytes &out) { return libdeflateDeflate(in, out, 5); }},
        {"libdeflate level 4", [](const Bytes &in, Bytes &out) { return libdeflateDeflate(in, out, 4); }},
        {"libdeflate level 1", [](const Bytes &in, Bytes &out) { return libdeflateDeflate(in, out, 1); }},
    };
    std::printf("%zu bytes\n%-20s %10s %12s %10s\n", input.size(), "method", "median ms", "compressed",
                "MB/s");
    // Shared by all runs and methods, so its memory is reused.
    Bytes output;
    for (const Method &method : methods) {
        std::vector<double> times;
        size_t size = 0;
        for (int run = 0; run <= runs; ++run) {
            const auto started = std::chrono::steady_clock::now();
            size = method.run(input, output);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // Run 0 isn't counted: it warms the caches and grows `output` to the size this method
            // needs.
            if (run > 0)
                times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        // With 7 runs this is the fourth fastest; with an even number, the slower of the middle
        // two.
        const double median = times.at(times.size() / 2);
        // Bytes / 1000 / milliseconds equals MB/s: 10,000,000 bytes in 50 ms give 200.
        std::printf("%-20s %10.1f %12zu %10.1f\n", method.name, median, size,
                    double(input.size()) / 1e3 / median);
    }
    return 0;
}
