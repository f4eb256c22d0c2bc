/*
 * Splits a line at its first = and the text after it at the first |||, so `Name = Who?|||Fill in`
 * gives Name, Who? and Fill in, each trimmed.
 */
#include "wizard/QuestionLine.h"

#include "shell/TextUtil.h"

namespace {

const QString MessageSeparator = QStringLiteral("|||");

} // namespace

QString QuestionVariableName(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : TrimControl(line.left(eq));
}

QuestionLine SplitQuestionLine(const QString &line)
{
    QuestionLine pieces;
    const qsizetype eq = line.indexOf(u'=');
    // Without an = there is no name to store an answer under, so all the pieces stay empty.
    if (eq < 0)
        return pieces;
    pieces.VariableName = TrimControl(line.left(eq));
    const QString questionPart = TrimControl(line.mid(eq + 1));
    const qsizetype separator = questionPart.indexOf(MessageSeparator);
    if (separator < 0) {
        pieces.QuestionText = questionPart;
    } else {
        pieces.QuestionText = TrimControl(questionPart.left(separator));
        pieces.ErrorMessage = TrimControl(questionPart.mid(separator + MessageSeparator.size()));
    }
    return pieces;
}
