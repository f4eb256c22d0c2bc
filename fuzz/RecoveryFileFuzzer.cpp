// The recovery file: whatever lies in the recovery folder is read without a crash, what is read
// comes back unchanged once written again, the start's look through the folder tells of a file
// exactly when its header reads, and readAnswers reads what the decoder reads.
//
// Input: the file's bytes.

#include "FuzzInput.h"
#include "core/base/PelkoError.h"
#include "core/session/RecoveryStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Compares member by member. A member added to RecoveryPlace must be added here too, or its loss
// in a rewritten file goes unnoticed.
bool samePlace(const RecoveryPlace &a, const RecoveryPlace &b)
{
    return a.projectPath == b.projectPath && a.variable == b.variable && a.queuePosition == b.queuePosition &&
           a.written == b.written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The decoder's result is the yardstick for all the checks below: the header alone, the
    // rewritten file, the store's search and readAnswers.
    const std::optional<RecoveryFileContent> read = decodeRecoveryFile(bytes);
    const std::optional<RecoveryFileContent> header = decodeRecoveryFile(bytes, true);
    if (read.has_value() != header.has_value())
        FuzzFailure("the header alone reads otherwise than the whole file");
    if (read) {
        // A header-only read must leave the answers empty, even when the file has some.
        if (header->edition != read->edition || !samePlace(header->place, read->place) ||
            !header->answers.lines().isEmpty())
            FuzzFailure("the header alone gives other values than the whole file");
        // Values are compared, not bytes: the input may be written differently from what the
        // encoder makes of the same content.
        const QByteArray again = encodeRecoveryFile(read->edition, read->place, read->answers);
        const std::optional<RecoveryFileContent> back = decodeRecoveryFile(again);
        if (!back || back->edition != read->edition || !samePlace(back->place, read->place) ||
            back->answers.lines() != read->answers.lines())
            FuzzFailure("a recovery file changed once written again", QString::fromUtf8(again));
    }

    // The only file in the folder, since each input removes it at the end. Whatever the store
    // finds must therefore be this one.
    const QString path = folder.filePath(QStringLiteral("left.recovery"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    {
        // Opened after the file is written and closed, as a new start of the program would meet
        // it.
        RecoveryStore nextStart(folder.path());
        const std::optional<RecoveredAnswers> found = nextStart.nextLeftBehind();
        if (found.has_value() != read.has_value())
            FuzzFailure(read ? "a recovery file that reads was not found"
                             : "bytes that do not read were offered");
        if (found && (found->filePath != path || found->edition != read->edition ||
                      !samePlace(found->place, read->place)))
            FuzzFailure("the file found tells other values than the decoder");
        // Exactly one outcome is right for each input: the decoder's answers if it read the bytes,
        // a PelkoError if it did not. Testing read first also keeps an empty optional from being
        // dereferenced.
        try {
            const RecoveryFileContent whole = RecoveryStore::readAnswers(path);
            if (!read || whole.answers.lines() != read->answers.lines())
                FuzzFailure("readAnswers reads otherwise than the decoder");
        } catch (const PelkoError &) {
            if (read)
                FuzzFailure("readAnswers refused a file that reads");
        }
        // Only a file that was offered can be discarded this way.
        if (found)
            nextStart.discard(*found);
    }
    // Bytes that do not read are never offered, so discard does not reach them. Left in place
    // after an early return or a failed write, they would be found by the next input.
    QFile::remove(path);
    return 0;
}
