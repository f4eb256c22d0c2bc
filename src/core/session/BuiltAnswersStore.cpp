/*
 * Stores the answers of each build as a small file in one folder, lists those files newest first
 * and reads one back. Writing puts a header in front of the answers; listing parses that header
 * alone, and reading parses it again to learn where the answers begin. Nothing but the folder's
 * path is held in memory, so the folder's contents are the whole state.
 */
#include "core/session/BuiltAnswersStore.h"

#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace {

const QString Suffix = QStringLiteral(".answers");
const QByteArray Magic = QByteArrayLiteral("Pelko built answers 1");
const QByteArray DocumentKey = QByteArrayLiteral("document=");
const QByteArray BuiltKey = QByteArrayLiteral("built=");

// A few header lines, a blank line, then the answers as the project file holds them, in UTF-8.
// The path is percent-encoded: a file name may hold any character but "/" and NUL.
QByteArray header(const QString &documentPath, const QDateTime &built)
{
    // The encoding turns a line break in the path into %0A, so the path stays on one line and
    // readHeader can count on four lines.
    QByteArray bytes = Magic + '\n';
    bytes += DocumentKey + QUrl::toPercentEncoding(documentPath, "/") + '\n';
    bytes += BuiltKey + built.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    bytes += '\n';
    return bytes;
}

std::optional<BuiltAnswers> readHeader(const QString &path, qint64 *answersStart = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Bounds what is read of a foreign file without line breaks: a line not ended by LF within
    // this many bytes is refused.
    constexpr qint64 longestLine = 16384;
    QList<QByteArray> lines;
    for (int i = 0; i < 4; ++i) {
        QByteArray line = file.readLine(longestLine);
        if (!line.endsWith('\n'))
            return std::nullopt;
        line.chop(1);
        lines.append(line);
    }
    if (lines.at(0) != Magic || !lines.at(1).startsWith(DocumentKey) || !lines.at(2).startsWith(BuiltKey) ||
        !lines.at(3).isEmpty())
        return std::nullopt;
    BuiltAnswers entry;
    entry.filePath = path;
    entry.documentPath = QUrl::fromPercentEncoding(lines.at(1).mid(DocumentKey.size()));
    entry.built =
        QDateTime::fromString(QString::fromLatin1(lines.at(2).mid(BuiltKey.size())), Qt::ISODateWithMs);
    if (!entry.built.isValid())
        return std::nullopt;
    // All four header lines are consumed by now, so the position is the first byte of the answers.
    if (answersStart)
        *answersStart = file.pos();
    return entry;
}

} // namespace

BuiltAnswersStore::BuiltAnswersStore(QString folder)
    : m_folder(std::move(folder))
{
}

void BuiltAnswersStore::keep(const NameValueList &answers, const QString &documentPath,
                             const QDateTime &built) const
{
    if (!QDir().mkpath(m_folder))
        throw PelkoError(QStringLiteral("Cannot make the folder \"%1\".").arg(m_folder));
    // Named by the time, so that the names sort as the builds came.
    const QString name = built.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz")) + u'-' +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + Suffix;
    const QString path = QDir(m_folder).filePath(name);
    QSaveFile file(path);
    const QByteArray head = header(documentPath, built);
    const QByteArray text = answers.text().toUtf8();
    // QSaveFile writes to a temporary file that takes the final name at commit, so a failed or
    // short write leaves no partial entry for list to find.
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() ||
        file.write(text) != text.size() || !file.commit())
        throw PelkoError(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()));
    // The answers may be private.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // Name order is time order, so the oldest stand in front: with 52 files the first 2 go. The
    // loop counts names, not files, so a file that cannot be removed does not keep it running.
    QStringList names = QDir(m_folder).entryList({u'*' + Suffix}, QDir::Files, QDir::Name);
    while (names.size() > MaxCount)
        QFile::remove(QDir(m_folder).filePath(names.takeFirst()));
}

QList<BuiltAnswers> BuiltAnswersStore::list() const
{
    QList<BuiltAnswers> found;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({u'*' + Suffix}, QDir::Files))
        if (const std::optional<BuiltAnswers> entry = readHeader(folder.filePath(name)))
            found.append(*entry);
    // Builds of the same time keep the order of the folder's listing.
    std::stable_sort(found.begin(), found.end(),
                     [](const BuiltAnswers &a, const BuiltAnswers &b) { return a.built > b.built; });
    return found;
}

NameValueList BuiltAnswersStore::answersOf(const BuiltAnswers &entry) const
{
    qint64 start = 0;
    // The entry may be stale: a later keep may have removed its file since list ran, which ends
    // here in an exception.
    if (!readHeader(entry.filePath, &start))
        throw PelkoError(QStringLiteral("Cannot read the answers kept in \"%1\".").arg(entry.filePath));
    QFile file(entry.filePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(start))
        throw PelkoError(QStringLiteral("Cannot read \"%1\". %2").arg(entry.filePath, file.errorString()));
    return NameValueList::fromText(QString::fromUtf8(file.readAll()));
}
