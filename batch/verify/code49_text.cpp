#include "batch/verify/code49_text.h"

#include <array>

namespace tervona::verify {
namespace {

constexpr int kShift1 = 43;
constexpr int kShift2 = 44;
constexpr int kNumericShift = 48;  // also the padding character
constexpr char kGroupSeparator = '\x1D';

// The 43 alphanumeric characters by value.
constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The ASCII code of a character under Shift 1 and Shift 2, by the value of
// the character shifted; -1 where the shift gives nothing.
constexpr std::array<int, 43> kUnderShift1 = {
    39, 27, 28, 29, 30, 31, 33, 34, 35, 38,                                                       // 0-9
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,  // A-Z
    40, 41, 0,  42, 44, 58, -1};                                                                  // - . space $ / + %
constexpr std::array<int, 43> kUnderShift2 = {
    94,  59,  60,  61,  62,  63,  64,  91,  92,  93,                                              // 0-9
    97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122,                                                  // A-Z
    95,  96,  127, 123, 124, 125, 126};                                                           // - . space $ / + %

// Digits from a block of numeric characters (base 48: the numeric shift
// never appears inside a block); false for a block out of range.
bool appendDigits(const int* block, int size, std::string& bytes) {
    const auto digits = [&bytes](int value, int count) {
        std::string text(std::size_t(count), '0');
        for (int i = count - 1; i >= 0; --i, value /= 10) text[std::size_t(i)] = char('0' + value % 10);
        bytes += text;
    };
    if (size == 3) {
        const int value = block[0] * 48 * 48 + block[1] * 48 + block[2];
        if (value < 100000) digits(value, 5);
        else if (value < 110000) digits(value - 100000, 4);
        else return false;
    } else if (size == 2) {
        const int value = block[0] * 48 + block[1];
        if (value >= 1000) return false;
        digits(value, 3);
    } else {
        if (block[0] > 9) return false;
        digits(block[0], 1);
    }
    return true;
}

// The digits from `at` up to the next numeric shift or the end; the position
// after them, or -1 when a block is out of range.
int takeNumeric(const std::vector<int>& data, int at, std::string& bytes) {
    int end = at;
    while (end < int(data.size()) && data[std::size_t(end)] != kNumericShift) ++end;
    for (int from = at; from < end; from += 3)
        if (!appendDigits(data.data() + from, std::min(3, end - from), bytes)) return -1;
    return end;
}

// One alphanumeric character, under `shift` (0, 1 or 2); false when it
// cannot be one.
bool appendCharacter(int value, int shift, std::string& bytes) {
    if (value > 42) return false;
    const int code = shift == 0 ? kCharacters[value] : shift == 1 ? kUnderShift1[std::size_t(value)] : kUnderShift2[std::size_t(value)];
    if (code < 0) return false;
    bytes += char(code);
    return true;
}

}  // namespace

std::optional<std::string> code49Bytes(int mode, const std::vector<int>& data) {
    if (mode != 0 && mode != 2 && mode != 4 && mode != 5) return std::nullopt;
    // Padding fills the symbol after the data: numeric shifts leading nowhere.
    std::vector<int> values = data;
    while (!values.empty() && values.back() == kNumericShift) values.pop_back();
    std::string bytes;
    int at = 0;
    int shift = mode == 4 ? 1 : mode == 5 ? 2 : 0;
    if (mode == 2) {
        at = takeNumeric(values, 0, bytes);
        if (at < 0) return std::nullopt;
    }
    while (at < int(values.size())) {
        const int value = values[std::size_t(at++)];
        if (value < 0 || value > kNumericShift) return std::nullopt;
        if (shift != 0 || value < kShift1) {
            if (!appendCharacter(value, shift, bytes)) return std::nullopt;
            shift = 0;
        } else if (value == kShift1 || value == kShift2) {
            shift = value == kShift1 ? 1 : 2;
        } else if (value == kCode49Fnc1) {
            if (at > 1) bytes += kGroupSeparator;
        } else if (value == kNumericShift) {
            at = takeNumeric(values, at, bytes);
            if (at < 0) return std::nullopt;
            ++at;  // past the shift back, if any
        } else {
            return std::nullopt;
        }
    }
    if (shift != 0) return std::nullopt;
    return bytes;
}

}  // namespace tervona::verify
