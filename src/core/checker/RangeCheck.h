#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// What stops a build at a reference to a date or number variable, found without building: an
// offset that moves every date out of the years 1 to 9999 ("+2147483648d") and, with answers, the
// answer moved or computed as the reference asks beyond what a document holds (12/31/9999 with
// "+14d", a number too large to be written without decimals). The stages themselves are asked,
// so the check and the build never disagree.
//
// One check of one template: it keeps what it worked out for each answer and modifier list.
class RangeCheck
{
public:
    // Without answers: only offsets beyond every date.
    RangeCheck() = default;
    // The answers as builds read them, in the edition's `locale`; an answer that names no day is
    // moved from `today`, as builds move it.
    RangeCheck(const NameValueList &answers, const EditionLocale &locale, QDate today = QDate::currentDate());

    // The problems of a reference to `variable` with these modifier items, each a clause that
    // follows "In [reference], " ("the answer ... cannot be filled: ..."). None for a variable of
    // another kind.
    QStringList problems(const QString &variable, const QStringList &modifiers);

private:
    QString answerProblem(const QString &variable, const QStringList &modifiers);

    bool m_withAnswers = false;
    QHash<QString, QString> m_answerLines; // by the name as the engine compares it; the first line
    EditionLocale m_locale;
    QDate m_today;
    QHash<QString, QString> m_answerProblems; // worked out before, by name and modifiers
};
