#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/wizard/QuestionModel.h"

#include <QString>

// The questions of an edition as the window and pelko-build read them: its variables file in the
// edition's format and locale, and in edition_format=2 every "@choice ... from NAME" given the
// entries of the answer list NAME from `listsFolder` (a list the folder has not, or lists that
// cannot be read, are a problem of the choice's line). Throws PelkoError when the variables file
// cannot be read.
QuestionModel readEditionQuestions(const QString &varsPath, EditionFormat format, const EditionLocale &locale,
                                   const QString &listsFolder);

// The same for the edition in `appDocDir`: its vars.txt, config.txt and Lists. Throws PelkoError
// when vars.txt or config.txt cannot be read, or config.txt names an unknown format or locale.
QuestionModel readEditionQuestions(const QString &appDocDir);

// The problems of a model's question file, one line each: "line 12: ...". Empty for a file
// without directives.
QStringList describeQuestionFileProblems(const QuestionModel &model);
