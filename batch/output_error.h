#pragma once

#include "batch/batch_error.h"

namespace tervona::batch {

// A label that was made but could not be written or printed; the message
// names the file or the printer.
class OutputError : public BatchError {
public:
    using BatchError::BatchError;
};

}  // namespace tervona::batch
