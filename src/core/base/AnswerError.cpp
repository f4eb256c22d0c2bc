/*
 * Shortens an answer so that it fits into a one-line message.
 */
#include "core/base/AnswerError.h"

#include "core/base/TextUtil.h"

QString AnswerError::quoted(const QString &answer)
{
    constexpr qsizetype longest = 60;
    const QString trimmed = trimControl(answer);
    QString shown = trimmed.section(u'\n', 0, 0).section(u'\r', 0, 0);
    // The second test catches dropped lines: "Yes", a line break and "No" are shown as "Yes...".
    if (shown.size() > longest || shown.size() < trimmed.size())
        shown = shown.left(longest) + QStringLiteral("...");
    return u'"' + shown + u'"';
}
