// The project file: any file reads as answers, and the answers read back unchanged once saved
// (but for NUL characters, which no file written keeps). Every answer, given to a date and a
// number question, is refused exactly when the answer box would refuse it whole.
//
// Input: the file's bytes (the choice byte is part of them).

#include "FuzzInput.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/session/ProjectFile.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/AnswerValidation.h"
#include "core/wizard/InvalidAnswers.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionModel.h"

#include <QFile>
#include <QTemporaryDir>

// Returns 0 for refused and accepted files alike; a broken promise ends the process through
// FuzzFailure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so one folder serves the whole run and its two files are overwritten by each input.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.pelq"));
    {
        // The inner scope closes the file, so all its bytes are on disk before the session loads
        // it.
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
    // From here on nothing is caught: a file that loaded must also save and read back, and an
    // exception on the way ends the run as a finding.
    const NameValueList answers = session.answers();
    const QString saved = folder.filePath(QStringLiteral("saved.pelq"));
    writeProjectFile(saved, answers);
    // NULs are taken out of the expected side only, so any other difference still counts.
    QStringList withoutNul = answers.lines();
    for (QString &line : withoutNul)
        line.remove(QChar(u'\0'));
    if (readProjectFile(saved) != NameValueList(withoutNul))
        FuzzFailure("answers changed on their way through a saved project", answers.text());

    static const QuestionModel model =
        parseQuestionModel(QStringLiteral("(A)\ndatestart=S\nnumberofrate=R\n"));
    // The same question lines as in the model above. If they differed, the two sides would judge
    // by different rules.
    static const AnswerRule dateRule = answerRuleFor(splitQuestionLine(QStringLiteral("datestart=S")));
    static const AnswerRule numberRule = answerRuleFor(splitQuestionLine(QStringLiteral("numberofrate=R")));
    // Every value is tried under both names, whatever variable it came from.
    for (const QString &line : answers.lines()) {
        const QString value = NameValueList::valueOf(line);
        // The answer as the box would hold it. Left empty after trimming, it counts as unanswered,
        // not refused.
        const QString whole = trimControl(unescapeAnswer(value));
        const bool refused[] = {!whole.isEmpty() && !isAcceptableAnswer(whole, dateRule),
                                !whole.isEmpty() && !isAcceptableAnswer(whole, numberRule)};
        const NameValueList asked(
            {QStringLiteral("datestart=") + value, QStringLiteral("numberofrate=") + value});
        // -1 keeps refused answers whole, 80 only their first 80 characters. The verdict must be
        // the same for both: cutting a 200-character answer may shorten what is shown, not what is
        // judged.
        for (const qsizetype kept : {qsizetype(-1), qsizetype(80)}) {
            const QList<InvalidAnswer> found = findInvalidAnswers(model.questions, asked, {}, kept);
            // At most two answers are found, in question order. If only the number is refused,
            // first and last are the same entry, and its name makes this {false, true}.
            const bool seen[] = {!found.isEmpty() && found.constFirst().variableName == u"datestart",
                                 !found.isEmpty() && found.constLast().variableName == u"numberofrate"};
            if (seen[0] != refused[0] || seen[1] != refused[1])
                FuzzFailure("an answer refused otherwise than the answer box refuses it", value);
            for (const InvalidAnswer &invalid : found)
                if (invalid.answer != (kept < 0 ? whole : whole.left(kept)))
                    FuzzFailure("a refused answer shown otherwise than it begins", value);
        }
    }
    return 0;
}
