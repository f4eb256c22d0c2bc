#include "core/wizard/QuestionModel.h"

#include "core/base/NameValueList.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"

QuestionModel parseQuestionModel(const QString &text)
{
    QuestionModel model;
    for (const QString &rawLine : NameValueList::splitLines(text)) {
        const QString line = trimControl(rawLine);
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'(')) {
            // The closing character is dropped whatever it is, so "(Intro" names "Intr".
            model.SectionNames.append(line.mid(1, line.size() - 2));
            model.Questions.append(QStringList());
        } else if (!model.Questions.isEmpty()) {
            model.Questions.last().append(line);
        }
    }
    for (qsizetype i = model.Questions.size() - 1; i >= 0; --i) {
        if (model.Questions.at(i).isEmpty()) {
            model.Questions.removeAt(i);
            model.SectionNames.removeAt(i);
        }
    }
    for (const QStringList &section : model.Questions)
        model.TotalQuestions += int(section.size());
    return model;
}

QuestionModel readQuestionModel(const QString &path)
{
    // Tens of thousands of questions fit many times over; a runaway file is refused unread.
    constexpr qint64 LargestVariablesFile = 64 * 1024 * 1024;
    return parseQuestionModel(decodeText(readRegularFile(path, LargestVariablesFile)));
}
