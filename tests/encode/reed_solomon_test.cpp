/*
 * The GF(256) field of QR codes and the Reed-Solomon encoder are checked against arithmetic
 * written out independently. SlowMultiply and SlowPower compute products by shift and reduce, and
 * these reference values are compared with the field's tables, with listed generator polynomials,
 * with generators multiplied out root by root and with check bytes from known symbols. Other tests
 * check that check bytes equal the remainder of polynomial division, and that polynomials divide
 * exactly and drop leading zeros.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encode/generic_gf.h"
#include "encode/generic_gf_poly.h"
#include "encode/reed_solomon_encoder.h"

namespace tervona::encode {
namespace {

// Field product computed the long way (shift and reduce by 0x11D), so the
// table-driven field is checked against arithmetic it doesn't share.
int SlowMultiply(int a, int b) {
    // Shift-and-add product: each set bit of b adds the current a, and a is doubled and reduced
    // whenever it reaches bit 8. For example 0x80 * 2 shifts to 0x100, and 0x100 ^ 0x11D = 0x1D =
    // 29, which is why Exp(8) is expected to be 29.
    int product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a <<= 1;
        if (a & 0x100) a ^= 0x11D;
    }
    return product;
}

// alpha^exponent as exponent repeated doublings; SlowPower(0) is 1.
int SlowPower(int exponent) {
    int value = 1;
    for (int i = 0; i < exponent; ++i) value = SlowMultiply(value, 2);
    return value;
}

// Takes data by value and appends ecBytes zero slots for Encode to fill, then returns only those
// slots; 16 data bytes with 10 check bytes returns entries 16 to 25.
std::vector<int> CheckBytes(std::vector<int> data, int ecBytes) {
    TReedSolomonEncoder encoder(CreateQRCodeField256());
    data.resize(data.size() + ecBytes, 0);
    encoder.Encode(data, ecBytes);
    return std::vector<int>(data.end() - ecBytes, data.end());
}

TEST(GaloisField, TablesAndProductsMatchTheFieldOfQrCode) {
    const TGenericGF& field = CreateQRCodeField256();
    EXPECT_EQ(field.Exp(0), 1);
    EXPECT_EQ(field.Exp(8), 29);
    // The nonzero elements form a cyclic group of order 255, so alpha^255 wraps back to 1.
    EXPECT_EQ(field.Exp(255), 1);
    // All 65536 pairs are compared, zero operands included.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) ASSERT_EQ(field.Multiply(a, b), SlowMultiply(a, b)) << a << " * " << b;
    }
    // Zero has no inverse; the test pins the field's answer for it at 0.
    EXPECT_EQ(field.Inverse(0), 0);
    EXPECT_EQ(field.Inverse(1), 1);
    for (int a = 1; a < 256; ++a) EXPECT_EQ(field.Multiply(a, field.Inverse(a)), 1) << a;
}

struct GeneratorCase {
    int degree;
    // The list has degree + 1 entries, and a leading exponent of 0 makes the polynomial monic.
    std::vector<int> exponents;  // of alpha, highest degree first
};

class GeneratorPolynomial : public ::testing::TestWithParam<GeneratorCase> {};

// Generator polynomials as ISO/IEC 18004 Annex A lists them.
INSTANTIATE_TEST_SUITE_P(
    Standard, GeneratorPolynomial,
    ::testing::Values(GeneratorCase{7, {0, 87, 229, 146, 149, 238, 102, 21}},
                      GeneratorCase{10, {0, 251, 67, 46, 61, 118, 70, 64, 94, 32, 45}},
                      GeneratorCase{13, {0, 74, 152, 176, 100, 86, 100, 106, 104, 130, 218, 206, 140, 78}},
                      GeneratorCase{15, {0, 8, 183, 61, 91, 202, 37, 51, 58, 58, 237, 140, 124, 5, 99, 105}}));

TEST_P(GeneratorPolynomial, HasTheListedCoefficients) {
    TReedSolomonEncoder encoder(CreateQRCodeField256());
    std::vector<int> expected;
    for (const int exponent : GetParam().exponents) expected.push_back(SlowPower(exponent));
    EXPECT_EQ(encoder.BuildGenerator(GetParam().degree).GetCoefficients(), expected);
}

// Builds (x + alpha^0)(x + alpha^1)... one root at a time up to degree 68. Addition in GF(2^8) is
// XOR, so x - r and x + r are the same factor.
TEST(GeneratorPolynomial, EveryDegreeIsTheProductOfItsRoots) {
    TReedSolomonEncoder encoder(CreateQRCodeField256());
    std::vector<int> product{1};
    for (int degree = 1; degree <= 68; ++degree) {
        // product *= (x + alpha^(degree - 1)), written out by hand.
        const int root = SlowPower(degree - 1);
        std::vector<int> next(product.size() + 1, 0);
        for (std::size_t i = 0; i < product.size(); ++i) {
            // Coefficients run from the highest degree down, so product[i] * x lands at next[i]
            // and product[i] * root at next[i + 1]; the first step turns {1} into {1, 1}.
            next[i] ^= product[i];
            next[i + 1] ^= SlowMultiply(product[i], root);
        }
        product = next;
        ASSERT_EQ(encoder.BuildGenerator(degree).GetCoefficients(), product) << "degree " << degree;
    }
}

struct CheckBytesCase {
    const char* what;
    std::vector<int> data;
    int ecBytes;
    std::vector<int> expected;
};

class ReedSolomonCheckBytes : public ::testing::TestWithParam<CheckBytesCase> {};

// leading_zeros has the same check bytes as annex_i because leading zero coefficients don't change
// the data polynomial, and all-zero data has an all-zero remainder.
INSTANTIATE_TEST_SUITE_P(
    Vectors, ReedSolomonCheckBytes,
    ::testing::Values(
        // "01234567" at version 1-M (ISO/IEC 18004 Annex I).
        CheckBytesCase{"annex_i", {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11},
                       10, {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
        CheckBytesCase{"zeros", {0, 0, 0, 0, 0}, 7, {0, 0, 0, 0, 0, 0, 0}},
        CheckBytesCase{"leading_zeros",
                       {0, 0, 0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11},
                       10, {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
        // "HELLO WORLD" at version 1-Q.
        CheckBytesCase{"hello_world_1q", {0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D, 0x43, 0x40, 0xEC, 0x11, 0xEC},
                       13, {0xA8, 0x48, 0x16, 0x52, 0xD9, 0x36, 0x9C, 0x00, 0x2E, 0x0F, 0xB4, 0x7A, 0x10}}),
    [](const auto& info) { return info.param.what; });

TEST_P(ReedSolomonCheckBytes, AreTheRemainderOfTheData) {
    EXPECT_EQ(CheckBytes(GetParam().data, GetParam().ecBytes), GetParam().expected);
}

// Expected check bytes are the remainder of data * x^ecBytes divided by the generator. The
// remainder drops its leading zeros, so it is right-aligned into ecBytes zeros; a remainder of {3,
// 7} with ecBytes 5 becomes {0, 0, 0, 3, 7}, and a zero remainder stays all zeros.
TEST(ReedSolomonCheckBytes, EqualTheRemainderOfPolynomialDivision) {
    const TGenericGF& field = CreateQRCodeField256();
    TReedSolomonEncoder encoder(field);
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // ecBytes ranges from 1 to 30 and data length from 1 to 150.
        const int ecBytes = 1 + static_cast<int>(random() % 30);
        std::vector<int> data(1 + random() % 150);
        for (int& codeword : data) codeword = static_cast<int>(random() % 256);
        const TGenericGFPoly info = TGenericGFPoly(&field, data).MultiplyByMonomial(ecBytes, 1);
        const TGenericGFPoly remainder = info.Divide(encoder.BuildGenerator(ecBytes)).second;
        std::vector<int> expected(ecBytes, 0);
        const std::vector<int>& coefficients = remainder.GetCoefficients();
        if (!remainder.IsZero()) std::copy(coefficients.begin(), coefficients.end(), expected.end() - coefficients.size());
        ASSERT_EQ(CheckBytes(data, ecBytes), expected) << "trial " << trial;
    }
}

TEST(ReedSolomonCheckBytes, NothingToDoLeavesTheArrayAlone) {
    TReedSolomonEncoder encoder(CreateQRCodeField256());
    std::vector<int> noData{9, 8, 7};
    // Three entries with three check bytes leave no data codewords, and zero check bytes leave
    // nothing to compute; Encode must leave both arrays unchanged.
    encoder.Encode(noData, 3);
    EXPECT_EQ(noData, (std::vector<int>{9, 8, 7}));
    std::vector<int> noCheck{9, 8, 7};
    encoder.Encode(noCheck, 0);
    EXPECT_EQ(noCheck, (std::vector<int>{9, 8, 7}));
}

TEST(Polynomial, DivisionGivesQuotientAndRemainder) {
    const TGenericGF& field = CreateQRCodeField256();
    std::mt19937 random(11);
    for (int trial = 0; trial < 100; ++trial) {
        std::vector<int> a(1 + random() % 40), b(1 + random() % 10);
        for (int& c : a) c = static_cast<int>(random() % 256);
        for (int& c : b) c = static_cast<int>(random() % 256);
        // A nonzero leading coefficient keeps the divisor's degree at b.size() - 1, so dividing by
        // a zero polynomial can't occur.
        b[0] = 1 + static_cast<int>(random() % 255);
        const TGenericGFPoly dividend(&field, a), divisor(&field, b);
        const auto [quotient, remainder] = dividend.Divide(divisor);
        EXPECT_TRUE(remainder.IsZero() || remainder.GetDegree() < divisor.GetDegree());
        // Checks quotient * divisor + remainder == dividend exactly, including the normalised
        // coefficient list.
        EXPECT_EQ(quotient.Multiply(divisor).AddOrSubtract(remainder).GetCoefficients(), dividend.GetCoefficients());
    }
}

TEST(Polynomial, DropsLeadingZerosAndKeepsZeroAsOneCoefficient) {
    const TGenericGF& field = CreateQRCodeField256();
    EXPECT_EQ(TGenericGFPoly(&field, {0, 0, 5, 0}).GetCoefficients(), (std::vector<int>{5, 0}));
    EXPECT_EQ(TGenericGFPoly(&field, {0, 0, 0}).GetCoefficients(), (std::vector<int>{0}));
    EXPECT_TRUE(field.BuildMonomial(3, 0).IsZero());
    EXPECT_EQ(field.BuildMonomial(2, 7).GetCoefficients(), (std::vector<int>{7, 0, 0}));
}

}  // namespace
}  // namespace tervona::encode
