#pragma once

#include <QString>
#include <string>

#include "label/label_choices.h"
#include "label/label_number_settings.h"
#include "label/unit_setting.h"

namespace tervona::label {

struct PaletteColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const PaletteColour&) const = default;
};

// The values of the main window's controls that one label reads, under the
// controls' names. Number fields stay texts because the label commands refill
// empty ones and write corrected sizes back; lists hold their choices (the
// symbology list its position) except cb_name and cb_size, which hold the
// list's text (font name, points).
// The defaults are those of a new main window.
struct LabelSettings {
    QString edt_size_w = kSymbolWidth.defaultText();
    QString edt_size_h = kSymbolHeight.defaultText();
    QString edt_all_w = kPictureWidth.defaultText();
    QString edt_all_h = kPictureHeight.defaultText();
    QString edt_margin_t = kMarginTop.defaultText();
    QString edt_margin_b = kMarginBottom.defaultText();
    QString edt_slot = kNoteGap.defaultText();
    bool cb_note = true;
    QString edt_note = QStringLiteral("文件名，内容概述等");
    NotePosition cb_pos = NotePosition::BelowSymbol;
    NoteAlignment cb_align = NoteAlignment::Left;
    QString cb_name = QStringLiteral("黑体");
    QString cb_size = kFontSize.defaultText();
    SideText cb_showInfo = SideText::None;
    bool cb_noborder = false;
    bool cb_logo = false;
    QString label_logo = QStringLiteral("图片名");
    PaletteColour paletteColour;
    UnitSetting unit;
    int cb_codetype = 0;  // position in the symbology list, -1 none
    PictureType cb_pic_type = PictureType::Png;
    std::string codepage = "GBK";  // legacy code page of the zint entries
    bool cb_gs1 = false;       // "GS1 数据": the content is a GS1 element string
    bool cb_gs1_text = false;  // "显示 GS1 文本": the element string in parentheses as the note

    bool operator==(const LabelSettings&) const = default;
};

}  // namespace tervona::label
