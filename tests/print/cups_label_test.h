#pragma once

#include "label/label_composer.h"
#include "label/label_geometry.h"
#include "print/cups/cups_printing_system.h"
#include "tests/print/private_cups.h"

namespace tervona::print::testing {

// A suite that prints labels without a note, composed as the single print
// makes them, through the system's printing to the private cupsd.
class CupsLabelTest : public PrivateCupsTest {
protected:
    void SetUp() override {
        PrivateCupsTest::SetUp();
        if (HasFatalFailure()) return;
        settings_.cb_note = false;
        size_ = label::GetSingleLableSize(settings_, {});
    }

    label::ComposedLabel label(const QString& content) {
        auto composed = label::composeLabel(content, settings_, size_, 0);
        return composed ? *composed : label::ComposedLabel();
    }

    label::LabelSettings settings_;
    label::LabelGeometry size_;
    CupsPrintingSystem printing_;
};

}  // namespace tervona::print::testing
