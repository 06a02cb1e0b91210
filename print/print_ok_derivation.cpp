#include "print/print_ok_derivation.h"

#include <initializer_list>

#include "print/number_text.h"
#include "print/print_choices.h"

namespace tervona::print {

namespace {

const PrintFields kFresh;

// An empty field gets its default. A text that still holds no usable number
// (the change reaction empties non-digits, so only an overlong one) is treated
// like an empty field rather than stopping the derivation halfway.
void refill(QString& text, const QString& defaultText) {
    if (!numberValue(text)) text = defaultText;
}

int valueOf(const QString& text) { return numberValue(text).value_or(0); }

void refillSizeAndMargins(QString& width, const QString& defaultWidth, QString& height, const QString& defaultHeight,
                          std::initializer_list<QString*> margins) {
    refill(width, defaultWidth);
    refill(height, defaultHeight);
    for (QString* margin : margins) refill(*margin, QStringLiteral("0"));
}

void deriveSheet(OkDerivation& out) {
    PrintFields& f = out.filled;
    refillSizeAndMargins(f.edt_page_w, kFresh.edt_page_w, f.edt_page_h, kFresh.edt_page_h,
                         {&f.edt_a4_left, &f.edt_a4_right, &f.edt_a4_top, &f.edt_a4_bot});
    // A stored position outside the lists would leave no rows or columns to
    // divide by; such a list falls back to its default choice.
    f.cb_a4_rows = positionOrFallback(f.cb_a4_rows, kSheetListCount, kFresh.cb_a4_rows);
    f.cb_a4_cols = positionOrFallback(f.cb_a4_cols, kSheetListCount, kFresh.cb_a4_cols);

    label::PrintLayout& l = out.layout;
    l.a4Sheet = true;
    l.marginLeftMm = valueOf(f.edt_a4_left);
    l.marginRightMm = valueOf(f.edt_a4_right);
    l.marginTopMm = valueOf(f.edt_a4_top);
    l.marginBottomMm = valueOf(f.edt_a4_bot);
    l.sheetRows = f.cb_a4_rows + 1;
    l.sheetColumns = f.cb_a4_cols + 1;
    // Extended precision first, then stored as 32-bit floats: 297 / 20 gives 14.85f.
    const long double width = static_cast<long double>(valueOf(f.edt_page_w)) - l.marginLeftMm - l.marginRightMm;
    const long double height = static_cast<long double>(valueOf(f.edt_page_h)) - l.marginTopMm - l.marginBottomMm;
    l.labelWidthMm = static_cast<float>(width / l.sheetColumns);
    l.labelHeightMm = static_cast<float>(height / l.sheetRows);
    out.fields = f;
}

// One margin check of the label printer: the two margins must leave room for the label.
void checkMargins(OkDerivation& out, MarginFault fault, int& first, int& second, float extent) {
    if (static_cast<long double>(first) + second < static_cast<long double>(extent)) return;
    out.faults.push_back(fault);
    const MarginFields zeroed = marginFieldsOf(fault);
    out.fields.*zeroed.first = QStringLiteral("0");
    out.fields.*zeroed.second = QStringLiteral("0");
    first = 0;
    second = 0;
    out.closeAllowed = false;
}

void deriveLabelPrinter(OkDerivation& out) {
    PrintFields& f = out.filled;
    refillSizeAndMargins(f.edt_print_w, kFresh.edt_print_w, f.edt_print_h, kFresh.edt_print_h,
                         {&f.edt_print_L, &f.edt_print_r, &f.edt_print_t, &f.edt_print_b});
    label::PrintLayout& l = out.layout;
    l.a4Sheet = false;
    l.labelWidthMm = static_cast<float>(valueOf(f.edt_print_w));
    l.labelHeightMm = static_cast<float>(valueOf(f.edt_print_h));
    l.marginLeftMm = valueOf(f.edt_print_L);
    l.marginRightMm = valueOf(f.edt_print_r);
    l.marginTopMm = valueOf(f.edt_print_t);
    l.marginBottomMm = valueOf(f.edt_print_b);
    out.fields = f;
    // Both checks run, also when the first one failed.
    checkMargins(out, MarginFault::LeftRight, l.marginLeftMm, l.marginRightMm, l.labelWidthMm);
    checkMargins(out, MarginFault::TopBottom, l.marginTopMm, l.marginBottomMm, l.labelHeightMm);
}

}  // namespace

QString marginFaultMessage(MarginFault fault) {
    return fault == MarginFault::LeftRight ? QStringLiteral("左边距与右边距的和不能大于总宽度！")
                                           : QStringLiteral("上边距与下边距的和不能大于总高度！");
}

MarginFields marginFieldsOf(MarginFault fault) {
    if (fault == MarginFault::LeftRight) return {&PrintFields::edt_print_L, &PrintFields::edt_print_r};
    return {&PrintFields::edt_print_t, &PrintFields::edt_print_b};
}

OkDerivation deriveOnOk(const PrintFields& fields, const label::PrintLayout& current) {
    OkDerivation out;
    out.filled = fields;
    out.layout = current;
    if (fields.cb_a4) {
        deriveSheet(out);
    } else {
        deriveLabelPrinter(out);
    }
    return out;
}

int positionOrFallback(int position, int count, int fallback) {
    return position >= 0 && position < count ? position : fallback;
}

}  // namespace tervona::print
