/*
 * Takes a question line apart: questionVariableName yields what stands before the first "=", and
 * splitQuestionLine calls it, then cuts the rest at the separator.
 */
#include "core/wizard/QuestionLine.h"

#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"

namespace {

const QString MessageSeparator = QStringLiteral("|||");

} // namespace

QString questionVariableName(const QString &line)
{
    return trimControl(NameValueList::nameOf(line));
}

QuestionLine splitQuestionLine(const QString &line)
{
    // A line without "=" has an empty name and question part, and so no message either.
    QuestionLine pieces;
    pieces.variableName = questionVariableName(line);
    const QString questionPart = trimControl(NameValueList::valueOf(line));
    // The first separator decides: "a=Q|||m|||n" gives the text "Q" and the message "m|||n".
    const qsizetype separator = questionPart.indexOf(MessageSeparator);
    if (separator < 0) {
        pieces.questionText = questionPart;
    } else {
        pieces.questionText = trimControl(questionPart.left(separator));
        pieces.errorMessage = trimControl(questionPart.mid(separator + MessageSeparator.size()));
    }
    return pieces;
}
