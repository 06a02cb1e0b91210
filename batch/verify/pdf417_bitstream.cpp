#include "batch/verify/pdf417_bitstream.h"

#include <cstdint>
#include <string_view>

namespace tervona::verify {
namespace {

constexpr int kTextLatch = 900;
constexpr int kByteLatch = 901;
constexpr int kNumericLatch = 902;
constexpr int kByteShift = 913;
constexpr int kByteLatchSixes = 924;
constexpr int kEciUser = 925;
constexpr int kEciGeneral = 926;
constexpr int kEciCharacterSet = 927;

// The sub-modes of text compaction and their characters by value; values
// 25 to 29 of a sub-mode are latches and shifts where its table has none.
enum class SubMode { Alpha, Lower, Mixed, Punctuation };
constexpr std::string_view kMixed = "0123456789&\r\t,:#-.$/+%*=^";
constexpr std::string_view kPunctuation = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

class TextDecoder {
public:
    // Adds the character of one value to `out`, or changes sub-mode; false
    // for a value with no meaning where it stands.
    bool value(int v, std::string& out) {
        const SubMode mode = shifted_ ? shift_ : mode_;
        shifted_ = false;
        switch (mode) {
        case SubMode::Alpha:
            if (v < 26) return out.push_back(char('A' + v)), true;
            return common(v, out, SubMode::Lower, SubMode::Mixed);
        case SubMode::Lower:
            if (v < 26) return out.push_back(char('a' + v)), true;
            if (v == 27) return shiftTo(SubMode::Alpha), true;
            return common(v, out, SubMode::Lower, SubMode::Mixed);
        case SubMode::Mixed:
            if (v < 25) return out.push_back(kMixed[std::size_t(v)]), true;
            if (v == 25) return mode_ = SubMode::Punctuation, true;
            if (v == 28) return mode_ = SubMode::Alpha, true;
            return common(v, out, SubMode::Lower, SubMode::Lower);
        case SubMode::Punctuation:
            if (v < 29) return out.push_back(kPunctuation[std::size_t(v)]), true;
            return mode_ = SubMode::Alpha, true;
        }
        return false;
    }
    void reset() { *this = TextDecoder(); }
    // A shift left pending at the end of a run of text codewords is padding.
    void dropShift() { shifted_ = false; }

private:
    // Space (26), the latch at 27 and 28 and the punctuation shift (29).
    bool common(int v, std::string& out, SubMode at27, SubMode at28) {
        if (v == 26) return out.push_back(' '), true;
        if (v == 27) return mode_ = at27, true;
        if (v == 28) return mode_ = at28, true;
        shiftTo(SubMode::Punctuation);
        return true;
    }
    void shiftTo(SubMode mode) {
        shifted_ = true;
        shift_ = mode;
    }

    SubMode mode_ = SubMode::Alpha;
    SubMode shift_ = SubMode::Alpha;
    bool shifted_ = false;
};

// The codewords from `at` up to the next mode codeword.
std::size_t runEnd(const std::vector<int>& data, std::size_t at) {
    while (at < data.size() && data[at] < kTextLatch) ++at;
    return at;
}

// Byte compaction: groups of five codewords hold six bytes; after 901 the
// last one to five codewords of the run hold one byte each.
bool bytes(const std::vector<int>& data, std::size_t from, std::size_t to, bool sixes, std::string& out) {
    const std::size_t count = to - from;
    std::size_t singles = 0;
    if (sixes) {
        if (count % 5 != 0) return false;
    } else {
        singles = count % 5 == 0 ? std::min<std::size_t>(count, 5) : count % 5;
    }
    std::size_t at = from;
    for (; at + singles < to; at += 5) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 5; ++i) value = value * 900 + std::uint64_t(data[at + i]);
        if (value >> 48) return false;
        for (int shift = 40; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xFF));
    }
    for (; at < to; ++at) {
        if (data[at] > 255) return false;
        out.push_back(char(data[at]));
    }
    return true;
}

// Numeric compaction: groups of up to fifteen codewords, each a number in
// base 900 whose decimal digits follow a leading 1.
bool digits(const std::vector<int>& data, std::size_t from, std::size_t to, std::string& out) {
    for (std::size_t group = from; group < to; group += 15) {
        std::string decimal = "0";  // least significant digit first
        for (std::size_t i = group; i < std::min(to, group + 15); ++i) {
            int carry = data[i];
            for (char& d : decimal) {
                const int v = (d - '0') * 900 + carry;
                d = char('0' + v % 10);
                carry = v / 10;
            }
            for (; carry > 0; carry /= 10) decimal.push_back(char('0' + carry % 10));
        }
        if (decimal.size() < 2 || decimal.back() != '1') return false;
        out.append(decimal.rbegin() + 1, decimal.rend());
    }
    return true;
}

}  // namespace

std::optional<std::string> pdf417Bytes(const std::vector<int>& data) {
    std::string out;
    TextDecoder text;
    bool inText = true;  // a symbol begins in text compaction
    std::size_t at = 0;
    while (at < data.size()) {
        const int codeword = data[at];
        if (codeword < kTextLatch) {
            if (!inText) return std::nullopt;
            if (!text.value(codeword / 30, out) || !text.value(codeword % 30, out)) return std::nullopt;
            ++at;
            continue;
        }
        ++at;
        switch (codeword) {
        case kTextLatch:
            inText = true;
            text.reset();
            break;
        case kByteLatch:
        case kByteLatchSixes:
        case kNumericLatch: {
            const std::size_t end = runEnd(data, at);
            const bool ok = codeword == kNumericLatch ? digits(data, at, end, out)
                                                      : bytes(data, at, end, codeword == kByteLatchSixes, out);
            if (!ok || end == at) return std::nullopt;
            at = end;
            inText = false;
            break;
        }
        case kByteShift:
            if (!inText || at >= data.size() || data[at] > 255) return std::nullopt;
            out.push_back(char(data[at++]));
            text.dropShift();
            break;
        case kEciCharacterSet:
        case kEciUser:
        case kEciGeneral: {
            const std::size_t needs = codeword == kEciGeneral ? 2 : 1;
            if (runEnd(data, at) < at + needs) return std::nullopt;
            at += needs;
            break;
        }
        default:  // Macro PDF417, reader initialisation, reserved
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace tervona::verify
