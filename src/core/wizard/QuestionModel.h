#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct QuestionLogic;

// The sections and questions of an edition. Section i is named sectionNames[i] and asks the
// question lines Questions[i], in file order; every section holds at least one line.
struct QuestionModel {
    QStringList sectionNames;
    QList<QStringList> questions;
    int totalQuestions = 0;
    // What the directives of an edition_format=2 file add (QuestionLogic.h); none for every other
    // file, whose "@" lines are questions like any other.
    std::shared_ptr<const QuestionLogic> logic;
};

// Reads the variables file grammar: every line is trimmed; empty lines and lines starting with
// "#" or ";" are skipped; a line starting with "(" opens a section named by the line without its
// first and last character; any other line is a question of the last section, or ignored before
// the first heading. Sections left without questions are dropped.
QuestionModel parseQuestionModel(const QString &text);

// The same for an edition of `format`: with EditionFormat::logic a line starting with "@" is a
// directive of the question or section heading above it (QuestionLogic.h), read with `locale`
// for the numbers and dates it holds; what cannot be read is in Logic->problems, with its line.
QuestionModel parseQuestionModel(const QString &text, EditionFormat format, const EditionLocale &locale = {});

// Reads and parses a variables file: only a regular file of at most 64 MB. Throws PelkoError
// when the file cannot be read.
QuestionModel readQuestionModel(const QString &path);
QuestionModel readQuestionModel(const QString &path, EditionFormat format, const EditionLocale &locale = {});

// Gives the choices "from NAME" the entries of the answer list NAME, which `entriesOf` finds
// (nothing for a list the edition has not); a list it does not find, or one without entries, is
// a problem of the choice's line. Nothing happens to a model without directives.
void takeListChoices(QuestionModel &model,
                     const std::function<std::optional<QStringList>(const QString &name)> &entriesOf);
