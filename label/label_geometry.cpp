/*
 * Turns the number fields of LabelSettings into pixel geometry in two phases. GetSingleLableSize
 * fixes the picture size once per command and rewrites the size fields in place; computeSymbolBox,
 * computeBorders and sideTextLinePitch fill in the rest for each label. Each field is read through
 * checkedNumber, and millimetre values are multiplied by pxPerMm in extended precision before they
 * become whole pixels.
 */
#include "label/label_geometry.h"

#include "label/extended_arithmetic.h"
#include "label/label_error.h"
#include "label/label_number_settings.h"

namespace tervona::label {
namespace {

QString numberText(int value) { return QString::number(value); }

bool isEmpty(const QString& field) { return field.trimmed().isEmpty(); }

int valueOf(const QString& field, const NumberSetting& setting) {
    return checkedNumber(field, setting);
}

// An empty field is refilled with its fixed default before it is read.
void refill(QString& field, const NumberSetting& setting) {
    if (isEmpty(field)) field = setting.defaultText();
}

int refilledValue(QString& field, const NumberSetting& setting) {
    refill(field, setting);
    return valueOf(field, setting);
}

// An empty field reads as its fixed default.
int valueOrDefault(const QString& field, const NumberSetting& setting) {
    return isEmpty(field) ? setting.defaultValue() : valueOf(field, setting);
}

void requireResolution(const UnitSetting& unit) {
    if (!unit.unitIsPixels && unit.pxPerMm <= 0.0f)
        throw LabelError(QStringLiteral("分辨率不能为 0：请在图片单位中输入大于 0 的分辨率。"));
}

// A picture the painter and the memory can hold.
void requirePictureSize(const LabelGeometry& g) {
    // The product is taken in 64 bits, so two sides that each pass kMaxPictureSidePx cannot
    // overflow int before the comparison.
    const bool fits = g.pictureWidthPx >= 1 && g.pictureHeightPx >= 1 &&
                      g.pictureWidthPx <= kMaxPictureSidePx && g.pictureHeightPx <= kMaxPictureSidePx &&
                      qint64(g.pictureWidthPx) * g.pictureHeightPx <= kMaxPicturePixels;
    if (!fits)
        throw LabelError(QStringLiteral("图片太大，无法生成：%1 × %2 像素（每边最多 %3 像素，共最多 %4 像素）")
                             .arg(g.pictureWidthPx)
                             .arg(g.pictureHeightPx)
                             .arg(kMaxPictureSidePx)
                             .arg(kMaxPicturePixels));
}

// A symbol box of no pixels would make a label without a symbol; one beyond
// the largest picture could never be shown whole.
void requireSymbolBox(const LabelGeometry& g) {
    if (g.symbolWidthPx < 1 || g.symbolHeightPx < 1)
        throw LabelError(QStringLiteral("二维码太小：%1 × %2 像素，请加大二维码的宽和高或分辨率。")
                             .arg(g.symbolWidthPx)
                             .arg(g.symbolHeightPx));
    if (g.symbolWidthPx > kMaxPictureSidePx || g.symbolHeightPx > kMaxPictureSidePx)
        throw LabelError(QStringLiteral("二维码太大：%1 × %2 像素（每边最多 %3 像素）")
                             .arg(g.symbolWidthPx)
                             .arg(g.symbolHeightPx)
                             .arg(kMaxPictureSidePx));
}

void pixelPictureSize(LabelSettings& s, int sw, int sh, Extended t, int gap, LabelGeometry& g) {
    // Without a border, the height is the symbol height plus the note block (1.2 × note height)
    // and the gap, rounded up.
    if (s.cb_noborder) {
        s.edt_all_w = numberText(sw);
        s.edt_all_h = numberText(ceilToInt(sh + t + gap));
    } else {
        const Extended minimumWidth = kOnePointOne * sw;
        // A width below 1.1 × the symbol width is replaced by that minimum, or by twice the symbol
        // width when side text needs room: sw 200 gives 220 or 400.
        if (isEmpty(s.edt_all_w) || valueOf(s.edt_all_w, kPictureWidth) < minimumWidth)
            s.edt_all_w = numberText(truncToInt(s.cb_showInfo == SideText::None ? minimumWidth : 2 * Extended(sw)));
        const Extended minimumHeight = kOnePointOne * sh + t + gap;
        // Example: sh 200, note height 20 and gap 10 give a minimum of 220 + 24 + 10 = 254 pixels.
        if (isEmpty(s.edt_all_h) || valueOf(s.edt_all_h, kPictureHeight) < minimumHeight)
            s.edt_all_h = numberText(truncToInt(minimumHeight));
    }
    g.pictureWidthPx = valueOf(s.edt_all_w, kPictureWidth);
    g.pictureHeightPx = valueOf(s.edt_all_h, kPictureHeight);
}

void millimetrePictureSize(LabelSettings& s, int sw, int sh, Extended t, int gap, LabelGeometry& g) {
    const Extended pxPerMm = s.unit.pxPerMm;
    if (s.cb_noborder) {
        // The width field stays in millimetres; it is converted to pixels at the end like the
        // bordered width.
        s.edt_all_w = numberText(sw);
        g.pictureHeightPx = ceilToInt(sh * pxPerMm + t + gap);
        // The height field is written back in millimetres, rounded half to even: 254 px at 8 px/mm
        // is 31.75, which is written as 32.
        s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
    } else {
        const Extended minimumWidth = kOnePointOne * sw;
        if (isEmpty(s.edt_all_w) || valueOf(s.edt_all_w, kPictureWidth) < minimumWidth)
            s.edt_all_w = numberText(truncToInt(minimumWidth));
        g.pictureHeightPx = ceilToInt(kOnePointOne * sh * pxPerMm + t + gap);
        if (isEmpty(s.edt_all_h)) {
            s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
        } else if (g.pictureHeightPx > valueOf(s.edt_all_h, kPictureHeight) * pxPerMm) {
            s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
        } else {
            g.pictureHeightPx = ceilToInt(valueOf(s.edt_all_h, kPictureHeight) * pxPerMm);
        }
    }
    g.pictureWidthPx = ceilToInt(valueOf(s.edt_all_w, kPictureWidth) * pxPerMm);
}

}  // namespace

int prepareNoteGap(LabelSettings& settings) {
    if (isEmpty(settings.edt_slot)) settings.edt_slot = kNoteGap.defaultText();
    // With the note off, the gap is forced to 0 even when a value was typed, so no space is
    // reserved for a note that is not drawn.
    if (!settings.cb_note) settings.edt_slot = "0";
    return valueOf(settings.edt_slot, kNoteGap);
}

LabelGeometry GetSingleLableSize(LabelSettings& settings, TextExtent note) {
    requireResolution(settings.unit);
    const int sw = refilledValue(settings.edt_size_w, kSymbolWidth);
    const int sh = refilledValue(settings.edt_size_h, kSymbolHeight);
    const int gap = refilledValue(settings.edt_slot, kNoteGap);
    const int noteHeight = settings.cb_note ? note.height : 0;
    // The note reserves 1.2 × its line height; with the note off, both noteHeight and t are 0.
    const Extended t = kOnePointTwo * noteHeight;
    LabelGeometry geometry;
    if (settings.unit.unitIsPixels)
        pixelPictureSize(settings, sw, sh, t, gap, geometry);
    else
        millimetrePictureSize(settings, sw, sh, t, gap, geometry);
    requirePictureSize(geometry);
    return geometry;
}

void refillSymbolBoxFields(LabelSettings& settings) {
    refill(settings.edt_size_w, kSymbolWidth);
    refill(settings.edt_size_h, kSymbolHeight);
    refill(settings.edt_margin_t, kMarginTop);
    refill(settings.edt_margin_b, kMarginBottom);
}

void computeSymbolBox(const LabelSettings& settings, LabelGeometry& geometry) {
    requireResolution(settings.unit);
    const int sw = valueOrDefault(settings.edt_size_w, kSymbolWidth);
    const int sh = valueOrDefault(settings.edt_size_h, kSymbolHeight);
    const int top = valueOrDefault(settings.edt_margin_t, kMarginTop);
    const int bottom = valueOrDefault(settings.edt_margin_b, kMarginBottom);
    if (settings.unit.unitIsPixels) {
        geometry.symbolWidthPx = sw;
        geometry.symbolHeightPx = sh;
        geometry.textMarginTopPx = top;
        geometry.textMarginBottomPx = bottom;
        return;
    }
    const Extended pxPerMm = settings.unit.pxPerMm;
    // Truncated toward zero: 40 mm at 7.87 px/mm is 314.8, which becomes 314.
    geometry.symbolWidthPx = truncToInt(sw * pxPerMm);
    geometry.symbolHeightPx = truncToInt(sh * pxPerMm);
    geometry.textMarginTopPx = truncToInt(top * pxPerMm);
    geometry.textMarginBottomPx = truncToInt(bottom * pxPerMm);
    requireSymbolBox(geometry);
}

void computeBorders(const LabelSettings& settings, TextExtent note, int noteGapPx,
                    LabelGeometry& geometry) {
    geometry.noteWidthPx = settings.cb_note ? note.width : 0;
    geometry.noteHeightPx = settings.cb_note ? note.height : 0;
    LabelGeometry& g = geometry;
    // The border is half the height left after the symbol, note and gap, truncated: 254 − 200 − 20
    // − 10 = 24 gives 12.
    g.borderPx = truncToInt(
        (Extended(g.pictureHeightPx) - g.symbolHeightPx - g.noteHeightPx - noteGapPx) / 2);
    // The centring offset is computed the same way: a picture 400 wide and a symbol 200 wide give
    // 100.
    g.centreOffsetPx = truncToInt((Extended(g.pictureWidthPx) - g.symbolWidthPx) / 2);
}

int sideTextLinePitch(const LabelGeometry& g, int lineCount) {
    // With no lines there is no pitch, which also avoids a division by zero.
    if (lineCount <= 0) return 0;
    // Each line gets an equal share of the height between the top and bottom margins: 300 − 20 −
    // 20 over 4 lines gives 65.
    return truncToInt(
        (Extended(g.pictureHeightPx) - g.textMarginTopPx - g.textMarginBottomPx) / lineCount);
}

}  // namespace tervona::label
