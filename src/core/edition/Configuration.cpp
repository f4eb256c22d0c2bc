/*
 * Finds and reads config.txt below a base folder and turns two of its values, locale and format,
 * into types. Each value has one function that interprets a list already read and one that reads
 * the file first. The file is read anew on each such call, so a caller needing both does better to
 * read once and use the first kind.
 */
#include "core/edition/Configuration.h"

#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"

#include <QFileInfo>

QString appDocDirFor(const QString &baseDir)
{
    QString base = baseDir;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/Contents/Resources/Dorvapp/");
}

NameValueList readConfigFile(const QString &appDocDir)
{
    // A few keys: far more than any edition needs, far less than a runaway file would eat.
    constexpr qint64 largestConfigFile = 16 * 1024 * 1024;
    return NameValueList::fromText(
        decodeText(readRegularFile(appDocDir + QStringLiteral("config.txt"), largestConfigFile)));
}

EditionLocale editionLocaleOf(const NameValueList &config)
{
    // The message of fromName is passed on with the file's name in front.
    try {
        return EditionLocale::fromName(config.value(ConfigKey::Locale));
    } catch (const PelkoError &error) {
        throw PelkoError(QStringLiteral("config.txt: ") + error.message());
    }
}

EditionLocale readEditionLocale(const QString &appDocDir)
{
    const QString path = appDocDir + QStringLiteral("config.txt");
    // Asked first because readConfigFile would throw for a missing file, which here means the
    // default.
    if (!QFileInfo::exists(path))
        return {};
    return editionLocaleOf(readConfigFile(appDocDir));
}

EditionFormat editionFormatOf(const NameValueList &config)
{
    // Compared as text, not as a number: " 2 " is accepted, "02" throws.
    const QString value = trimControl(config.value(ConfigKey::EditionFormat));
    if (value.isEmpty() || value == u"1")
        return EditionFormat::Plain;
    if (value == u"2")
        return EditionFormat::Logic;
    throw PelkoError(QStringLiteral("config.txt: edition_format is 1 or 2, not \"%1\".").arg(value));
}

EditionFormat readEditionFormat(const QString &appDocDir)
{
    const QString path = appDocDir + QStringLiteral("config.txt");
    if (!QFileInfo::exists(path))
        return EditionFormat::Plain;
    return editionFormatOf(readConfigFile(appDocDir));
}
