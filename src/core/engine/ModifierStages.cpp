/*
 * Predicts which stage of the engine will act on a modifier by calling the same readers the stages
 * use. The tests run in a fixed order and the first that fits wins, with the kind of variable
 * deciding which tests apply at all. The word list is separate from that decision.
 */
#include "core/engine/ModifierStages.h"

#include "core/engine/AnswerLists.h"
#include "core/engine/CaseModifiers.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/ListRendering.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/VariableKinds.h"

ModifierStage stageActingOn(const QString &variableName, bool answerList, const QString &item)
{
    const bool number = isNumberVariable(variableName);
    const bool date = isDateVariable(variableName);
    // The test depends on the name too: "round" on a name that is no number variable does not stop
    // here and goes on to the later tests.
    if (number && readNumberModifier(item).rule != NumberRule::None)
        return ModifierStage::Number;
    if (date && dateRuleOf(item) != DateRule::None)
        return ModifierStage::Date;
    // The number and date stages turn a list's marker into a number or a date: nothing is picked.
    if (answerList && !number && !date && answerListKeyOf(item))
        return ModifierStage::AnswerList;
    if (caseRuleOf(item) != CaseRule::None)
        return ModifierStage::LetterCase;
    if (listKindOfItem(item) != ListKind::None)
        return ModifierStage::ListRendering;
    return ModifierStage::None;
}

const QStringList &modifierWords()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList words{
        QStringLiteral("caps"),        QStringLiteral("capall"),      QStringLiteral("capfirst"),
        QStringLiteral("capwords"),    QStringLiteral("round"),       QStringLiteral("roundup"),
        QStringLiteral("rounddown"),   QStringLiteral("integer"),     QStringLiteral("long"),
        QStringLiteral("dayofweek"),   QStringLiteral("same"),        QStringLiteral("list"),
        QStringLiteral("bullet-list"), QStringLiteral("number-list"),
    };
    return words;
}
