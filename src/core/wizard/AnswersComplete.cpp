#include "core/wizard/AnswersComplete.h"

#include "core/base/NameValueList.h"
#include "core/wizard/QuestionLine.h"

namespace {

// Read in place: an answer may be megabytes long, and a copy of it only to look at it costs more
// than the look.
bool hasNonBlankAnswer(const NameValueList &answers, const QString &name)
{
    const int index = answers.indexOfName(name);
    if (index < 0)
        return false;
    const QString &line = answers.line(index);
    for (qsizetype i = line.indexOf(u'=') + 1; i < line.size(); ++i) {
        if (line.at(i).unicode() > 32)
            return true;
    }
    return false;
}

} // namespace

QStringList findUnansweredVariables(const QList<QStringList> &questions, const NameValueList &answers)
{
    QStringList missing;
    for (const QStringList &section : questions) {
        for (const QString &line : section) {
            const QString name = questionVariableName(line);
            if (!hasNonBlankAnswer(answers, name) && !missing.contains(name, Qt::CaseInsensitive))
                missing.append(name);
        }
    }
    return missing;
}

bool allQuestionsAnswered(const QList<QStringList> &questions, const NameValueList &answers)
{
    return findUnansweredVariables(questions, answers).isEmpty();
}
