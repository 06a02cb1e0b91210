#include "batch/verify/code_one_bitstream.h"

namespace tervona::verify {
namespace {

// Codewords of the ASCII mode that are not characters.
constexpr int kPad = 129;
constexpr int kFirstDoubleDigit = 130;
constexpr int kLastDoubleDigit = 229;
constexpr int kLatchC40 = 230;
constexpr int kLatchByte = 231;
constexpr int kUpperShift = 235;
constexpr int kLatchEdi = 238;
constexpr int kLatchText = 239;
// A codeword whose high four bits are all set latches to Decimal; its low
// four bits are the first of the Decimal bits.
constexpr int kFirstDecimalLatch = 240;
// Ends a run of triplets (C40, Text, EDI) where a pair of codewords would
// begin.
constexpr int kUnlatch = 255;

enum class Triplets { C40, Text, Edi };

class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> codewords) : words_(codewords) {}

    std::optional<std::string> read() {
        while (next_ < words_.size())
            if (!readAscii()) return std::nullopt;
        return std::move(bytes_);
    }

private:
    std::size_t left() const { return words_.size() - next_; }

    // FNC1 first says what kind of data follows and holds no byte; later
    // ones separate the fields of a GS1 element string.
    bool separate() {
        if (next_ > 1) bytes_ += '\x1D';
        return true;
    }

    // One ASCII codeword and whatever it latches to.
    bool readAscii() {
        const int word = words_[next_++];
        if (word >= 1 && word < kPad) {
            bytes_ += char(word - 1);
        } else if (word == kPad) {
            for (; next_ < words_.size(); ++next_)
                if (words_[next_] != kPad) return false;
        } else if (word >= kFirstDoubleDigit && word <= kLastDoubleDigit) {
            const int pair = word - kFirstDoubleDigit;
            bytes_ += char('0' + pair / 10);
            bytes_ += char('0' + pair % 10);
        } else if (word == kUpperShift) {
            if (left() == 0 || words_[next_] < 1 || words_[next_] >= kPad) return false;
            bytes_ += char(words_[next_++] - 1 + 128);
        } else if (word == kLatchC40 || word == kLatchText || word == kLatchEdi) {
            return readTriplets(word == kLatchC40 ? Triplets::C40 : word == kLatchText ? Triplets::Text : Triplets::Edi);
        } else if (word == kLatchByte) {
            return readByteField();
        } else if (word >= kFirstDecimalLatch) {
            return readDecimal((next_ - 1) * 8 + 4);
        } else if (word == kCodeOneFnc1) {
            return separate();
        } else {
            return false;  // 0, structured append, reader programming
        }
        return true;
    }

    // Pairs of codewords of three values each, until an unlatch; the last
    // data codeword on its own is read as ASCII.
    bool readTriplets(Triplets set) {
        shift_ = 0;
        upper_ = false;
        while (left() > 0) {
            if (left() == 1) {
                if (words_[next_] == kUnlatch) ++next_;
                return shift_ == 0 && !upper_;
            }
            const int first = words_[next_++];
            if (first == kUnlatch) return shift_ == 0 && !upper_;
            const int packed = first * 256 + words_[next_++] - 1;
            if (packed < 0 || packed >= 40 * 40 * 40) return false;
            for (const int value : {packed / 1600, packed / 40 % 40, packed % 40})
                if (!(set == Triplets::Edi ? takeEdi(value) : takeC40OrText(value, set == Triplets::Text))) return false;
        }
        // The symbol may end on a shift that pads the last triplet.
        return !upper_;
    }

    bool takeEdi(int value) {
        static constexpr char kFirst[] = {'\r', '*', '>', ' '};
        if (value < 4) bytes_ += kFirst[value];
        else if (value < 14) bytes_ += char('0' + value - 4);
        else bytes_ += char('A' + value - 14);
        return true;
    }

    bool takeC40OrText(int value, bool text) {
        const int shift = shift_;
        shift_ = 0;
        int character = -1;
        if (shift == 0) {
            if (value < 3) shift_ = value + 1;
            else if (value == 3) character = ' ';
            else if (value < 14) character = '0' + value - 4;
            else character = (text ? 'a' : 'A') + value - 14;
        } else if (shift == 1) {
            if (value > 31) return false;
            character = value;
        } else if (shift == 2) {
            if (value < 15) character = '!' + value;
            else if (value < 22) character = ':' + value - 15;
            else if (value < 27) character = '[' + value - 22;
            else if (value == 27) return !upper_ && separate();
            else if (value == 30 && !upper_) upper_ = true;
            else return false;  // values without a meaning
        } else {
            if (value > 31) return false;
            if (!text) character = '`' + value;
            else if (value == 0) character = '`';
            else if (value < 27) character = 'A' + value - 1;
            else character = '{' + value - 27;
        }
        if (character >= 0) {
            bytes_ += char(upper_ ? character + 128 : character);
            upper_ = false;
        }
        return true;
    }

    // A count of one codeword (1-249), of two (250 and more), or 0 for the
    // rest of the data codewords, then that many bytes.
    bool readByteField() {
        if (left() == 0) return false;
        const int first = words_[next_++];
        std::size_t count = 0;
        if (first == 0) {
            count = left();
        } else if (first < 250) {
            count = std::size_t(first);
        } else {
            if (left() == 0 || words_[next_] >= 250) return false;
            count = std::size_t(first - 249) * 250 + words_[next_++];
        }
        if (count > left()) return false;
        bytes_.append(reinterpret_cast<const char*>(words_.data() + next_), count);
        next_ += count;
        return true;
    }

    int bitsAt(std::size_t bit, int count) const {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit) value = value << 1 | (words_[bit / 8] >> (7 - bit % 8) & 1);
        return value;
    }

    // Ten bits for three digits (their value plus one) until six set bits
    // unlatch; then the rest of the codeword: two bits 01, or four bits for
    // one more digit (its value plus one, or all set for none) and perhaps
    // 01. The symbol may end inside Decimal, the last codeword filled the
    // same way; a last codeword that starts on its own is ASCII.
    bool readDecimal(std::size_t bit) {
        const std::size_t end = words_.size() * 8;
        while (true) {
            const std::size_t remaining = end - bit;
            if (remaining >= 6 && bitsAt(bit, 6) == 63) {
                bit += 6;
                break;
            }
            if (bit % 8 == 0 && remaining == 8) break;
            if (remaining < 10) break;
            const int value = bitsAt(bit, 10);
            bit += 10;
            if (value < 1 || value > 1000) return false;
            for (const int digit : {(value - 1) / 100, (value - 1) / 10 % 10, (value - 1) % 10})
                bytes_ += char('0' + digit);
        }
        const int fill = int((8 - bit % 8) % 8);
        if (fill >= 4) {
            const int digit = bitsAt(bit, 4);
            bit += 4;
            if (digit >= 1 && digit <= 10) bytes_ += char('0' + digit - 1);
            else if (digit != 15) return false;
        }
        if (fill == 2 || fill == 6) {
            if (bitsAt(bit, 2) != 1) return false;
            bit += 2;
        }
        next_ = bit / 8;
        return true;
    }

    std::span<const std::uint8_t> words_;
    std::size_t next_ = 0;
    std::string bytes_;
    int shift_ = 0;      // C40 and Text: the shift set of the next value, 0 for the basic set
    bool upper_ = false; // the next character has 128 added
};

}  // namespace

std::optional<std::string> codeOneDataBytes(std::span<const std::uint8_t> dataCodewords) {
    return StreamReader(dataCodewords).read();
}

}  // namespace tervona::verify
