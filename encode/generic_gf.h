#pragma once

#include <array>
#include <cstdint>

#include "encode/generic_gf_poly.h"

namespace tervona::encode {

// A Galois field GF(2^8) given by its primitive polynomial. The tables are
// built when the field is made; a field never changes afterwards, so one
// instance serves every block of every symbol.
class TGenericGF {
public:
    TGenericGF(int primitive, int size, int generatorBase);
    // Its polynomials point at it: a field stays where it was made.
    TGenericGF(const TGenericGF&) = delete;
    TGenericGF& operator=(const TGenericGF&) = delete;

    int AddOrSubtract(int a, int b) const { return a ^ b; }
    int Exp(int a) const { return FExpTable[a]; }
    // Discrete logarithm of a non-zero element.
    int Log(int a) const { return FLogTable[a]; }
    int Multiply(int a, int b) const;
    // 0 for 0, which has no inverse.
    int Inverse(int a) const;

    const TGenericGFPoly& GetZero() const { return FZero; }
    const TGenericGFPoly& GetOne() const { return FOne; }
    int GetSize() const { return FSize; }
    int GetGeneratorBase() const { return FGeneratorBase; }
    TGenericGFPoly BuildMonomial(int degree, int coefficient) const;

private:
    int FSize;
    int FPrimitive;
    int FGeneratorBase;
    std::array<int, 256> FExpTable{};
    std::array<int, 256> FLogTable{};
    TGenericGFPoly FZero;
    TGenericGFPoly FOne;
};

// The field of QR Code: primitive x^8 + x^4 + x^3 + x^2 + 1 (0x11D), base 0.
const TGenericGF& CreateQRCodeField256();

}  // namespace tervona::encode
