#pragma once

namespace tervona::label {

// The list choices of a label, numbered as their lists' items are (the
// settings file stores those numbers).

// cb_pic_type: the format of the picture files.
enum class PictureType { Jpg = 0, Png = 1 };
// cb_pos: where the note goes.
enum class NotePosition { BelowSymbol = 0, AboveSymbol = 1 };
// cb_align: where the note lines up, with the symbol when the content is
// shown beside it, else with the picture.
enum class NoteAlignment { Centre = 0, Left = 1, Right = 2 };
// cb_showInfo: the content shown as text beside the symbol, and on which side.
enum class SideText { None = 0, RightOfSymbol = 1, LeftOfSymbol = 2 };

}  // namespace tervona::label
