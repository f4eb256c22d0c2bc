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
#include "core/wizard/VariableFile.h"

namespace {

void CheckShape(const QuestionModel &model)
{
    if (model.SectionNames.size() != model.Questions.size())
        FuzzFailure("sections and question lists differ in number");
    int total = 0;
    for (const QStringList &questions : model.Questions) {
        if (questions.isEmpty())
            FuzzFailure("a section without questions was kept");
        total += int(questions.size());
    }
    if (total != model.TotalQuestions)
        FuzzFailure("the question count does not add up");
}

void CheckLogic(const QString &text)
{
    const QuestionModel model = ParseQuestionModel(text, EditionFormat::Logic);
    CheckShape(model);
    if (!model.Logic || model.Logic->sections.size() != model.Questions.size() ||
        model.Logic->questions.size() != model.Questions.size())
        FuzzFailure("the directives do not stand beside the sections");
    const QuestionFlow flow(model, NameValueList::fromText(text), QDate(2026, 6, 1));
    for (const QuestionPlace &step : flow.steps()) {
        if (step.Section < 0 || step.Section >= model.Questions.size() || step.Question < 0 ||
            step.Question >= model.Questions.at(step.Section).size())
            FuzzFailure("a step outside the model");
        if (!flow.isAsked(step.Section, step.Question))
            FuzzFailure("a step that is not asked");
    }
    for (qsizetype group = 0; group < model.Logic->groups.size(); ++group) {
        if (flow.rowCount(int(group)) < 0 ||
            flow.rowCount(int(group)) > model.Logic->groups.at(group).maximum)
            FuzzFailure("a group with rows beyond its bounds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeText(bytes);
    CheckShape(ParseQuestionModel(text));
    if (size > 0 && (data[0] & 1) != 0)
        CheckLogic(text);
    return 0;
}
