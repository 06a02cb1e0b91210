#pragma once

#include <QString>

#include "label/create_label.h"

namespace tervona::label {

class OperatorDialogs;

// The single save command: note gap, picture size, then Create1 with the save
// dialog (preset "yyyymmdd-hhmmss", filter from cb_pic_type); `showFields`
// gets the corrected fields before the dialog, `show` the label before its
// file is written. After the file is written it asks
// "保存完成，是否打开文件夹查看？" and on Yes shows the folder.
Create1Result runSingleSave(const QString& content, LabelSettings& settings,
                            OperatorDialogs& dialogs, const Clock& clock = systemClock(),
                            const ShowLabel& show = {}, const ShowFields& showFields = {});

// The single preview command: note gap, picture size, Create1 without output.
Create1Result runSinglePreview(const QString& content, LabelSettings& settings);

}  // namespace tervona::label
