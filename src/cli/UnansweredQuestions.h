#pragma once

#include <QList>
#include <QStringList>

class NameValueList;

// The variable names of the question lines without a non-blank answer, each once, in the order
// of the questions.
QStringList UnansweredVariables(const QList<QStringList> &questions, const NameValueList &answers);
