/*
 * Tells which stage acts on a modifier item by asking a reader for each stage in turn.
 * StageActingOn returns at the first reader that claims the item, so the order of its tests
 * decides an item that several would accept. ModifierWords is a fixed word list that takes no part
 * in that choice.
 */
#include "core/engine/ModifierStages.h"

#include "core/engine/AnswerLists.h"
#include "core/engine/CaseModifiers.h"
#include "core/engine/DateModifiers.h"
#include "core/engine/ListRendering.h"
#include "core/engine/NumberModifiers.h"
#include "core/engine/VariableKinds.h"

ModifierStage StageActingOn(const QString &variableName, bool answerList, const QString &item)
{
    const bool number = IsNumberVariable(variableName);
    const bool date = IsDateVariable(variableName);
    // The variable's kind decides between readings of one item: "+3d" is an addition for a number
    // variable, claimed by its first character, and an offset of three days for a date variable.
    if (number && ReadNumberModifier(item).rule != NumberRule::None)
        return ModifierStage::Number;
    if (date && DateRuleOf(item) != DateRule::None)
        return ModifierStage::Date;
    // The number and date stages turn a list's marker into a number or a date: nothing is picked.
    if (answerList && !number && !date && AnswerListKeyOf(item))
        return ModifierStage::AnswerList;
    if (CaseRuleOf(item) != CaseRule::None)
        return ModifierStage::LetterCase;
    if (ListKindOfItem(item) != ListKind::None)
        return ModifierStage::ListRendering;
    return ModifierStage::None;
}

const QStringList &ModifierWords()
{
    static const QStringList words{
        QStringLiteral("caps"),        QStringLiteral("capall"),      QStringLiteral("capfirst"),
        QStringLiteral("capwords"),    QStringLiteral("round"),       QStringLiteral("roundup"),
        QStringLiteral("rounddown"),   QStringLiteral("integer"),     QStringLiteral("long"),
        QStringLiteral("dayofweek"),   QStringLiteral("same"),        QStringLiteral("list"),
        QStringLiteral("bullet-list"), QStringLiteral("number-list"),
    };
    return words;
}
