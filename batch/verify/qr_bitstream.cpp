#include "batch/verify/qr_bitstream.h"

#include "encode/mode.h"

namespace tervona::verify {
namespace {

using encode::TMode;

constexpr char kAlphanumericCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Reads bits most significant first.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t available() const { return bytes_.size() * 8 - position_; }
    // `count` (at most 24) bits as a number; the caller checks available().
    int read(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++position_)
            value = (value << 1) | ((bytes_[position_ >> 3] >> (7 - (position_ & 7))) & 1);
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

bool readNumeric(BitReader& bits, int count, std::string& out) {
    for (; count >= 3; count -= 3) {
        if (bits.available() < 10) return false;
        const int value = bits.read(10);
        if (value > 999) return false;
        out += char('0' + value / 100);
        out += char('0' + value / 10 % 10);
        out += char('0' + value % 10);
    }
    if (count == 2) {
        if (bits.available() < 7) return false;
        const int value = bits.read(7);
        if (value > 99) return false;
        out += char('0' + value / 10);
        out += char('0' + value % 10);
    } else if (count == 1) {
        if (bits.available() < 4) return false;
        const int value = bits.read(4);
        if (value > 9) return false;
        out += char('0' + value);
    }
    return true;
}

// In a GS1 symbol "%" stands for the field separator FNC1 (GS, 0x1D) and
// "%%" for a percent sign.
bool readAlphanumeric(BitReader& bits, int count, std::string& out, bool gs1) {
    std::string characters;
    for (; count >= 2; count -= 2) {
        if (bits.available() < 11) return false;
        const int value = bits.read(11);
        if (value >= 45 * 45) return false;
        characters += kAlphanumericCharacters[value / 45];
        characters += kAlphanumericCharacters[value % 45];
    }
    if (count == 1) {
        if (bits.available() < 6) return false;
        const int value = bits.read(6);
        if (value >= 45) return false;
        characters += kAlphanumericCharacters[value];
    }
    if (!gs1) {
        out += characters;
        return true;
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] != '%') {
            out += characters[i];
        } else if (i + 1 < characters.size() && characters[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += '\x1D';
        }
    }
    return true;
}

bool readBytes(BitReader& bits, int count, std::string& out) {
    if (bits.available() < std::size_t(count) * 8) return false;
    for (int i = 0; i < count; ++i) out += char(bits.read(8));
    return true;
}

// Each Kanji character is 13 bits: the Shift JIS code less 0x8140 (or
// 0xC140), its high byte counted in 0xC0.
bool readKanji(BitReader& bits, int count, std::string& out) {
    if (bits.available() < std::size_t(count) * 13) return false;
    for (int i = 0; i < count; ++i) {
        const int value = bits.read(13);
        const int packed = (value / 0xC0) << 8 | (value % 0xC0);
        const int code = packed + (packed < 0x1F00 ? 0x8140 : 0xC140);
        out += char(code >> 8);
        out += char(code & 0xFF);
    }
    return true;
}

// The assignment number of an ECI designator: one, two or three bytes after
// their leading bits; -1 when malformed.
int readEciDesignator(BitReader& bits) {
    if (bits.available() < 8) return -1;
    const int first = bits.read(8);
    if ((first & 0x80) == 0) return first;
    if ((first & 0xC0) == 0x80) return bits.available() < 8 ? -1 : (first & 0x3F) << 8 | bits.read(8);
    if ((first & 0xE0) == 0xC0) return bits.available() < 16 ? -1 : (first & 0x1F) << 16 | bits.read(16);
    return -1;
}

// UTF-8: the one character set whose bytes a scanner hands on unchanged.
constexpr int kUtf8Eci = 26;

}  // namespace

std::optional<std::string> qrSegmentBytes(std::span<const std::uint8_t> dataCodewords, int version,
                                          bool* fnc1First) {
    BitReader bits(dataCodewords);
    std::string out;
    bool utf8 = false;  // after an ECI designator of UTF-8
    bool gs1 = false;   // after an FNC1 in first position
    // Fewer than four bits left end the stream as a terminator would.
    while (bits.available() >= 4) {
        const int indicator = bits.read(4);
        if (indicator == encode::ModeIndicatorBits(TMode::qmTerminator)) break;
        if (indicator == encode::ModeIndicatorBits(TMode::qmECI)) {
            // zbar turns the bytes of other character sets into UTF-8: such
            // a symbol is left to zbar rather than converted here.
            if (readEciDesignator(bits) != kUtf8Eci) return std::nullopt;
            utf8 = true;
            continue;
        }
        if (indicator == encode::ModeIndicatorBits(TMode::qmFNC1FirstPosition)) {
            gs1 = true;
            continue;
        }
        // One symbol of a structured append sequence is no message of its
        // own: a scanner waits for the others and gives nothing.
        if (indicator == encode::ModeIndicatorBits(TMode::qmStructuredAppend)) return std::nullopt;
        TMode mode;
        if (indicator == encode::ModeIndicatorBits(TMode::qmNumeric)) {
            mode = TMode::qmNumeric;
        } else if (indicator == encode::ModeIndicatorBits(TMode::qmAlphanumeric)) {
            mode = TMode::qmAlphanumeric;
        } else if (indicator == encode::ModeIndicatorBits(TMode::qmByte)) {
            mode = TMode::qmByte;
        } else if (indicator == encode::ModeIndicatorBits(TMode::qmKanji) && !utf8) {
            mode = TMode::qmKanji;
        } else {
            return std::nullopt;
        }
        const int countBits = encode::CharacterCountBits(mode, version);
        if (bits.available() < std::size_t(countBits)) return std::nullopt;
        const int count = bits.read(countBits);
        bool read = false;
        switch (mode) {
        case TMode::qmNumeric: read = readNumeric(bits, count, out); break;
        case TMode::qmAlphanumeric: read = readAlphanumeric(bits, count, out, gs1); break;
        case TMode::qmByte: read = readBytes(bits, count, out); break;
        default: read = readKanji(bits, count, out); break;
        }
        if (!read) return std::nullopt;
    }
    if (fnc1First) *fnc1First = gs1;
    return out;
}

}  // namespace tervona::verify
