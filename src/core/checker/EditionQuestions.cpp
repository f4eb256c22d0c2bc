/*
 * Builds the question model in two steps: the variables file is read first, then choices that name
 * an answer list receive its entries. The lists are read only if some question names one. The
 * overload for a folder merely gathers the paths, format and locale and calls the other.
 */
#include "core/checker/EditionQuestions.h"

#include "core/base/PelkoError.h"
#include "core/edition/Configuration.h"
#include "core/engine/AnswerLists.h"
#include "core/wizard/QuestionLogic.h"

QuestionModel readEditionQuestions(const QString &varsPath, EditionFormat format, const EditionLocale &locale,
                                   const QString &listsFolder)
{
    QuestionModel model = readQuestionModel(varsPath, format, locale);
    if (!model.logic)
        return model;
    bool wanted = false;
    for (const QList<QuestionDirectives> &section : model.logic->questions)
        for (const QuestionDirectives &question : section)
            wanted = wanted || !question.optionsList.isEmpty();
    if (!wanted)
        return model;
    // Stays null when reading fails; the lookup below then gives nothing for each name, as it does
    // for a name the table lacks.
    std::shared_ptr<const AnswerListTable> lists;
    try {
        lists = readAnswerLists(listsFolder);
    } catch (const PelkoError &) {
        // The checker reports lists that cannot be read; here they give no options.
    }
    takeListChoices(model, [&](const QString &name) -> std::optional<QStringList> {
        if (!lists)
            return std::nullopt;
        // Looked up trimmed and lowered, so " Colours " finds the key "colours".
        const auto found = lists->constFind(name.trimmed().toLower());
        if (found == lists->cend())
            return std::nullopt;
        return *found;
    });
    return model;
}

QuestionModel readEditionQuestions(const QString &appDocDir)
{
    // The names are appended without a separator, so `appDocDir` must end with a slash.
    return readEditionQuestions(appDocDir + QStringLiteral("vars.txt"), readEditionFormat(appDocDir),
                                readEditionLocale(appDocDir), appDocDir + QStringLiteral("Lists"));
}

QStringList describeQuestionFileProblems(const QuestionModel &model)
{
    QStringList lines;
    if (model.logic)
        for (const QuestionFileProblem &problem : model.logic->problems)
            lines.append(describeQuestionFileProblem(problem));
    return lines;
}
