/*
 * Turns date and number answers that a build would not take as given into findings whose messages
 * say what it writes instead. checkAnswers walks the answer lines in order and remembers the
 * lowered names it has met, so that a name is judged once. The variable's name decides which of
 * the locale's readers is asked, the date test coming first. The helpers before it supply sample
 * forms in the edition's notation for the messages.
 */
#include "core/checker/AnswerCheck.h"

#include "core/base/AnswerError.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/TextUtil.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/VariableKinds.h"

#include <QSet>

namespace {

// The forms named in the messages: a date and a number as the answers would give them.
QString dateExample(const EditionLocale &locale)
{
    if (locale.isDefault())
        return QStringLiteral("month/day/year, such as 12/31/2024");
    return QStringLiteral("%1, such as %2").arg(locale.dateForm(), locale.writeDate(QDate(2024, 12, 31)));
}

QString numberExamples(const EditionLocale &locale)
{
    return QStringLiteral("%1 or %2")
        .arg(locale.localizedNumber(QStringLiteral("1000")), locale.localizedNumber(QStringLiteral("12.5")));
}

} // namespace

QList<TemplateFinding> checkAnswers(const NameValueList &answers, const EditionLocale &locale, bool withEmpty)
{
    QList<TemplateFinding> findings;
    QSet<QString> seen;
    for (const QString &line : answers.lines()) {
        // Skipped before its name is recorded, so a line without "=" does not hide a later answer
        // of the same name.
        if (!line.contains(u'='))
            continue;
        const QString name = NameValueList::nameOf(line);
        const QString lowered = trimControl(name).toLower();
        if (seen.contains(lowered))
            continue;
        // Recorded before the kind and the value are looked at: after an empty "datestart=", a
        // later "DateStart=soon" is still passed over.
        seen.insert(lowered);
        const bool date = isDateVariable(name);
        if (!date && !isNumberVariable(name))
            continue;
        const QString value = unescapeAnswer(NameValueList::valueOf(line));
        if (trimControl(value).isEmpty() && !withEmpty)
            continue;
        const bool readable =
            date ? locale.readDate(value).has_value() : locale.readNumber(value).has_value();
        // A date only has to be readable; a number must also keep all its digits.
        if (readable && (date || locale.keepsEveryDigit(value)))
            continue;
        TemplateFinding finding;
        finding.kind = date ? FindingKind::UnreadableDate : FindingKind::UnreadableNumber;
        finding.reference = name;
        finding.excerpt = line;
        const QString result = date ? QStringLiteral("builds write today's date instead")
                                    : QStringLiteral("builds count it as 0");
        // Only a number gets here readable, since a readable date was passed over above. The empty
        // case comes before the two that quote the value.
        if (readable)
            finding.message =
                QStringLiteral("The answer %1 to %2 has more significant digits than the %3 builds keep, so "
                               "documents show other digits (it builds as %4).")
                    .arg(AnswerError::quoted(value), name)
                    .arg(MostSignificantDigits)
                    .arg(applyNumberModifiers(value, {}, locale));
        else if (trimControl(value).isEmpty())
            finding.message = QStringLiteral("%1 has no answer, so %2.").arg(name, result);
        else if (date)
            finding.message = QStringLiteral("The answer \"%1\" to %2 names no real day (%3), so %4.")
                                  .arg(trimControl(value), name, dateExample(locale), result);
        else
            finding.message = QStringLiteral("The answer \"%1\" to %2 is no number (such as %3), so %4.")
                                  .arg(trimControl(value), name, numberExamples(locale), result);
        findings.append(finding);
    }
    return findings;
}
