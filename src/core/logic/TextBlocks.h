#pragma once

#include "core/base/EditionLocale.h"
#include "core/logic/BlockAnswers.h"
#include "core/logic/BlockResolution.h"
#include "core/logic/LogicProblem.h"

#include <QList>
#include <QString>

// The blocks of a text or HTML template, resolved over its text: a line that holds nothing but
// tags (and blanks) goes with its line break; any other tag goes alone. Copies of a row refer to
// that row's answers.

// Resolves every block of `text` in place. Throws PelkoError for the first problem (naming its
// line), and whatever `budget` throws; `text` is unchanged then.
void resolveTextBlocks(QString &text, const BlockAnswers &answers, const CopyBudget &budget);

// Every problem of the text's blocks, without resolving them. `tags` receives the tags found.
QList<LogicProblem> checkTextBlocks(const QString &text, const EditionLocale &locale,
                                    QList<BlockTag> *tags = nullptr);
