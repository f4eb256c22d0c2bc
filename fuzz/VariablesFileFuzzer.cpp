// The variables file: any text gives a question model whose sections all hold questions and
// whose count adds up.
//
// Input: the file's bytes (the choice byte is part of them).

#include "FuzzInput.h"
#include "core/base/StringFns.h"
#include "core/wizard/QuestionModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QuestionModel model = parseQuestionModel(decodeText(bytes));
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
    return 0;
}
