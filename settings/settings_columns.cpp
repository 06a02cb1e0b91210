#include "settings/settings_columns.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "label/label_number_settings.h"

namespace tervona::settings {
namespace {

using F = StoredForm;

// clang-format off
constexpr std::array<SettingsColumn, 63> kColumns{{
    {"tb_red",           F::Integer, label::kRed.initial, 1},
    {"tb_green",         F::Integer, label::kGreen.initial, 2},
    {"tb_blue",          F::Integer, label::kBlue.initial, 3},
    {"cb_codetype",      F::Integer, label::kSymbology.initial, 4},
    {"edt_size_w",       F::Text,    label::kSymbolWidth.initial, 5},
    {"edt_size_h",       F::Text,    label::kSymbolHeight.initial, 6},
    {"cb_note",          F::Flag,    "1",                  7},
    {"cb_name_code",     F::Flag,    "1",                  8},
    {"cb_name",          F::Text,    "黑体",               9},
    {"cb_size",          F::Integer, label::kFontSizePosition.initial, 10},
    {"cb_align",         F::Integer, label::kNoteAlignment.initial, 11},
    {"cb_showInfo",      F::Integer, label::kSideText.initial, 12},
    {"cb_pos",           F::Integer, label::kNotePosition.initial, 51},
    {"edt_margin_t",     F::Text,    label::kMarginTop.initial, 13},
    {"edt_margin_b",     F::Text,    label::kMarginBottom.initial, 14},
    {"cb_logo",          F::Flag,    "0",                 15},
    {"label_logo",       F::Text,    "图片名",            16},
    {"edt_all_w",        F::Text,    label::kPictureWidth.initial, 17},
    {"edt_all_h",        F::Text,    label::kPictureHeight.initial, 18},
    {"edt_print_w",      F::Text,    "50",                19},
    {"edt_print_h",      F::Text,    "20",                20},
    {"edt_print_L",      F::Text,    "0",                 21},
    {"edt_print_r",      F::Text,    "0",                 22},
    {"edt_print_t",      F::Text,    "0",                 23},
    {"edt_print_b",      F::Text,    "0",                 24},
    {"cb_print_freq",    F::Integer, "5",                 25},
    {"cb_cols",          F::Integer, "0",                 26},
    {"cb_a4",            F::Flag,    "0",                 27},
    {"cb_a4_pic",        F::Flag,    "1",                 28},
    {"cb_pic_type",      F::Integer, label::kPictureType.initial, 29},
    {"cb_no_single",     F::Flag,    "1",                 30},
    {"rg_dir",           F::Integer, "0",                 31},
    {"edt_a4_left",      F::Text,    "0",                 32},
    {"edt_a4_right",     F::Text,    "0",                 33},
    {"edt_a4_top",       F::Text,    "0",                 34},
    {"edt_a4_bot",       F::Text,    "0",                 35},
    {"cb_a4_rows",       F::Integer, "19",                36},
    {"cb_a4_cols",       F::Integer, "4",                 37},
    {"cb_printers",      F::Integer, "0",                 38},
    {"edt_page_w",       F::Text,    label::kPageWidth.initial,  39},
    {"edt_page_h",       F::Text,    label::kPageHeight.initial, 40},
    {"cb_centerPrinter", F::Flag,    "1",                 41},
    {"edt_note",         F::Text,    "文件名，内容概述等", 42},
    {"cb_autoadd",       F::Flag,    "0",                 44},
    {"edt_start",        F::Text,    "ABC0000000000001",  45},
    {"edt_qty",          F::Text,    "100",               46},
    {"cb_autonote",      F::Flag,    "0",                 47},
    {"cb_noborder",      F::Flag,    "0",                 48},
    {"edt_slot",         F::Text,    label::kNoteGap.initial, 49},
    {"notebits",         F::Text,    "10",                50},
    {"exfile",           F::Text,    "Excel 文件名",      0},
    {"edt_dpi",          F::Text,    label::kResolution.initial, 53},
    {"rg_pix",           F::Integer, label::kSizeUnit.initial, 52},
    {"cb_OfficeExcel",   F::YesNo,   "True",              43},
    // Linux has no ANSI code page: the legacy code page that stands in for it
    // (zint content, text files without a byte order mark) is a setting too.
    {"codepage",         F::Text,    "GBK",               54},
    // Reading every label back before output, the run report, the item
    // a batch run starts from, the guard against labels made twice, and the
    // source the item to start from belongs to.
    {"cb_verify",        F::Flag,    "0",                 55, true},
    {"cb_report",        F::Flag,    "0",                 56, true},
    {"edt_from",         F::Text,    "1",                 57, true},
    // The lowest print quality grade a verified label may have: position in
    // the list A, B, C, D (D).
    {"cb_min_grade",     F::Integer, "3",                 58, true},
    {"cb_norepeat",      F::Flag,    "0",                 59, true},
    {"edt_from_source",  F::Text,    "",                  60, true},
    // The content is a GS1 element string ("GS1 数据"), and its text in
    // parentheses goes into the note ("显示 GS1 文本").
    {"cb_gs1",           F::Flag,    "0",                 61, true},
    {"cb_gs1_text",      F::Flag,    "0",                 62, true},
}};
// clang-format on

std::array<const SettingsColumn*, 62> makeLoadOrder() {
    std::array<const SettingsColumn*, 62> order{};
    for (const auto& column : kColumns)
        if (column.loadStep > 0) order[column.loadStep - 1] = &column;
    return order;
}

}  // namespace

const StoredFormRule& storedFormRule(StoredForm form) {
    // In the order of StoredForm.
    static constexpr StoredFormRule kRules[] = {
        {"INTEGER", true, "0"},      // Integer
        {"TEXT", false, ""},         // Text
        {"TEXT", false, ""},         // Flag
        {"BOOLEAN", true, "False"},  // YesNo
    };
    static_assert(std::size(kRules) == static_cast<std::size_t>(StoredForm::YesNo) + 1);
    return kRules[static_cast<std::size_t>(form)];
}

std::span<const SettingsColumn> settingsColumns() { return kColumns; }

std::span<const SettingsColumn* const> settingsLoadOrder() {
    static const auto order = makeLoadOrder();
    return order;
}

const SettingsColumn* findSettingsColumn(std::string_view name) {
    auto it = std::find_if(kColumns.begin(), kColumns.end(),
                           [&](const SettingsColumn& c) { return c.name == name; });
    return it == kColumns.end() ? nullptr : &*it;
}

}  // namespace tervona::settings
