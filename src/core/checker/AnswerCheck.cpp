#include "core/checker/AnswerCheck.h"

#include "core/base/AnswerEscaping.h"
#include "core/base/MonthDayYear.h"
#include "core/base/TextUtil.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/VariableKinds.h"

#include <QSet>

QList<TemplateFinding> CheckAnswers(const NameValueList &answers, bool withEmpty)
{
    QList<TemplateFinding> findings;
    QSet<QString> seen;
    for (const QString &line : answers.lines()) {
        if (!line.contains(u'='))
            continue;
        const QString name = NameValueList::nameOf(line);
        const QString lowered = TrimControl(name).toLower();
        if (seen.contains(lowered))
            continue;
        seen.insert(lowered);
        const bool date = IsDateVariable(name);
        if (!date && !IsNumberVariable(name))
            continue;
        const QString value = UnescapeAnswer(NameValueList::valueOf(line));
        if (TrimControl(value).isEmpty() && !withEmpty)
            continue;
        const bool readable =
            date ? ReadMonthDayYear(value).has_value() : ReadDecimalNumber(value).has_value();
        if (readable)
            continue;
        TemplateFinding finding;
        finding.kind = date ? FindingKind::UnreadableDate : FindingKind::UnreadableNumber;
        finding.reference = name;
        finding.excerpt = line;
        const QString result = date ? QStringLiteral("builds write today's date instead")
                                    : QStringLiteral("builds count it as 0");
        if (TrimControl(value).isEmpty())
            finding.message = QStringLiteral("%1 has no answer, so %2.").arg(name, result);
        else if (date)
            finding.message =
                QStringLiteral("The answer \"%1\" to %2 names no real day (month/day/year, such as "
                               "12/31/2024), so %3.")
                    .arg(TrimControl(value), name, result);
        else
            finding.message =
                QStringLiteral("The answer \"%1\" to %2 is no number (such as 1000 or 12.5), so %3.")
                    .arg(TrimControl(value), name, result);
        findings.append(finding);
    }
    return findings;
}
