/*
 * Looks up each question's answer by the variable name in its line and stops at the first that is
 * empty once trimmed.
 */
#include "wizard/AnswersComplete.h"

#include "shell/NameValueList.h"
#include "shell/TextUtil.h"
#include "wizard/QuestionLine.h"

bool AllQuestionsAnswered(const QList<QStringList> &questions, const NameValueList &answers)
{
    for (const QStringList &section : questions)
        for (const QString &line : section)
            if (TrimControl(answers.value(QuestionVariableName(line))).isEmpty())
                return false;
    return true;
}
