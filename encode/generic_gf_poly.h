#pragma once

#include <utility>
#include <vector>

namespace tervona::encode {

class TGenericGF;

// A polynomial over a TGenericGF, coefficients highest degree first. The first
// coefficient is non-zero unless the polynomial is zero, which is exactly (0).
// A value: the field it refers to outlives it.
class TGenericGFPoly {
public:
    TGenericGFPoly(const TGenericGF* field, std::vector<int> coefficients);

    const std::vector<int>& GetCoefficients() const { return FCoefficients; }
    int GetDegree() const { return static_cast<int>(FCoefficients.size()) - 1; }
    bool IsZero() const { return FCoefficients[0] == 0; }
    int GetCoefficient(int degree) const { return FCoefficients[FCoefficients.size() - 1 - degree]; }

    TGenericGFPoly AddOrSubtract(const TGenericGFPoly& other) const;
    TGenericGFPoly Multiply(const TGenericGFPoly& other) const;
    TGenericGFPoly MultiplyByMonomial(int degree, int coefficient) const;
    // (quotient, remainder); other is not zero.
    std::pair<TGenericGFPoly, TGenericGFPoly> Divide(const TGenericGFPoly& other) const;

private:
    const TGenericGF* FField;
    std::vector<int> FCoefficients;
};

}  // namespace tervona::encode
