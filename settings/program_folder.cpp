/*
 * Gives the executable's folder with a trailing '/', ready for names to be appended.
 */
#include "settings/program_folder.h"

#include <QCoreApplication>

namespace tervona::settings {

QString programFolder() {
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace tervona::settings
