// The data of a symbol's segments taken apart: every mode as zbar hands it
// on, and every malformed stream refused.
#include "batch/verify/qr_bitstream.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "encode/bit_array.h"

namespace tervona::verify {
namespace {

// A stream as (value, bits) fields, padded to whole codewords with zeros.
std::vector<std::uint8_t> stream(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
    // Each (value, count) field is appended in turn, so a case spells out its stream field by
    // field.
    encode::TBitArray bits;
    for (const auto& [value, count] : fields) bits.AppendBits(value, count);
    // The vector starts zeroed, so any bits after the last field stay zero in the final codeword.
    std::vector<std::uint8_t> bytes(std::size_t(bits.GetSizeInBytes()), 0);
    bits.ToBytes(0, bytes, 0, int(bytes.size()));
    return bytes;
}

// A case whose bytes are nullopt is one that qrSegmentBytes must refuse; name becomes the test's
// name.
struct StreamCase {
    const char* name;
    std::vector<std::uint8_t> codewords;
    int version;
    std::optional<std::string> bytes;
};

// Each stream starts with a 4-bit mode field (1 numeric, 2 alphanumeric, 4 byte, 8 kanji, 7 ECI, 3
// structured append, 5 and 9 FNC1, 0 terminator), and count widths follow the version: 10 numeric
// bits at version 1 but 12 at 10, 16 byte bits at 27. In Gs1Separators the digits 1 and 2 wrap
// three % characters: the pair %% gives one %, the lone % gives the separator 0x1D, so "1%\x1D2".
// KanjiAsShiftJis: 0x0D9F is 18*0xC0+31, which makes 0x121F, plus 0x8140 gives 0x935F.
const StreamCase kStreams[] = {
    {"Empty", stream({{0, 4}}), 1, ""},
    {"NoTerminatorBeforeTheEnd", stream({{4, 4}, {1, 8}, {'A', 8}}), 1, "A"},
    {"NumericGroups", stream({{1, 4}, {5, 10}, {123, 10}, {45, 7}, {0, 4}}), 1, "12345"},
    {"NumericSingleDigit", stream({{1, 4}, {4, 10}, {987, 10}, {6, 4}, {0, 4}}), 1, "9876"},
    {"NumericCountAtVersion10", stream({{1, 4}, {3, 12}, {42, 10}, {0, 4}}), 10, "042"},
    {"Alphanumeric", stream({{2, 4}, {3, 9}, {10 * 45 + 36, 11}, {44, 6}, {0, 4}}), 1, "A :"},
    {"BytesAtVersion27", stream({{4, 4}, {2, 16}, {0xE4, 8}, {0x00, 8}, {0, 4}}), 27, std::string("\xE4\0", 2)},
    {"KanjiAsShiftJis", stream({{8, 4}, {2, 8}, {0x0D9F, 13}, {0x1AAA, 13}, {0, 4}}), 1, "\x93\x5F\xE4\xAA"},
    {"SegmentsOneAfterTheOther", stream({{1, 4}, {2, 10}, {12, 7}, {4, 4}, {1, 8}, {'x', 8}, {0, 4}}), 1, "12x"},
    {"EciOfUtf8", stream({{7, 4}, {26, 8}, {4, 4}, {2, 8}, {0xC3, 8}, {0xA9, 8}, {0, 4}}), 1, "\xC3\xA9"},
    {"Gs1Separators", stream({{5, 4}, {2, 4}, {5, 9}, {1 * 45 + 38, 11}, {38 * 45 + 38, 11}, {2, 6}, {0, 4}}), 1,
     "1%\x1D" "2"},
    // What zbar would not hand on unchanged is left to zbar.
    {"EciOfLatin1", stream({{7, 4}, {3, 8}, {4, 4}, {1, 8}, {0xE9, 8}, {0, 4}}), 1, std::nullopt},
    {"EciTwoBytes", stream({{7, 4}, {0x80 | 1, 8}, {0x2C, 8}, {4, 4}, {1, 8}, {'a', 8}, {0, 4}}), 1, std::nullopt},
    {"KanjiUnderUtf8", stream({{7, 4}, {26, 8}, {8, 4}, {1, 8}, {0x0D9F, 13}, {0, 4}}), 1, std::nullopt},
    {"StructuredAppend", stream({{3, 4}, {0x01, 8}, {0x5A, 8}, {4, 4}, {1, 8}, {'a', 8}, {0, 4}}), 1, std::nullopt},
    {"Fnc1SecondPosition", stream({{9, 4}, {37, 8}, {4, 4}, {1, 8}, {'a', 8}, {0, 4}}), 1, std::nullopt},
    // Malformed streams.
    {"UnknownMode", stream({{6, 4}, {0, 12}}), 1, std::nullopt},
    {"HanziMode", stream({{13, 4}, {1, 4}, {1, 8}, {0, 13}}), 1, std::nullopt},
    {"NumericGroupOver999", stream({{1, 4}, {3, 10}, {1000, 10}, {0, 4}}), 1, std::nullopt},
    {"NumericPairOver99", stream({{1, 4}, {2, 10}, {100, 7}, {0, 7}}), 1, std::nullopt},
    {"NumericDigitOver9", stream({{1, 4}, {1, 10}, {10, 4}, {0, 2}}), 1, std::nullopt},
    {"AlphanumericPairOutOfRange", stream({{2, 4}, {2, 9}, {45 * 45, 11}, {0, 8}}), 1, std::nullopt},
    {"AlphanumericSingleOutOfRange", stream({{2, 4}, {1, 9}, {45, 6}, {0, 5}}), 1, std::nullopt},
    {"ByteCountPastTheEnd", stream({{4, 4}, {200, 8}, {'a', 8}, {'b', 8}}), 1, std::nullopt},
    {"KanjiCountPastTheEnd", stream({{8, 4}, {9, 8}, {0, 13}}), 1, std::nullopt},
    {"CountCutShort", stream({{4, 4}, {0, 4}}), 10, std::nullopt},
    {"EciDesignatorCutShort", stream({{7, 4}, {0xC0, 8}, {0, 4}}), 1, std::nullopt},
    {"EciDesignatorOfFourBytes", stream({{7, 4}, {0xE0, 8}, {0, 24}}), 1, std::nullopt},
};

class SegmentBytes : public ::testing::TestWithParam<StreamCase> {};

TEST_P(SegmentBytes, AreTheSegmentsDataOrNothing) {
    // The whole optional is compared, so a refusal must be nullopt, and a reading must match byte
    // for byte, including the embedded zero in BytesAtVersion27.
    EXPECT_EQ(qrSegmentBytes(GetParam().codewords, GetParam().version), GetParam().bytes);
}

// Test names come straight from each case's name, so the names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, SegmentBytes, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

// Random codewords at every version: a reading or nothing, never a crash.
TEST(SegmentBytesHostile, RandomCodewordsNeverCrash) {
    // A fixed seed makes every run draw the same codewords, so a failure can be repeated.
    std::mt19937 random(7);
    for (int version = 1; version <= 40; ++version) {
        for (int trial = 0; trial < 50; ++trial) {
            // Lengths run from 0 to 199, so the empty stream is among the inputs.
            std::vector<std::uint8_t> codewords(random() % 200);
            for (std::uint8_t& codeword : codewords) codeword = std::uint8_t(random());
            const std::optional<std::string> bytes = qrSegmentBytes(codewords, version);
            // Three digits in ten bits at most.
            if (bytes) {
                // Ten codewords hold 80 bits, at most 24 digits, which is within the bound of 30.
                EXPECT_LE(bytes->size(), codewords.size() * 3);
            }
        }
    }
}

}  // namespace
}  // namespace tervona::verify
