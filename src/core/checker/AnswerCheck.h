#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"
#include "core/checker/TemplateFinding.h"

#include <QList>

// Answers a build would read wrongly: the answer of a date variable that names no real day
// (builds write today's date instead) and the answer of a number variable that is no number
// (builds count it as 0) or has more significant digits than builds keep (they write others). The variables
// are those the engine's date and number stages act on, by their names in the answers; only the first line of
// a name counts, as in builds. Answers are read as builds read them, in the edition's `locale`.
//
// `withEmpty`: an empty answer counts too. A check of a project leaves it to the completeness
// check of builds; a strict build, which may run with unanswered questions, does not.
QList<TemplateFinding> checkAnswers(const NameValueList &answers, const EditionLocale &locale = {},
                                    bool withEmpty = false);
