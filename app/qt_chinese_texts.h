#pragma once

#include <QString>

namespace tervona::app {

// Installs Qt's own Chinese texts (standard buttons "是"/"否", file dialogs)
// from the subfolder "translations" of `programFolder`, where the build and
// the installation put them. False when they are not there: Qt's English
// texts stay.
bool installQtChineseTexts(const QString& programFolder);

}  // namespace tervona::app
