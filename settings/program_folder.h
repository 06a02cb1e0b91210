#pragma once

#include <QString>

namespace tervona::settings {

// The folder that holds the program file, ending in a path separator; every
// file the program keeps beside itself (config.mdb, memo1.dat, ico/, template/)
// is found there.
QString programFolder();

// `folder` with a trailing separator added when it has none.
QString withTrailingSeparator(const QString& folder);

}  // namespace tervona::settings
