#pragma once

#include <cstdint>

#include "batch/journal/label_journal.h"

namespace tervona::batch {

// Told of each label once it is out (its file exists under its final name, or
// its print job was accepted), in item order. A label file is told of twice:
// just before it gets its final name (labelNaming, with the inode number the
// name will hold), and once it has it (labelOut), so that a process killed
// between the two leaves a record whose file can be checked.
class LabelRecorder {
public:
    virtual ~LabelRecorder() = default;
    virtual void labelNaming(const LabelRecord& /*label*/, std::uint64_t /*inode*/) {}
    virtual void labelOut(const LabelRecord& label) = 0;
};

}  // namespace tervona::batch
