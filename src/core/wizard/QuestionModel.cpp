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
            model.sectionNames.append(line.mid(1, line.size() - 2));
            model.questions.append(QStringList());
        } else if (!model.questions.isEmpty()) {
            model.questions.last().append(line);
        }
    }
    for (qsizetype i = model.questions.size() - 1; i >= 0; --i) {
        if (model.questions.at(i).isEmpty()) {
            model.questions.removeAt(i);
            model.sectionNames.removeAt(i);
        }
    }
    for (const QStringList &section : model.questions)
        model.totalQuestions += int(section.size());
    return model;
}

QuestionModel readQuestionModel(const QString &path)
{
    // Tens of thousands of questions fit many times over; a runaway file is refused unread.
    constexpr qint64 largestVariablesFile = 64 * 1024 * 1024;
    return parseQuestionModel(decodeText(readRegularFile(path, largestVariablesFile)));
}
