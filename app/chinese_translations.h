#pragma once

namespace tervona::app {

// Loads Qt's own Chinese texts (standard buttons "是", "否", "确定", the file
// dialogs' "查找范围" and "保存"), so that the boxes and dialogs Qt builds speak
// the language of the rest of the interface. False when the translation files
// are not installed; Qt's English texts then stay.
bool installChineseTranslations();

}  // namespace tervona::app
