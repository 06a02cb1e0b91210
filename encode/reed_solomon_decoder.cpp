#include "encode/reed_solomon_decoder.h"

#include <array>
#include <vector>

#include "encode/generic_gf.h"

namespace tervona::encode {
namespace {

// Check codewords of one block never exceed 70 (a Code One block), so every
// polynomial of the decoder fits in these; a QR Code block has at most 30.
constexpr int kMaxCheckCodewords = 70;
constexpr int kMaxQrCheckCodewords = 30;
using Poly = std::array<int, kMaxCheckCodewords + 1>;  // lowest degree first

// Value of a polynomial (lowest degree first, `degree` its degree) at x.
int evaluate(const TGenericGF& field, const Poly& poly, int degree, int x) {
    int value = 0;
    for (int i = degree; i >= 0; --i) value = field.Multiply(value, x) ^ poly[std::size_t(i)];
    return value;
}

}  // namespace

int CorrectReedSolomonBlock(std::span<std::uint8_t> block, int ecCodewords, int maxErrors) {
    if (ecCodewords > kMaxQrCheckCodewords) return -1;
    return CorrectReedSolomonBlock(CreateQRCodeField256(), block, ecCodewords, maxErrors);
}

int CorrectReedSolomonBlock(const TGenericGF& field, std::span<std::uint8_t> block, int ecCodewords, int maxErrors) {
    const int base = field.GetGeneratorBase();
    const int n = int(block.size());
    if (ecCodewords < 1 || ecCodewords > kMaxCheckCodewords || n <= ecCodewords || n > 255) return -1;

    // Syndromes S_j = r(alpha^(base + j)); codeword 0 carries the highest
    // power.
    Poly syndromes{};
    bool clean = true;
    for (int j = 0; j < ecCodewords; ++j) {
        const int x = field.Exp((base + j) % 255);
        int value = 0;
        for (const std::uint8_t codeword : block) value = field.Multiply(value, x) ^ codeword;
        syndromes[std::size_t(j)] = value;
        clean = clean && value == 0;
    }
    if (clean) return 0;

    // Berlekamp-Massey: the shortest error locator Lambda generating the
    // syndromes.
    Poly locator{}, previous{};
    locator[0] = previous[0] = 1;
    int errors = 0;      // the locator's length L
    int shift = 1;       // steps since `previous` was last replaced
    int previousDiscrepancy = 1;
    for (int k = 0; k < ecCodewords; ++k) {
        int discrepancy = syndromes[std::size_t(k)];
        for (int i = 1; i <= errors; ++i)
            discrepancy ^= field.Multiply(locator[std::size_t(i)], syndromes[std::size_t(k - i)]);
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const int scale = field.Multiply(discrepancy, field.Inverse(previousDiscrepancy));
        const Poly before = locator;
        for (int i = 0; i + shift <= kMaxCheckCodewords; ++i)
            locator[std::size_t(i + shift)] ^= field.Multiply(scale, previous[std::size_t(i)]);
        if (2 * errors <= k) {
            errors = k + 1 - errors;
            previous = before;
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
    }
    if (errors > maxErrors || 2 * errors > ecCodewords) return -1;
    for (int i = errors + 1; i <= kMaxCheckCodewords; ++i)
        if (locator[std::size_t(i)] != 0) return -1;

    // Chien search: the roots of Lambda are the inverses of the error
    // locations X = alpha^p, p the power of the codeword's place. Every root
    // must lie inside the block.
    std::array<int, kMaxCheckCodewords> powers{};
    int found = 0;
    for (int p = 0; p < n && found <= errors; ++p) {
        if (evaluate(field, locator, errors, field.Exp((255 - p) % 255)) == 0) {
            if (found == errors) return -1;
            powers[std::size_t(found++)] = p;
        }
    }
    if (found != errors) return -1;

    // Forney: Omega = S * Lambda mod x^ec; the error at X is
    // X^(1 - base) * Omega(1/X) / Lambda'(1/X).
    Poly omega{};
    for (int i = 0; i < ecCodewords; ++i)
        for (int j = 0; j <= i && j <= errors; ++j)
            omega[std::size_t(i)] ^= field.Multiply(syndromes[std::size_t(i - j)], locator[std::size_t(j)]);
    Poly derivative{};
    for (int i = 1; i <= errors; i += 2) derivative[std::size_t(i - 1)] = locator[std::size_t(i)];
    std::vector<std::uint8_t> corrected(block.begin(), block.end());
    for (int e = 0; e < errors; ++e) {
        const int p = powers[std::size_t(e)];
        const int x = field.Exp(((1 - base) * p % 255 + 255) % 255);
        const int inverse = field.Exp((255 - p) % 255);
        const int denominator = evaluate(field, derivative, errors - 1, inverse);
        if (denominator == 0) return -1;
        const int value = field.Multiply(field.Multiply(x, evaluate(field, omega, ecCodewords - 1, inverse)),
                                         field.Inverse(denominator));
        if (value == 0) return -1;
        corrected[std::size_t(n - 1 - p)] ^= std::uint8_t(value);
    }

    // The corrected block must be a codeword.
    for (int j = 0; j < ecCodewords; ++j) {
        const int x = field.Exp((base + j) % 255);
        int value = 0;
        for (const std::uint8_t codeword : corrected) value = field.Multiply(value, x) ^ codeword;
        if (value != 0) return -1;
    }
    std::copy(corrected.begin(), corrected.end(), block.begin());
    return errors;
}

}  // namespace tervona::encode
