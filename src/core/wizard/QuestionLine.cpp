/*
 * Takes a question line apart into name, text and optional message, trimming each piece.
 */
#include "core/wizard/QuestionLine.h"

#include "core/base/NameValueList.h"
#include "core/base/TextUtil.h"

namespace {

const QString MessageSeparator = QStringLiteral("|||");

} // namespace

QString QuestionVariableName(const QString &line)
{
    return TrimControl(NameValueList::nameOf(line));
}

QuestionLine SplitQuestionLine(const QString &line)
{
    // A line without "=" has an empty name and question part, and so no message either.
    QuestionLine pieces;
    pieces.VariableName = QuestionVariableName(line);
    const QString questionPart = TrimControl(NameValueList::valueOf(line));
    // Only the first separator splits: "n=Size?|||Too big|||Retry" gives the text "Size?" and the
    // message "Too big|||Retry".
    const qsizetype separator = questionPart.indexOf(MessageSeparator);
    if (separator < 0) {
        pieces.QuestionText = questionPart;
    } else {
        pieces.QuestionText = TrimControl(questionPart.left(separator));
        pieces.ErrorMessage = TrimControl(questionPart.mid(separator + MessageSeparator.size()));
    }
    return pieces;
}
