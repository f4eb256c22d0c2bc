#include "core/session/ProjectFile.h"

#include "core/base/StringFns.h"

NameValueList ReadProjectFile(const QString &path, QList<int> *mendedLines)
{
    return NameValueList::fromText(GetFileToString(path, TextEncoding::Detect, mendedLines));
}

void WriteProjectFile(const QString &path, const NameValueList &answers)
{
    SetFileFromString(path, answers.text(), TextEncoding::Utf16LE);
}
