/*
 * Computes Reed-Solomon check codewords by dividing the data polynomial by a generator polynomial
 * over the field. The generator for each degree is built once by multiplying linear factors onto
 * the previous degree's generator, then turned into a cached list of coefficient logarithms. The
 * constructor precomputes the exp table FExpSums so that Encode multiplies by adding logarithms,
 * with no modulo step and no zero test for generator coefficients. Encode runs the division as a
 * shift register over the trailing ecBytes entries of its span.
 */
#include "encode/reed_solomon_encoder.h"

#include <algorithm>

namespace tervona::encode {

namespace {
// Past any real sum of two logarithms, so an index from kZeroLog upward lands in the zero tail of
// FExpSums.
constexpr int kZeroLog = 512;
}  // namespace

TReedSolomonEncoder::TReedSolomonEncoder(const TGenericGF& field)
    : FField(&field), FCachedGenerators{field.GetOne()} {
    const int order = field.GetSize() - 1;
    // Two full periods: for a field of 256 elements, order 255 fills 510 entries, and the largest
    // sum of two logarithms, 254 + 254 = 508, still indexes a filled entry.
    for (int i = 0; i < 2 * order; ++i) FExpSums[i] = static_cast<std::uint8_t>(field.Exp(i % order));
}

const TGenericGFPoly& TReedSolomonEncoder::BuildGenerator(int degree) {
    while (static_cast<int>(FCachedGenerators.size()) <= degree) {
        const int d = static_cast<int>(FCachedGenerators.size());
        // In characteristic 2, minus is plus, so x - a^k is stored as the coefficients {1, a^k}.
        // Degree d adds the root a^(d - 1 + base) to the product cached for degree d - 1.
        const TGenericGFPoly factor(FField, {1, FField->Exp(d - 1 + FField->GetGeneratorBase())});
        FCachedGenerators.push_back(FCachedGenerators.back().Multiply(factor));
    }
    return FCachedGenerators[degree];
}

const std::vector<int>& TReedSolomonEncoder::GeneratorLogs(int degree) {
    // Resizing leaves a degree's slot empty until it is first asked for; an empty slot means the
    // logs have not been computed yet.
    if (static_cast<int>(FCachedGeneratorLogs.size()) <= degree) FCachedGeneratorLogs.resize(degree + 1);
    std::vector<int>& logs = FCachedGeneratorLogs[degree];
    if (logs.empty()) {
        const std::vector<int>& coefficients = BuildGenerator(degree).GetCoefficients();
        // Starts at 1: the generator is monic, so its leading 1 is implied by the shift-register
        // step.
        for (std::size_t i = 1; i < coefficients.size(); ++i) {
            logs.push_back(coefficients[i] == 0 ? kZeroLog : FField->Log(coefficients[i]));
        }
    }
    return logs;
}

void TReedSolomonEncoder::Encode(std::span<int> toEncode, int ecBytes) {
    if (ecBytes <= 0) return;
    const int dataBytes = static_cast<int>(toEncode.size()) - ecBytes;
    // When ecBytes fills the whole span, or more, there is no data and the span is left unchanged.
    if (dataBytes <= 0) return;
    const std::vector<int>& generatorLogs = GeneratorLogs(ecBytes);
    // Polynomial long division by the monic generator as a shift register:
    // the register holds the running remainder, highest degree first.
    const std::span<int> remainder = toEncode.subspan(dataBytes);
    // For example, 26 entries with ecBytes 7 give 19 data codewords, and the register is the last
    // 7 entries, cleared before the division starts.
    std::fill(remainder.begin(), remainder.end(), 0);
    for (int i = 0; i < dataBytes; ++i) {
        // The data codeword plus the register's top term is the next quotient coefficient; if it
        // is 0 there is nothing to subtract.
        const int factor = toEncode[i] ^ remainder[0];
        std::copy(remainder.begin() + 1, remainder.end(), remainder.begin());
        remainder[ecBytes - 1] = 0;
        if (factor == 0) continue;
        const int factorLog = FField->Log(factor);
        // factor * g_j, as a^(log factor + log g_j); a zero g_j reads the zero tail.
        for (int j = 0; j < ecBytes; ++j) remainder[j] ^= FExpSums[factorLog + generatorLogs[j]];
    }
}

}  // namespace tervona::encode
