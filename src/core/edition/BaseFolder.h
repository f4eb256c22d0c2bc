#pragma once

#include <QString>

// The base folder the data folder lies below (core/edition/Configuration.h), found from the
// folder of the running executable. A program inside an application bundle runs from
// <name>.app/Contents/MacOS, and its base folder is the bundle, <name>.app; anywhere else the
// executable's own folder is the base.
QString baseDirOfExecutableDir(const QString &executableDir);
