#pragma once

#include <QList>
#include <QStringList>

class NameValueList;

// The variable names of the question lines without a non-blank answer, each once (letter case
// ignored), in the order of the questions. The answers are not checked again.
QStringList findUnansweredVariables(const QList<QStringList> &questions, const NameValueList &answers);

// True when every question line has an answer that is not blank; a model without questions
// counts as complete.
bool allQuestionsAnswered(const QList<QStringList> &questions, const NameValueList &answers);
