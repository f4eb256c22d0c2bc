// The project file: any file reads as answers, and the answers read back unchanged once saved
// (but for NUL characters, which no file written keeps).
//
// Input: the file's bytes (the choice byte is part of them).

#include "FuzzInput.h"
#include "core/base/PelkoError.h"
#include "core/session/ProjectFile.h"
#include "core/session/ProjectSession.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.pelq"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ProjectSession session;
    try {
        session.loadProject(path);
    } catch (const PelkoError &) {
        return 0;
    }
    const NameValueList answers = session.answers();
    const QString saved = folder.filePath(QStringLiteral("saved.pelq"));
    WriteProjectFile(saved, answers);
    QStringList withoutNul = answers.lines();
    for (QString &line : withoutNul)
        line.remove(QChar(u'\0'));
    if (ReadProjectFile(saved) != NameValueList(withoutNul))
        FuzzFailure("answers changed on their way through a saved project", answers.text());
    return 0;
}
