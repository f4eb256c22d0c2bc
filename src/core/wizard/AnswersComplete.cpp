#include "core/wizard/AnswersComplete.h"

#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"
#include "core/wizard/QuestionLine.h"

QStringList UnansweredVariables(const QList<QStringList> &questions, const NameValueList &answers)
{
    QStringList missing;
    for (const QStringList &section : questions) {
        for (const QString &line : section) {
            const QString name = QuestionVariableName(line);
            if (TrimControl(answers.value(name)).isEmpty() && !missing.contains(name, Qt::CaseInsensitive))
                missing.append(name);
        }
    }
    return missing;
}

bool AllQuestionsAnswered(const QList<QStringList> &questions, const NameValueList &answers)
{
    return UnansweredVariables(questions, answers).isEmpty();
}
