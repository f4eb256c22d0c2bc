#include "core/edition/Configuration.h"

#include "core/base/StringFns.h"

QString AppDocDirFor(const QString &baseDir)
{
    QString base = baseDir;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/Contents/Resources/Dorvapp/");
}

NameValueList ReadConfigFile(const QString &appDocDir)
{
    return NameValueList::fromText(GetFileToString(appDocDir + QStringLiteral("config.txt")));
}
