#pragma once

#include "batch/journal/label_journal.h"

namespace tervona::batch {

// Told of each label once it is out (its file exists under its final name, or
// its print job was accepted), in item order.
class LabelRecorder {
public:
    virtual ~LabelRecorder() = default;
    virtual void labelOut(const LabelRecord& label) = 0;
};

}  // namespace tervona::batch
