#pragma once

#include <QString>
#include <QStringList>

// Which stage of the engine acts on one modifier item, asked the way each stage asks it, so
// that whoever checks a template knows exactly what a build will do with a modifier.
enum class ModifierStage {
    None, // no stage acts on the item: it does nothing
    Number,
    Date,
    AnswerList,
    LetterCase,
    ListRendering,
};

// The first stage, in the engine's order (number, date, answer list, case, list rendering), that
// acts on `item` in a reference to `variableName`, spelt as the answers spell it.
// `answerList`: the name is an answer list's (a list takes the place of an answer of its name).
ModifierStage stageActingOn(const QString &variableName, bool answerList, const QString &item);

// The modifiers that are words, for suggesting one in place of a misspelt item.
const QStringList &modifierWords();
