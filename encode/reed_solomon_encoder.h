#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "encode/generic_gf.h"
#include "encode/generic_gf_poly.h"

namespace tervona::encode {

// Computes Reed-Solomon check codewords over a field. Generator polynomials
// are built once per degree and kept.
class TReedSolomonEncoder {
public:
    explicit TReedSolomonEncoder(const TGenericGF& field);

    // The product of (x - a^(i + base)) for i = 0 .. degree - 1.
    const TGenericGFPoly& BuildGenerator(int degree);

    // toEncode holds the data codewords followed by ecBytes entries that
    // receive the check codewords (the remainder of data * x^ecBytes divided
    // by the generator, highest degree first, zero-filled in front).
    void Encode(std::span<int> toEncode, int ecBytes);

private:
    const std::vector<int>& GeneratorLogs(int degree);

    const TGenericGF* FField;
    std::vector<TGenericGFPoly> FCachedGenerators;
    // Per degree: logarithms of the generator's coefficients after the
    // leading 1, kZeroLog where a coefficient is 0.
    std::vector<std::vector<int>> FCachedGeneratorLogs;
    // a^i for i below 510, then zeros, so that log + log needs no modulo and
    // a zero coefficient (kZeroLog) multiplies to 0 without a branch.
    std::array<std::uint8_t, 1024> FExpSums{};
};

}  // namespace tervona::encode
