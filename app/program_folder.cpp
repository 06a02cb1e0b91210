/*
 * Gives the program's folder, always ending in '/', so file names can be appended directly.
 */
#include "app/program_folder.h"

#include <QCoreApplication>

namespace tervona::app {

QString programFolder() {
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace tervona::app
