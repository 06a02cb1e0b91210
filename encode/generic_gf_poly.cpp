/*
 * Does polynomial arithmetic over a TGenericGF, with XOR as coefficient addition. Each result goes
 * through the constructor. The constructor strips leading zeros, so degree, leading coefficient
 * and IsZero stay right after terms cancel.
 */
#include "encode/generic_gf_poly.h"

#include <algorithm>

#include "encode/generic_gf.h"

namespace tervona::encode {

TGenericGFPoly::TGenericGFPoly(const TGenericGF* field, std::vector<int> coefficients)
    : FField(field), FCoefficients(std::move(coefficients)) {
    const auto firstNonZero = std::find_if(FCoefficients.begin(), FCoefficients.end(),
                                           [](int c) { return c != 0; });
    // An empty or all-zero vector becomes exactly (0).
    if (firstNonZero == FCoefficients.end()) {
        FCoefficients.assign(1, 0);
    } else {
        FCoefficients.erase(FCoefficients.begin(), firstNonZero);
    }
}

TGenericGFPoly TGenericGFPoly::AddOrSubtract(const TGenericGFPoly& other) const {
    if (IsZero()) return other;
    if (other.IsZero()) return *this;
    // Coefficients are aligned at the constant term: {1,2,3} + {4,5} gives {1, 2^4, 3^5} =
    // {1,6,6}. A cancelled leading term is stripped by the constructor.
    const auto& smaller = FCoefficients.size() < other.FCoefficients.size() ? FCoefficients : other.FCoefficients;
    std::vector<int> sum = FCoefficients.size() < other.FCoefficients.size() ? other.FCoefficients : FCoefficients;
    const std::size_t offset = sum.size() - smaller.size();
    for (std::size_t i = 0; i < smaller.size(); ++i) sum[offset + i] ^= smaller[i];
    return TGenericGFPoly(FField, std::move(sum));
}

TGenericGFPoly TGenericGFPoly::Multiply(const TGenericGFPoly& other) const {
    if (IsZero() || other.IsZero()) return FField->GetZero();
    // Each pair of terms adds its product into degree i + j.
    std::vector<int> product(FCoefficients.size() + other.FCoefficients.size() - 1, 0);
    for (std::size_t i = 0; i < FCoefficients.size(); ++i) {
        for (std::size_t j = 0; j < other.FCoefficients.size(); ++j) {
            product[i + j] ^= FField->Multiply(FCoefficients[i], other.FCoefficients[j]);
        }
    }
    return TGenericGFPoly(FField, std::move(product));
}

TGenericGFPoly TGenericGFPoly::MultiplyByMonomial(int degree, int coefficient) const {
    if (coefficient == 0) return FField->GetZero();
    // Appending degree zeros at the low end multiplies by x^degree.
    std::vector<int> product(FCoefficients.size() + degree, 0);
    for (std::size_t i = 0; i < FCoefficients.size(); ++i) {
        product[i] = FField->Multiply(FCoefficients[i], coefficient);
    }
    return TGenericGFPoly(FField, std::move(product));
}

std::pair<TGenericGFPoly, TGenericGFPoly> TGenericGFPoly::Divide(const TGenericGFPoly& other) const {
    TGenericGFPoly quotient = FField->GetZero();
    TGenericGFPoly remainder = *this;
    const int inverseLeading = FField->Inverse(other.GetCoefficient(other.GetDegree()));
    // The zero check stops a loop that would never end: zero has degree 0, so with a constant
    // divisor the degree test alone stays true. For example, x^2 / (x + 1) takes two steps and
    // gives quotient x + 1 and remainder 1.
    while (remainder.GetDegree() >= other.GetDegree() && !remainder.IsZero()) {
        const int degreeDifference = remainder.GetDegree() - other.GetDegree();
        // The scale makes the subtracted term cancel the remainder's leading coefficient.
        const int scale = FField->Multiply(remainder.GetCoefficient(remainder.GetDegree()), inverseLeading);
        quotient = quotient.AddOrSubtract(FField->BuildMonomial(degreeDifference, scale));
        remainder = remainder.AddOrSubtract(other.MultiplyByMonomial(degreeDifference, scale));
    }
    return {quotient, remainder};
}

}  // namespace tervona::encode
