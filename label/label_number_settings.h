#pragma once

#include "label/label_choices.h"
#include "label/number_setting.h"

namespace tervona::label {

// The number settings of a label with their fresh defaults and limits; the
// windows, the settings file's initial row and the label commands all take
// their defaults from here.
//
// Sizes are in the size unit (pixels, or millimetres at the resolution); a
// picture may not exceed kMaxPictureSidePx in either direction whatever the
// unit. A picture size below the symbol (0 included) is corrected by the
// label commands, so it may be 0.

// The widest or tallest picture the label paints: the painting library's
// coordinate limit.
inline constexpr int kMaxPictureSidePx = 32767;
// At most this many pixels in one picture (three bytes each): 300 MB.
inline constexpr long long kMaxPicturePixels = 100'000'000;

inline constexpr NumberSetting kSymbolWidth{"edt_size_w", u"二维码宽度", "200", 1, 10000};
inline constexpr NumberSetting kSymbolHeight{"edt_size_h", u"二维码高度", "200", 1, 10000};
inline constexpr NumberSetting kPictureWidth{"edt_all_w", u"整个图片宽度", "220", 0, kMaxPictureSidePx};
inline constexpr NumberSetting kPictureHeight{"edt_all_h", u"整个图片高度", "210", 0, kMaxPictureSidePx};
inline constexpr NumberSetting kMarginTop{"edt_margin_t", u"文字上边距", "20", 0, kMaxPictureSidePx};
inline constexpr NumberSetting kMarginBottom{"edt_margin_b", u"文字下边距", "20", 0, kMaxPictureSidePx};
// The gap field takes three characters.
inline constexpr NumberSetting kNoteGap{"edt_slot", u"备注间距", "10", 0, 999};
// Points; the list offers "1" to "500", stored as its positions 0 to 499.
inline constexpr NumberSetting kFontSize{"cb_size", u"字号", "10", 1, 500};
inline constexpr NumberSetting kFontSizePosition{"cb_size", u"字号", "9", 0, 499};
// Dots per inch; 0 is refused by the millimetre unit only, where it divides.
inline constexpr NumberSetting kResolution{"edt_dpi", u"分辨率", "72", 0, 9600};

// The palette follows its track bars: 0 to 255, held at the nearer end.
inline constexpr NumberSetting kRed{"tb_red", u"红", "0", 0, 255, OutOfRange::Clamp};
inline constexpr NumberSetting kGreen{"tb_green", u"绿", "0", 0, 255, OutOfRange::Clamp};
inline constexpr NumberSetting kBlue{"tb_blue", u"蓝", "0", 0, 255, OutOfRange::Clamp};

// Positions in the label's lists; -1 (no entry selected) is refused too.
inline constexpr NumberSetting kSymbology{"cb_codetype", u"类型", "0", 0, 11};
inline constexpr NumberSetting kNotePosition{"cb_pos", u"备注位置", "0", 0, 1};
inline constexpr NumberSetting kNoteAlignment{"cb_align", u"对齐", "1", 0, 2};
inline constexpr NumberSetting kSideText{"cb_showInfo", u"显示内容", "0", 0, 2};
inline constexpr NumberSetting kPictureType{"cb_pic_type", u"图片类型", "1", 0, 1};
inline constexpr NumberSetting kSizeUnit{"rg_pix", u"图片单位", "0", 0, 1};

// The lists' limits are their choices' first and last items.
static_assert(kNotePosition.minimum == int(NotePosition::BelowSymbol) &&
              kNotePosition.maximum == int(NotePosition::AboveSymbol));
static_assert(kNoteAlignment.minimum == int(NoteAlignment::Centre) &&
              kNoteAlignment.maximum == int(NoteAlignment::Right));
static_assert(kSideText.minimum == int(SideText::None) && kSideText.maximum == int(SideText::LeftOfSymbol));
static_assert(kPictureType.minimum == int(PictureType::Jpg) && kPictureType.maximum == int(PictureType::Png));

// Printing: the A4 page in millimetres (the paper itself refuses more than its
// 16-bit tenths can hold) and the copies of the single print (a 4-digit field).
inline constexpr NumberSetting kPageWidth{"edt_page_w", u"A4 页宽", "210", 1, 100000};
inline constexpr NumberSetting kPageHeight{"edt_page_h", u"A4 页高", "297", 1, 100000};
inline constexpr NumberSetting kCopies{"edt_copys", u"打印份数", "1", 0, 9999};

}  // namespace tervona::label
