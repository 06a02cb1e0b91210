#include "batch/verify/code16k_text.h"

namespace tervona::verify {
namespace {

enum class CodeSet { A, B, C };

constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kFnc1 = 102;
constexpr int kPad = 103;
constexpr char kGroupSeparator = '\x1D';

// Reads the values one at a time, keeping the code set and what a shift,
// an FNC4 or the mode left pending for the next characters.
class Decoder {
public:
    explicit Decoder(int mode) {
        set_ = mode == 0 ? CodeSet::A : (mode == 1 || mode == 3) ? CodeSet::B : CodeSet::C;
        leadingB_ = mode == 5 ? 1 : mode == 6 ? 2 : 0;
    }

    bool take(int value) {
        if (padding_) return value == kPad;
        if (value == kPad) return padding_ = !pending();
        const CodeSet here = leadingB_ > 0 ? CodeSet::B : shift_ ? (set_ == CodeSet::A ? CodeSet::B : CodeSet::A) : set_;
        return here == CodeSet::C ? takeDigits(value) : takeCharacter(here, value);
    }

    // Everything pending was used.
    bool complete() const { return !pending() && leadingB_ == 0; }
    std::string bytes;

private:
    bool pending() const { return shift_ || upper_; }

    bool takeDigits(int value) {
        if (value < 100) {
            bytes += char('0' + value / 10);
            bytes += char('0' + value % 10);
            return true;
        }
        if (value == kFnc1) return separate();
        if (value == 100 || value == 101) set_ = value == 100 ? CodeSet::B : CodeSet::A;
        return value == 100 || value == 101;
    }

    bool takeCharacter(CodeSet here, int value) {
        if (value < 96) {
            int code = here == CodeSet::A && value >= 64 ? value - 64 : value + 32;
            if (upper_ != upperLatched_) code += 128;
            bytes += char(code);
            upper_ = shift_ = false;
            if (leadingB_ > 0) --leadingB_;
            return true;
        }
        const bool fnc4 = (here == CodeSet::A && value == 101) || (here == CodeSet::B && value == 100);
        if (fnc4) {
            if (shift_) return false;
            // Two in a row change every following character.
            if (upper_) upperLatched_ = !upperLatched_;
            upper_ = !upper_;
            return true;
        }
        if (value == kShift) return set_ != CodeSet::C && leadingB_ == 0 && !pending() && (shift_ = true);
        if (value == kFnc1) return !pending() && separate();
        // A change of code set: 99 to C, 100 in A to B, 101 in B to A.
        if (pending() || leadingB_ > 0 || value > 101 || value < kCodeC) return false;
        set_ = value == kCodeC ? CodeSet::C : here == CodeSet::A ? CodeSet::B : CodeSet::A;
        return true;
    }

    // FNC1 first says what kind of data follows; it holds none itself.
    bool separate() {
        if (!bytes.empty()) bytes += kGroupSeparator;
        return true;
    }

    CodeSet set_;
    int leadingB_ = 0;
    bool shift_ = false;
    bool upper_ = false;
    bool upperLatched_ = false;
    bool padding_ = false;
};

}  // namespace

std::optional<std::string> code16kBytes(int mode, const std::vector<int>& data) {
    if (mode < 0 || mode > 6) return std::nullopt;
    Decoder decoder(mode);
    for (int value : data)
        if (value < 0 || !decoder.take(value)) return std::nullopt;
    if (!decoder.complete()) return std::nullopt;
    return decoder.bytes;
}

}  // namespace tervona::verify
