#include "core/checker/EditionQuestions.h"

#include "core/base/PelkoError.h"
#include "core/edition/Configuration.h"
#include "core/engine/AnswerLists.h"
#include "core/wizard/QuestionLogic.h"

QuestionModel ReadEditionQuestions(const QString &varsPath, EditionFormat format, const EditionLocale &locale,
                                   const QString &listsFolder)
{
    QuestionModel model = readQuestionModel(varsPath, format, locale);
    if (!model.Logic)
        return model;
    bool wanted = false;
    for (const QList<QuestionDirectives> &section : model.Logic->questions)
        for (const QuestionDirectives &question : section)
            wanted = wanted || !question.optionsList.isEmpty();
    if (!wanted)
        return model;
    std::shared_ptr<const AnswerListTable> lists;
    try {
        lists = readAnswerLists(listsFolder);
    } catch (const PelkoError &) {
        // The checker reports lists that cannot be read; here they give no options.
    }
    TakeListChoices(model, [&](const QString &name) -> std::optional<QStringList> {
        if (!lists)
            return std::nullopt;
        const auto found = lists->constFind(name.trimmed().toLower());
        if (found == lists->cend())
            return std::nullopt;
        return *found;
    });
    return model;
}

QuestionModel ReadEditionQuestions(const QString &appDocDir)
{
    return ReadEditionQuestions(appDocDir + QStringLiteral("vars.txt"), readEditionFormat(appDocDir),
                                readEditionLocale(appDocDir), appDocDir + QStringLiteral("Lists"));
}

QStringList DescribeQuestionFileProblems(const QuestionModel &model)
{
    QStringList lines;
    if (model.Logic)
        for (const QuestionFileProblem &problem : model.Logic->problems)
            lines.append(DescribeQuestionFileProblem(problem));
    return lines;
}
