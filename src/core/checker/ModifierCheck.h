#pragma once

#include <QString>
#include <QStringList>

// What is wrong with a reference's modifiers, each problem as the end of a sentence that
// begins "In "[reference]", ": an item no stage acts on for this variable (a typo, a number
// modifier on a text, a blank before "long"), or a number the stage cannot read in an item it
// acts on. The stages themselves decide (core/engine/ModifierStages.h); empty items are no
// problem, as they do nothing by design.
QStringList modifierProblems(const QString &variableName, bool answerList, const QStringList &modifiers);

// The modifier word closest to a misspelt item, or nothing when none is close.
QString suggestedModifier(const QString &variableName, bool answerList, const QString &item);
