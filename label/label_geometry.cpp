#include "label/label_geometry.h"

#include "label/extended_arithmetic.h"
#include "label/label_error.h"

namespace tervona::label {
namespace {

QString numberText(int value) { return QString::number(value); }

// An empty field is refilled with its fixed default before it is read.
int refilledValue(QString& field, int defaultValue, const char* fieldName) {
    if (field.trimmed().isEmpty()) field = numberText(defaultValue);
    return fieldValue(field, fieldName);
}

bool isEmpty(const QString& field) { return field.trimmed().isEmpty(); }

void requireResolution(const UnitSetting& unit) {
    if (!unit.unitIsPixels && unit.pxPerMm <= 0.0f)
        throw LabelError(QStringLiteral("分辨率不能为 0：请在图片单位中输入大于 0 的分辨率。"));
}

void pixelPictureSize(LabelSettings& s, int sw, int sh, Extended t, int gap, LabelGeometry& g) {
    if (s.cb_noborder) {
        s.edt_all_w = numberText(sw);
        s.edt_all_h = numberText(ceilToInt(sh + t + gap));
    } else {
        const Extended minimumWidth = kOnePointOne * sw;
        if (isEmpty(s.edt_all_w) || fieldValue(s.edt_all_w, "edt_all_w") < minimumWidth)
            s.edt_all_w = numberText(truncToInt(s.cb_showInfo == 0 ? minimumWidth : 2 * Extended(sw)));
        const Extended minimumHeight = kOnePointOne * sh + t + gap;
        if (isEmpty(s.edt_all_h) || fieldValue(s.edt_all_h, "edt_all_h") < minimumHeight)
            s.edt_all_h = numberText(truncToInt(minimumHeight));
    }
    g.pictureWidthPx = fieldValue(s.edt_all_w, "edt_all_w");
    g.pictureHeightPx = fieldValue(s.edt_all_h, "edt_all_h");
}

void millimetrePictureSize(LabelSettings& s, int sw, int sh, Extended t, int gap, LabelGeometry& g) {
    const Extended pxPerMm = s.unit.pxPerMm;
    if (s.cb_noborder) {
        s.edt_all_w = numberText(sw);
        g.pictureHeightPx = ceilToInt(sh * pxPerMm + t + gap);
        s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
    } else {
        const Extended minimumWidth = kOnePointOne * sw;
        if (isEmpty(s.edt_all_w) || fieldValue(s.edt_all_w, "edt_all_w") < minimumWidth)
            s.edt_all_w = numberText(truncToInt(minimumWidth));
        g.pictureHeightPx = ceilToInt(kOnePointOne * sh * pxPerMm + t + gap);
        if (isEmpty(s.edt_all_h)) {
            s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
        } else if (g.pictureHeightPx > fieldValue(s.edt_all_h, "edt_all_h") * pxPerMm) {
            s.edt_all_h = numberText(roundHalfEven(g.pictureHeightPx / pxPerMm));
        } else {
            g.pictureHeightPx = ceilToInt(fieldValue(s.edt_all_h, "edt_all_h") * pxPerMm);
        }
    }
    g.pictureWidthPx = ceilToInt(fieldValue(s.edt_all_w, "edt_all_w") * pxPerMm);
}

}  // namespace

bool isDigitsOnly(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    for (QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

int fieldValue(const QString& text, const char* fieldName) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw LabelError(QStringLiteral("“%1”不是整数：%2")
                             .arg(text, QString::fromLatin1(fieldName)));
    return value;
}

int prepareNoteGap(LabelSettings& settings) {
    if (isEmpty(settings.edt_slot)) settings.edt_slot = "10";
    if (!settings.cb_note) settings.edt_slot = "0";
    return fieldValue(settings.edt_slot, "edt_slot");
}

LabelGeometry GetSingleLableSize(LabelSettings& settings, TextExtent note) {
    requireResolution(settings.unit);
    const int sw = refilledValue(settings.edt_size_w, 200, "edt_size_w");
    const int sh = refilledValue(settings.edt_size_h, 200, "edt_size_h");
    const int gap = refilledValue(settings.edt_slot, 10, "edt_slot");
    const int noteHeight = settings.cb_note ? note.height : 0;
    const Extended t = kOnePointTwo * noteHeight;
    LabelGeometry geometry;
    if (settings.unit.unitIsPixels)
        pixelPictureSize(settings, sw, sh, t, gap, geometry);
    else
        millimetrePictureSize(settings, sw, sh, t, gap, geometry);
    return geometry;
}

void computeSymbolBox(LabelSettings& settings, LabelGeometry& geometry) {
    requireResolution(settings.unit);
    const int sw = refilledValue(settings.edt_size_w, 200, "edt_size_w");
    const int sh = refilledValue(settings.edt_size_h, 200, "edt_size_h");
    const int top = refilledValue(settings.edt_margin_t, 20, "edt_margin_t");
    const int bottom = refilledValue(settings.edt_margin_b, 20, "edt_margin_b");
    if (settings.unit.unitIsPixels) {
        geometry.symbolWidthPx = sw;
        geometry.symbolHeightPx = sh;
        geometry.textMarginTopPx = top;
        geometry.textMarginBottomPx = bottom;
        return;
    }
    const Extended pxPerMm = settings.unit.pxPerMm;
    geometry.symbolWidthPx = truncToInt(sw * pxPerMm);
    geometry.symbolHeightPx = truncToInt(sh * pxPerMm);
    geometry.textMarginTopPx = truncToInt(top * pxPerMm);
    geometry.textMarginBottomPx = truncToInt(bottom * pxPerMm);
}

void computeBorders(const LabelSettings& settings, TextExtent note, int noteGapPx,
                    LabelGeometry& geometry) {
    geometry.noteWidthPx = settings.cb_note ? note.width : 0;
    geometry.noteHeightPx = settings.cb_note ? note.height : 0;
    LabelGeometry& g = geometry;
    g.borderPx = truncToInt(
        Extended(g.pictureHeightPx - g.symbolHeightPx - g.noteHeightPx - noteGapPx) / 2);
    g.centreOffsetPx = truncToInt(Extended(g.pictureWidthPx - g.symbolWidthPx) / 2);
}

int sideTextLinePitch(const LabelGeometry& g, int lineCount) {
    if (lineCount <= 0) return 0;
    return truncToInt(Extended(g.pictureHeightPx - g.textMarginTopPx - g.textMarginBottomPx) /
                      lineCount);
}

}  // namespace tervona::label
