#pragma once

#include "core/base/EditionLocale.h"

#include <QList>
#include <QString>
#include <QStringList>

class NameValueList;

// A recorded answer that its question's check refuses, as the answer box refuses it when typed:
// a date that is no day in the edition's form (mm/dd/yyyy without a locale), a number written otherwise than
// the box takes. Such answers reach the answers list from a project file, never through the box.
struct InvalidAnswer {
    int queuePosition = -1; // the question's place in the whole series (QuestionQueue.h)
    QString variableName;   // as the question line spells it
    QString answer;         // unescaped and trimmed, as the check sees it
    QString message;        // the question's message for a refused answer; may be empty
};

// Every question whose answer is refused, in question order; a variable asked twice is reported
// at its first question. Blank answers are left to the completeness check. Linear in the size of
// the answers: only date and number answers are read, and a long one only as far as its
// beginning already shows it refused (prose where a date belongs is refused by its first few
// thousand characters, however long it is). With `answerLength` of 0 or more, each refused
// answer's Answer holds only that many characters of its beginning (all of a shorter one), made
// without copying the rest where the beginning read shows them.
QList<InvalidAnswer> findInvalidAnswers(const QList<QStringList> &questions, const NameValueList &answers,
                                        const EditionLocale &locale = {}, qsizetype answerLength = -1);
