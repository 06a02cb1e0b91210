#pragma once

#include <optional>

#include "batch/batch_item.h"
#include "batch/source_identity.h"

namespace tervona::batch {

// Where a run's items come from: the serial, the text files or a workbook.
// The run picks one by the source rule and never knows which it has.
class BatchSource {
public:
    virtual ~BatchSource() = default;

    // Loads what the run needs and returns the item count, or nothing when the
    // run is to end silently (a content file without lines). Throws LabelError
    // with the source's own message.
    virtual std::optional<int> open() = 0;
    // Item k, 1 <= k <= count. May read live state (the serial's note choice).
    virtual BatchItem item(int k) = 0;
    // Frees what open() loaded; called on every way out of the run.
    virtual void close() = 0;
    // What this source is, after open(): a run resumed or guarded by the
    // journal is bound to it.
    virtual SourceIdentity identity() const = 0;
    // True when item(k) for a k before the last one asked for reads from the
    // first item again (a query's rows): the run then reads its items in
    // order only.
    virtual bool readsInOrder() const { return false; }
};

}  // namespace tervona::batch
