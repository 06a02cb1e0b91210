#pragma once

#include "batch/batch_error.h"

namespace tervona::batch {

// A label that was read back and did not give its content: the message
// already names the item and the cause, so the run shows it unchanged.
class VerifyFailed : public BatchError {
public:
    using BatchError::BatchError;
};

}  // namespace tervona::batch
