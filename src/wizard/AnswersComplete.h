#pragma once

#include <QList>
#include <QStringList>

class NameValueList;

// True when every question line has an answer that is not blank. The answers are not checked
// again; a model without questions counts as complete.
bool AllQuestionsAnswered(const QList<QStringList> &questions, const NameValueList &answers);
