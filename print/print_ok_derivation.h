#pragma once

#include <QString>
#include <vector>

#include "label/label_number_settings.h"
#include "label/print_layout.h"

namespace tervona::print {

// What the OK command of the print settings window reads: the texts of the
// twelve number fields (named as their controls), the paper kind and the
// positions of the two sheet lists (-1 when a list has no selection). The
// initial values are the fresh defaults the window shows and OK refills.
struct PrintFields {
    bool cb_a4 = false;
    QString edt_page_w = label::kPageWidth.defaultText();
    QString edt_page_h = label::kPageHeight.defaultText();
    QString edt_print_w = "50";
    QString edt_print_h = "20";
    QString edt_print_L = "0";
    QString edt_print_r = "0";
    QString edt_print_t = "0";
    QString edt_print_b = "0";
    QString edt_a4_left = "0";
    QString edt_a4_right = "0";
    QString edt_a4_top = "0";
    QString edt_a4_bot = "0";
    int cb_a4_rows = 19;
    int cb_a4_cols = 4;

    bool operator==(const PrintFields&) const = default;
};

// A failed margin check of the label printer, in the order they are reported.
enum class MarginFault { LeftRight, TopBottom };

// The operator's message for a failed margin check.
QString marginFaultMessage(MarginFault fault);

// The two fields a failed margin check sets to "0".
struct MarginFields {
    QString PrintFields::*first;
    QString PrintFields::*second;
};
MarginFields marginFieldsOf(MarginFault fault);

struct OkDerivation {
    PrintFields filled;                // fields after empty ones got their defaults
    std::vector<MarginFault> faults;   // failed checks, width first
    PrintFields fields;                // fields after the failed margins were zeroed
    label::PrintLayout layout;
    bool closeAllowed = true;
};

// The derivation of the OK command. `current` supplies what OK leaves alone:
// the column count and pace always, the sheet rows and columns on a label printer.
OkDerivation deriveOnOk(const PrintFields& fields, const label::PrintLayout& current);

// A list position, or `fallback` when the position lies outside a list of `count` items.
int positionOrFallback(int position, int count, int fallback);

}  // namespace tervona::print
