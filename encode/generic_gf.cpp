/*
 * Builds the exponent and logarithm tables of a binary Galois field and does multiplication,
 * inversion and monomials through them. CreateQRCodeField256 keeps one shared field whose address
 * stays fixed for the polynomials that point at it.
 */
#include "encode/generic_gf.h"

namespace tervona::encode {

TGenericGF::TGenericGF(int primitive, int size, int generatorBase)
    : FSize(size), FPrimitive(primitive), FGeneratorBase(generatorBase),
      FZero(this, {0}), FOne(this, {1}) {
    // Powers of 2 come from repeated doubling, reduced by the primitive once they pass the field:
    // with 0x11D, 128 doubles to 256 and becomes 256 ^ 0x11D = 29.
    int x = 1;
    for (int i = 0; i < FSize; ++i) {
        FExpTable[i] = x;
        x *= 2;
        if (x >= FSize) x = (x ^ FPrimitive) & (FSize - 1);
    }
    for (int i = 0; i < FSize - 1; ++i) FLogTable[FExpTable[i]] = i;
}

int TGenericGF::Multiply(int a, int b) const {
    if (a == 0 || b == 0) return 0;
    // Logs add modulo 255 when the size is 256.
    return FExpTable[(FLogTable[a] + FLogTable[b]) % (FSize - 1)];
}

int TGenericGF::Inverse(int a) const {
    if (a == 0) return 0;
    // a^-1 = exp(255 - log a); for a = 1 this reads exp[255], which the doubling cycle has brought
    // back to 1.
    return FExpTable[FSize - 1 - FLogTable[a]];
}

TGenericGFPoly TGenericGF::BuildMonomial(int degree, int coefficient) const {
    if (coefficient == 0) return FZero;
    std::vector<int> coefficients(static_cast<std::size_t>(degree) + 1, 0);
    coefficients[0] = coefficient;
    return TGenericGFPoly(this, std::move(coefficients));
}

const TGenericGF& CreateQRCodeField256() {
    // The function-local static is built on first call, once, and stays put for its polynomials.
    static const TGenericGF field(0x11D, 256, 0);
    return field;
}

}  // namespace tervona::encode
