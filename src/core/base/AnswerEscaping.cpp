#include "core/base/AnswerEscaping.h"

QString EscapeAnswer(const QString &answer)
{
    QString result = answer;
    result.replace(u'\r', QStringLiteral("\\r"));
    result.replace(u'\n', QStringLiteral("\\n"));
    return result;
}

QString UnescapeAnswer(const QString &escaped)
{
    QString result = escaped;
    result.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}
