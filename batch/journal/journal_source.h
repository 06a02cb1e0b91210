#pragma once

#include <cstdint>
#include <vector>

#include "batch/batch_source.h"
#include "batch/journal/label_journal.h"

namespace tervona::batch {

// The labels of a journal run made again: each keeps its content, its note
// and the name of its picture (the free-name rule keeps the old files).
class JournalSource : public BatchSource {
public:
    JournalSource(std::int64_t run, std::vector<LabelRecord> labels);

    std::optional<int> open() override { return int(labels_.size()); }
    BatchItem item(int k) override;
    void close() override {}
    SourceIdentity identity() const override;

private:
    std::int64_t run_;
    std::vector<LabelRecord> labels_;
};

// The picture name a journal label is made again under: its label file's
// name without folder and extension, or for a label on a sheet or printed
// one its content, as a serial names it.
QString reprintPictureName(const LabelRecord& label);

}  // namespace tervona::batch
