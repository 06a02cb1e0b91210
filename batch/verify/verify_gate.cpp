/*
 * Runs verifyLabel on a composed label. A Failed verdict becomes a LabelError of kind Check that
 * carries the operator's message, so the output command stops. Passed and NotVerifiable are
 * returned for the caller to count.
 */
#include "batch/verify/verify_gate.h"

#include "batch/verify/verify_message.h"
#include "label/label_error.h"

namespace tervona::verify {

Verdict verifyBeforeOutput(int itemNumber, const QString& content, const label::ComposedLabel& label,
                           const label::LabelSettings& settings) {
    const VerifyResult result = verifyLabel(content, label, settings);
    // The settings' code page is passed on so an unheld-characters cause can name it.
    if (result.verdict == Verdict::Failed)
        throw label::LabelError(verifyFailureMessage(itemNumber, content, result, settings.codepage),
                                label::LabelError::Kind::Check);
    return result.verdict;
}

}  // namespace tervona::verify
