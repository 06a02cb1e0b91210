// The parts of the PDF417 reader on their own: the codeword table, the
// Reed-Solomon correction over 929 elements and the compaction modes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/verify/pdf417_bitstream.h"
#include "batch/verify/pdf417_codewords.h"
#include "batch/verify/pdf417_correction.h"

namespace tervona::verify {
namespace {

TEST(Pdf417Codewords, EveryPatternNamesItsClusterAndValue) {
    for (int cluster = 0; cluster < 3; ++cluster)
        for (int value = 0; value < 929; ++value) {
            const Pdf417Codeword found = pdf417Codeword(pdf417Modules(cluster, value));
            ASSERT_EQ(found.value, value) << cluster;
            ASSERT_EQ(found.cluster, cluster) << value;
        }
    EXPECT_EQ(pdf417Codeword(0x1FFFE).value, -1);  // one bar of 16 modules
    EXPECT_EQ(pdf417Codeword(kPdf417Start).value, -1);
}

// A word of `data` codewords with `check` check codewords that correct it:
// the check codewords found by solving with every one of them erased.
std::vector<int> codeword(std::vector<int> data, int check) {
    std::vector<int> erased;
    for (int i = 0; i < check; ++i) {
        erased.push_back(int(data.size()));
        data.push_back(0);
    }
    EXPECT_GE(correctPdf417Codewords(data, check, erased, 0), 0);
    return data;
}

struct Damage {
    int check;
    int erasures;
    int errors;
    int reserved;
    bool corrected;
};

class Pdf417Correction : public ::testing::TestWithParam<Damage> {};

TEST_P(Pdf417Correction, CorrectsWithinTheBudgetOnly) {
    const Damage damage = GetParam();
    std::mt19937 random(unsigned(damage.check * 1000 + damage.erasures * 10 + damage.errors));
    std::vector<int> data;
    for (int i = 0; i < 40; ++i) data.push_back(int(random() % 929));
    const std::vector<int> clean = codeword(data, damage.check);
    std::vector<int> word = clean;
    std::vector<int> erasures;
    for (int k = 0; k < damage.erasures + damage.errors; ++k) {
        const int position = 2 * k + 1;
        word[std::size_t(position)] = (word[std::size_t(position)] + 1 + k) % 929;
        if (k < damage.erasures) erasures.push_back(position);
    }
    const int changed = correctPdf417Codewords(word, damage.check, erasures, damage.reserved);
    if (damage.corrected) {
        EXPECT_EQ(changed, damage.erasures + damage.errors);
        EXPECT_EQ(word, clean);
    } else {
        EXPECT_EQ(changed, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ErrorsAndErasures, Pdf417Correction,
    ::testing::Values(Damage{8, 0, 0, 2, true}, Damage{8, 0, 3, 2, true}, Damage{8, 6, 0, 2, true},
                      Damage{8, 2, 2, 2, true}, Damage{8, 0, 4, 2, false}, Damage{8, 7, 0, 2, false},
                      Damage{8, 3, 2, 2, false}, Damage{64, 20, 20, 2, true}, Damage{64, 0, 31, 2, true},
                      Damage{64, 0, 32, 2, false}, Damage{2, 0, 1, 2, false}, Damage{2, 0, 1, 0, true}));

std::string bytesOf(const std::vector<int>& data) { return pdf417Bytes(data).value_or("<nothing>"); }

TEST(Pdf417Bitstream, TakesEachCompactionApart) {
    // Text: "AB" then latch to lower "cd", shift to punctuation "!", space.
    EXPECT_EQ(bytesOf({0 * 30 + 1, 27 * 30 + 2, 3 * 30 + 29, 10 * 30 + 26}), "ABcd! ");
    // Text, a shifted byte, text again in the sub-mode it had; the
    // punctuation shift padding the text before the byte is no shift after it.
    EXPECT_EQ(bytesOf({27 * 30 + 0, 913, 200, 1 * 30 + 29}), std::string("a\xC8") + "b");
    EXPECT_EQ(bytesOf({0 * 30 + 29, 913, 175, 29 * 30 + 20}), std::string("A\xAF") + "\"");
    // Byte compaction: six bytes in five codewords after 924; after 901 the
    // last codewords one byte each.
    EXPECT_EQ(bytesOf({924, 0, 0, 0, 0, 65}), std::string("\0\0\0\0\0A", 6));
    EXPECT_EQ(bytesOf({901, 0, 0, 0, 0, 65, 66, 67}), std::string("\0\0\0\0\0A", 6) + "BC");
    EXPECT_EQ(bytesOf({901, 72, 73, 74, 75, 76}), "HIJKL");
    // Numeric: 1000 in base 900 after the leading 1 is "000".
    EXPECT_EQ(bytesOf({902, 1, 100}), "000");
    // An ECI designator passes over; padding latches add nothing.
    EXPECT_EQ(bytesOf({927, 26, 0 * 30 + 1, 900, 900}), "AB");
}

TEST(Pdf417Bitstream, RefusesWhatDoesNotAddUp) {
    for (const std::vector<int>& data : std::vector<std::vector<int>>{
             {928, 111, 100},          // Macro PDF417 control block
             {1, 922},                 // Macro PDF417 terminator
             {921, 1},                 // reader initialisation
             {910, 1},                 // reserved
             {901, 256},               // a byte above 255
             {924, 1, 2, 3},           // 924 bytes not in fives
             {924, 899, 899, 899, 899, 899},  // five codewords above 2^48
             {902, 0, 5},              // a number without its leading 1
             {927},                    // ECI without its number
             {913},                    // byte shift without its byte
         })
        EXPECT_EQ(pdf417Bytes(data), std::nullopt) << data.front();
}

}  // namespace
}  // namespace tervona::verify
