/*
 * Words a logic problem for the reader and stops a build by throwing the first one.
 */
#include "core/logic/LogicProblem.h"

#include "core/base/PelkoError.h"

QString describeLogicProblem(const LogicProblem &problem, bool paragraphs)
{
    // A place of 0 means there is none, so no prefix is written.
    if (problem.place <= 0)
        return problem.message;
    return QStringLiteral("%1 %2: %3")
        .arg(paragraphs ? QStringLiteral("Paragraph") : QStringLiteral("Line"))
        .arg(problem.place)
        .arg(problem.message);
}

void throwFirstLogicProblem(const QList<LogicProblem> &problems, bool paragraphs)
{
    if (!problems.isEmpty())
        throw PelkoError(describeLogicProblem(problems.first(), paragraphs));
}
