#pragma once

#include <vector>

#include "encode/gs1_element_string.h"

namespace tervona::encode {

// Checks each field against its row of the AI table (characters, length,
// check digit, date, country) and the fields together (no AI twice, the
// companions each AI needs). Throws Gs1Refusal with the first rule broken.
void checkGs1Fields(const std::vector<Gs1Field>& fields);

}  // namespace tervona::encode
