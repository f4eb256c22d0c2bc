#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"

#include <QString>

// The configuration keys the program reads from config.txt.
namespace ConfigKey {
inline const QString AppName = QStringLiteral("app_name");
inline const QString ProjectExtension = QStringLiteral("project_extension");
inline const QString Image1Url = QStringLiteral("image1_url");
inline const QString Image2Url = QStringLiteral("image2_url");
inline const QString Image3Url = QStringLiteral("image3_url");
// How answers and documents write dates and numbers: a BCP 47 name such as de-DE. Absent or
// empty: month/day/year and a full stop, whatever the machine's region.
inline const QString Locale = QStringLiteral("locale");
// The window's language, such as de: pins it where the system's would be taken.
inline const QString Language = QStringLiteral("language");
// The template language: 2 for blocks in templates (EditionFormat::Logic). Absent, empty or 1: the
// language every earlier edition was written in.
inline const QString EditionFormat = QStringLiteral("edition_format");
} // namespace ConfigKey

// The application data folder below a base folder (the bundle, or the executable's folder where
// there are no bundles): base + "/Contents/Resources/Dorvapp/", with the final separator.
QString appDocDirFor(const QString &baseDir);

// Reads AppDocDir + "config.txt" into a name=value list. Only a regular file of at most 16 MB is
// read. Throws PelkoError when it cannot.
NameValueList readConfigFile(const QString &appDocDir);

// The edition's locale from its configuration (ConfigKey::locale; blanks around the name do not
// count). Throws PelkoError for a name QLocale does not know.
EditionLocale editionLocaleOf(const NameValueList &config);

// The locale of the edition in `appDocDir`: the default when it has no config.txt. Throws
// PelkoError when config.txt cannot be read or names an unknown locale.
EditionLocale readEditionLocale(const QString &appDocDir);

// The edition's format from its configuration (ConfigKey::EditionFormat; blanks around the value do
// not count). Throws PelkoError for any value but 1 and 2.
EditionFormat editionFormatOf(const NameValueList &config);

// The format of the edition in `appDocDir`: Plain when it has no config.txt. Throws PelkoError when
// config.txt cannot be read or names an unknown format.
EditionFormat readEditionFormat(const QString &appDocDir);
