#include "core/builders/PackageWriter.h"

#include "core/base/PelkoError.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <new>

namespace {

// The usual zip level; libzip's own default is the slowest, 9, which saves about 1% on
// office XML for a third more time.
constexpr int DeflateLevel = 6;

// A plain file, rw-r--r--: whatever the template said of its entries (a symbolic link, say).
constexpr zip_uint32_t RegularFileAttributes = (0100000u | 0644u) << 16;

[[noreturn]] void fail(const QString &what, zip_error_t *error)
{
    throw PelkoError(what + u' ' + QString::fromLocal8Bit(zip_error_strerror(error)));
}

// Hands libzip data that is compressed already, with its checksum and size, so that it is
// written as it stands.
struct CompressedSource {
    QByteArrayView data;
    quint32 crc;
    quint64 size;
    time_t modified;
    quint64 position = 0;
    zip_error_t error;
};

zip_int64_t compressedSourceCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<CompressedSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t left = zip_uint64_t(source->data.size()) - source->position;
        const zip_uint64_t count = std::min(length, left);
        std::memcpy(data, source->data.data() + source->position, count);
        source->position += count;
        return zip_int64_t(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
        if (!stat)
            return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = source->size;
        stat->comp_size = zip_uint64_t(source->data.size());
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->crc = source->crc;
        stat->mtime = source->modified;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

struct SourceFreer {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

// An archive without entries is only its end record; libzip would write nothing at all.
QByteArray emptyArchive()
{
    QByteArray bytes(22, '\0');
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 5;
    bytes[3] = 6;
    return bytes;
}

class Deflater
{
public:
    Deflater()
    {
        if (deflateInit2(&m_stream, DeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
        m_entry.crc = quint32(crc32_z(0, nullptr, 0));
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void write(QByteArrayView piece)
    {
        m_entry.crc = quint32(
            crc32_z(m_entry.crc, reinterpret_cast<const Bytef *>(piece.data()), size_t(piece.size())));
        m_entry.size += quint64(piece.size());
        pump(piece, Z_NO_FLUSH);
    }

    DeflatedEntry finish()
    {
        pump({}, Z_FINISH);
        m_entry.compressed.truncate(qsizetype(m_stream.total_out));
        return std::move(m_entry);
    }

private:
    void pump(QByteArrayView input, int flush)
    {
        constexpr qsizetype Chunk = qsizetype(1) << 30; // zlib counts in 32 bits
        qsizetype done = 0;
        for (;;) {
            const qsizetype take = std::min(Chunk, input.size() - done);
            m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data() + done));
            m_stream.avail_in = uInt(take);
            done += take;
            const int mode = done < input.size() ? Z_NO_FLUSH : flush;
            int result = Z_OK;
            do {
                QByteArray &out = m_entry.compressed;
                const qsizetype used = qsizetype(m_stream.total_out);
                if (out.size() - used < 16 * 1024)
                    out.resize(std::max<qsizetype>(64 * 1024, out.size() * 2));
                const qsizetype room = std::min(Chunk, out.size() - used);
                m_stream.next_out = reinterpret_cast<Bytef *>(out.data() + used);
                m_stream.avail_out = uInt(room);
                result = deflate(&m_stream, mode);
                if (result == Z_STREAM_ERROR)
                    throw PelkoError(QStringLiteral("Cannot compress a part of the package."));
            } while (m_stream.avail_out == 0 || (mode == Z_FINISH && result != Z_STREAM_END));
            if (done == input.size())
                return;
        }
    }

    z_stream m_stream{};
    DeflatedEntry m_entry;
};

} // namespace

DeflatedEntry Deflate(const std::function<void(const std::function<void(QByteArrayView)> &write)> &produce)
{
    Deflater deflater;
    produce([&deflater](QByteArrayView piece) { deflater.write(piece); });
    return deflater.finish();
}

DeflatedEntry Deflate(QByteArrayView bytes)
{
    Deflater deflater;
    deflater.write(bytes);
    return deflater.finish();
}

struct PackageWriter::Archive {
    std::unique_ptr<zip_source_t, SourceFreer> buffer;
    std::unique_ptr<zip_t, ArchiveCloser> archive;
    bool empty = true;
};

PackageWriter::PackageWriter()
    : m_archive(std::make_unique<Archive>())
{
    zip_error_t error;
    zip_error_init(&error);
    m_archive->buffer.reset(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!m_archive->buffer)
        fail(QStringLiteral("Cannot make the package."), &error);
    m_archive->archive.reset(zip_open_from_source(m_archive->buffer.get(), ZIP_TRUNCATE, &error));
    if (!m_archive->archive)
        fail(QStringLiteral("Cannot make the package."), &error);
    // The buffer must outlive the archive: its bytes are what we are after.
    zip_source_keep(m_archive->buffer.get());
}

PackageWriter::~PackageWriter() = default;

void PackageWriter::add(const QString &name, const DeflatedEntry &entry, qint64 modified)
{
    zip_t *archive = m_archive->archive.get();
    auto *state = new CompressedSource{entry.data(), entry.crc, entry.size, time_t(modified), 0, {}};
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFreer> source(
        zip_source_function_create(compressedSourceCallback, state, &error));
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        fail(QStringLiteral("Cannot pack \"%1\".").arg(name), &error);
    }
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        fail(QStringLiteral("Cannot pack \"%1\".").arg(name), zip_get_error(archive));
    source.release(); // the archive owns it now
    if (zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         RegularFileAttributes) != 0)
        fail(QStringLiteral("Cannot pack \"%1\".").arg(name), zip_get_error(archive));
    m_archive->empty = false;
}

QByteArray PackageWriter::finish()
{
    if (m_archive->empty)
        return emptyArchive();
    if (zip_close(m_archive->archive.get()) != 0)
        fail(QStringLiteral("Cannot make the package."), zip_get_error(m_archive->archive.get()));
    m_archive->archive.release(); // closed

    zip_source_t *buffer = m_archive->buffer.get();
    if (zip_source_open(buffer) != 0)
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    if (got < 0 || zip_uint64_t(got) != stat.size)
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer));
    return bytes;
}
