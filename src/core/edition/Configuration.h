#pragma once

#include "core/base/NameValueList.h"

#include <QString>

// The configuration keys the program reads from config.txt.
namespace ConfigKey {
inline const QString AppName = QStringLiteral("app_name");
inline const QString ProjectExtension = QStringLiteral("project_extension");
inline const QString Image1Url = QStringLiteral("image1_url");
inline const QString Image2Url = QStringLiteral("image2_url");
inline const QString Image3Url = QStringLiteral("image3_url");
} // namespace ConfigKey

// The application data folder below a base folder (the bundle, or the executable's folder where
// there are no bundles): base + "/Contents/Resources/Dorvapp/", with the final separator.
QString AppDocDirFor(const QString &baseDir);

// Reads AppDocDir + "config.txt" into a name=value list. Throws PelkoError when it cannot.
NameValueList ReadConfigFile(const QString &appDocDir);
