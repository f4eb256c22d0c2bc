#include "core/builders/ZipPackage.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

struct SourceFreer {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFreer>;

[[noreturn]] void fail(const QString &what, zip_error_t *error)
{
    throw PelkoError(what + QStringLiteral(" ") + QString::fromLocal8Bit(zip_error_strerror(error)));
}

[[noreturn]] void fail(const QString &what, zip_t *archive)
{
    fail(what, zip_get_error(archive));
}

// Where an entry goes below `root` (a clean absolute path), refusing every name that could
// reach outside it.
QString targetOfEntry(const QString &root, const QString &name)
{
    const auto refuse = [&name](const char *why) {
        throw PelkoError(QStringLiteral("The package entry \"%1\" %2.").arg(name, QLatin1String(why)));
    };
    if (name.isEmpty())
        refuse("has no name");
    if (name.startsWith(u'/'))
        refuse("has an absolute path");
    for (const QStringView component : QStringView(name).split(u'/')) {
        if (component == u"..")
            refuse("leads out of its folder");
    }
    const QString target = QDir::cleanPath(root + u'/' + name);
    if (target != root && !target.startsWith(root + u'/'))
        refuse("leads out of its folder");
    return target;
}

// Writes the entries of one archive below one folder. Remembers the folders it made, since
// packages hold many parts in few folders.
class Extractor
{
public:
    explicit Extractor(zip_t *archive)
        : m_archive(archive)
        , m_buffer(256 * 1024, Qt::Uninitialized)
    {
    }

    void makeFolder(const QString &folder)
    {
        if (m_folders.contains(folder))
            return;
        if (!QDir().mkpath(folder))
            throw PelkoError(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
        m_folders.insert(folder);
    }

    // The number of bytes written.
    qint64 extractFile(zip_uint64_t index, const QString &target)
    {
        makeFolder(QFileInfo(target).path());
        EntryHandle entry(zip_fopen_index(m_archive, index, 0));
        if (!entry)
            fail(QStringLiteral("Cannot read \"%1\" from the package.").arg(target), m_archive);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(target, out.errorString()));
        qint64 written = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(entry.get(), m_buffer.data(), m_buffer.size());
            if (got < 0) {
                fail(QStringLiteral("Cannot read \"%1\" from the package.").arg(target),
                     zip_file_get_error(entry.get()));
            }
            if (got == 0)
                return written;
            if (out.write(m_buffer.constData(), got) != got)
                throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(target, out.errorString()));
            written += got;
        }
    }

private:
    zip_t *m_archive;
    QByteArray m_buffer;
    QSet<QString> m_folders;
};

// What a plain file packed from the working folder carries: a regular file, rw-r--r--.
constexpr zip_uint32_t RegularFileAttributes = (0100000u | 0644u) << 16;

// The usual zip level; libzip's own default is the slowest, 9, which saves about 1% on
// office XML for a third more time.
constexpr zip_uint32_t DeflateLevel = 6;

// What the packing copies as it stands from the template: the entry of each file left unchanged.
struct UnchangedFiles {
    zip_t *archive = nullptr;
    QHash<QString, std::pair<zip_uint64_t, qint64>> entries; // relative path: index, size
};

// The source of one file: compressed data copied from the template when the file is as it was
// unpacked (libzip copies Deflate data without compressing it again), else the file itself.
zip_source_t *sourceOf(zip_t *archive, const QFileInfo &file, const QString &name,
                       const UnchangedFiles &unchanged)
{
    const auto entry = unchanged.entries.constFind(name);
    if (entry != unchanged.entries.cend() && entry->second == file.size())
        return zip_source_zip(archive, unchanged.archive, entry->first, ZIP_FL_COMPRESSED, 0, -1);
    const QByteArray path = QFile::encodeName(file.filePath());
    return zip_source_file(archive, path.constData(), 0, -1);
}

void addFolderEntries(zip_t *archive, const QString &folder, const QString &prefix,
                      const UnchangedFiles &unchanged)
{
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        // The working folder holds only what the build wrote; a link would come from elsewhere.
        if (entry.isSymLink())
            continue;
        const QString name = prefix + entry.fileName();
        if (entry.isDir()) {
            addFolderEntries(archive, entry.filePath(), name + u'/', unchanged);
            continue;
        }
        if (!entry.isFile())
            continue;
        SourceHandle source(sourceOf(archive, entry, name, unchanged));
        if (!source)
            fail(QStringLiteral("Cannot pack \"%1\".").arg(entry.filePath()), archive);
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            fail(QStringLiteral("Cannot pack \"%1\".").arg(entry.filePath()), archive);
        source.release(); // the archive owns it now
        if (zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, DeflateLevel) != 0)
            fail(QStringLiteral("Cannot pack \"%1\".").arg(entry.filePath()), archive);
        // A copied entry would bring its template attributes along, a symbolic link's among them.
        if (zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, RegularFileAttributes) != 0)
            fail(QStringLiteral("Cannot pack \"%1\".").arg(entry.filePath()), archive);
    }
}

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

QByteArray packFolder(const QString &folder, const UnchangedFiles &unchanged)
{
    zip_error_t error;
    zip_error_init(&error);
    SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        fail(QStringLiteral("Cannot make the package."), &error);
    zip_t *archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive)
        fail(QStringLiteral("Cannot make the package."), &error);
    // The buffer must outlive the archive: its bytes are what we are after.
    zip_source_keep(buffer.get());
    ArchiveHandle owner(archive);
    addFolderEntries(archive, folder, QString(), unchanged);
    if (zip_get_num_entries(archive, 0) == 0)
        return emptyArchive();
    if (zip_close(archive) != 0)
        fail(QStringLiteral("Cannot make the package."), archive);
    owner.release(); // closed

    if (zip_source_open(buffer.get()) != 0)
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer.get()));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer.get()));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (got < 0 || zip_uint64_t(got) != stat.size)
        fail(QStringLiteral("Cannot make the package."), zip_source_error(buffer.get()));
    return bytes;
}

} // namespace

struct TemplatePackage::Archive {
    ArchiveHandle handle;
};

TemplatePackage::TemplatePackage(const QString &archivePath)
    : m_archive(std::make_unique<Archive>())
    , m_path(archivePath)
{
    int code = 0;
    m_archive->handle.reset(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
    if (!m_archive->handle) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString what = QStringLiteral("Cannot open the package \"%1\".").arg(archivePath);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw PelkoError(what + u' ' + why);
    }
}

TemplatePackage::~TemplatePackage() = default;

void TemplatePackage::extractTo(const QString &folder)
{
    zip_t *archive = m_archive->handle.get();
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_extractedTo = root;
    m_extracted.clear();
    Extractor extractor(archive);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char *rawName = zip_get_name(archive, index, 0);
        if (!rawName)
            fail(QStringLiteral("Cannot read the package \"%1\".").arg(m_path), archive);
        const QString name = QString::fromUtf8(rawName);
        const QString target = targetOfEntry(root, name);
        if (name.endsWith(u'/')) {
            extractor.makeFolder(target);
        } else if (target == root) {
            throw PelkoError(QStringLiteral("The package entry \"%1\" names no file.").arg(name));
        } else {
            const qint64 size = extractor.extractFile(index, target);
            m_extracted.insert(target.mid(root.size() + 1), {zip_uint64_t(index), size});
        }
    }
}

void TemplatePackage::packFolderInto(const QString &folder, const QStringList &changedFiles,
                                     const QString &archivePath)
{
    UnchangedFiles unchanged;
    if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == m_extractedTo) {
        unchanged.archive = m_archive->handle.get();
        for (auto entry = m_extracted.cbegin(); entry != m_extracted.cend(); ++entry)
            unchanged.entries.insert(entry.key(), {entry->index, entry->size});
        for (const QString &changed : changedFiles)
            unchanged.entries.remove(changed);
    }
    WriteFileReplacing(archivePath, packFolder(folder, unchanged));
}
