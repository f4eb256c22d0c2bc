#pragma once

#include <QString>
#include <QStringList>

// File-panel filters in the program's own form: pairs of a description and a pattern, all
// separated by "|", for example "Project Files (*.abc)|*.abc" or
// "Text (*.txt;*.doc)|*.txt;*.doc|All files (*.*)|*.*".

// The extensions (without "*.") the patterns allow, in order: "*.*" and patterns not starting
// with "*." are skipped. True when there is at least one.
bool allocFilterStr(const QString &filter, QStringList &extensions);

// The same filter in the form Qt's file dialogs take: each pair that allows extensions becomes
// "Description (*.a *.b)" (a description that already names its patterns in brackets is kept
// as it is), the pairs joined by ";;". Empty when no pair allows an extension.
QString qtFileDialogFilter(const QString &filter);
