#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sections and questions of an edition. Section i is named sectionNames[i] and asks the
// question lines Questions[i], in file order; every section holds at least one line.
struct QuestionModel {
    QStringList sectionNames;
    QList<QStringList> questions;
    int totalQuestions = 0;
};

// Reads the variables file grammar: every line is trimmed; empty lines and lines starting with
// "#" or ";" are skipped; a line starting with "(" opens a section named by the line without its
// first and last character; any other line is a question of the last section, or ignored before
// the first heading. Sections left without questions are dropped.
QuestionModel parseQuestionModel(const QString &text);

// Reads and parses a variables file: only a regular file of at most 64 MB. Throws PelkoError
// when the file cannot be read.
QuestionModel readQuestionModel(const QString &path);
