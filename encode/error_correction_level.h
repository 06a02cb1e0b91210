#pragma once

namespace tervona::encode {

// The error-correction level of a symbol. Bits are the two format bits
// (1 = L). This system only makes level L: Ordinal, the row of the per-version
// block table, is that of L whatever Bits hold.
class TErrorCorrectionLevel {
public:
    TErrorCorrectionLevel() = default;
    explicit TErrorCorrectionLevel(int bits) : FBits(bits) {}

    int Bits() const { return FBits; }
    int Ordinal() const { return 0; }
    void Assign(const TErrorCorrectionLevel& source) { FBits = source.FBits; }

private:
    int FBits = 1;
};

}  // namespace tervona::encode
