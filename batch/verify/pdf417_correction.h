#pragma once

#include <vector>

namespace tervona::verify {

// Corrects the codewords of a PDF417 symbol in place (data first, its
// `checkCount` check codewords last) by Reed-Solomon over the prime field
// of 929 elements: known `erasures` (positions of codewords that could not
// be read, their values ignored) and unknown errors, as long as twice the
// errors plus the erasures stay within the check codewords less `reserved`,
// which are kept back to tell a correction from a misreading. Gives the
// number of codewords changed, or -1 when the codewords can't be corrected
// within that budget (nothing is changed then).
int correctPdf417Codewords(std::vector<int>& codewords, int checkCount, const std::vector<int>& erasures,
                           int reserved);

}  // namespace tervona::verify
