// The variables file: any text gives a question model whose sections all hold questions and
// whose count adds up. An odd first byte reads it in edition_format=2 too, with its directives,
// and decides what the same text, read as answers, asks: whatever the directives and answers,
// the steps stand in the model and every build gets its answers.
//
// Input: the file's bytes (the choice byte is part of them).

#include "FuzzInput.h"
#include "core/base/NameValueList.h"
#include "core/base/StringFns.h"
#include "core/wizard/QuestionFlow.h"
#include "core/wizard/QuestionLogic.h"
#include "core/wizard/QuestionModel.h"

namespace {

void CheckShape(const QuestionModel &model)
{
    if (model.sectionNames.size() != model.questions.size())
        FuzzFailure("sections and question lists differ in number");
    int total = 0;
    for (const QStringList &questions : model.questions) {
        if (questions.isEmpty())
            FuzzFailure("a section without questions was kept");
        total += int(questions.size());
    }
    if (total != model.totalQuestions)
        FuzzFailure("the question count does not add up");
}

void CheckLogic(const QString &text)
{
    const QuestionModel model = parseQuestionModel(text, EditionFormat::logic);
    CheckShape(model);
    if (!model.logic || model.logic->sections.size() != model.questions.size() ||
        model.logic->questions.size() != model.questions.size())
        FuzzFailure("the directives do not stand beside the sections");
    const QuestionFlow flow(model, NameValueList::fromText(text), QDate(2026, 6, 1));
    for (const QuestionPlace &step : flow.steps()) {
        if (step.section < 0 || step.section >= model.questions.size() || step.question < 0 ||
            step.question >= model.questions.at(step.section).size())
            FuzzFailure("a step outside the model");
        if (!flow.isAsked(step.section, step.question))
            FuzzFailure("a step that is not asked");
    }
    for (qsizetype group = 0; group < model.logic->groups.size(); ++group) {
        if (flow.rowCount(int(group)) < 0 ||
            flow.rowCount(int(group)) > model.logic->groups.at(group).maximum)
            FuzzFailure("a group with rows beyond its bounds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeText(bytes);
    CheckShape(parseQuestionModel(text));
    if (size > 0 && (data[0] & 1) != 0)
        CheckLogic(text);
    return 0;
}
