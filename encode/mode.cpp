/*
 * Turns a data mode into the 4-bit indicator value, the width of its character count field at a
 * given version, and a lowercase name. Each of these is a switch over the enumerators, and a value
 * outside the enum falls through to 0 or an empty name.
 */
#include "encode/mode.h"

namespace tervona::encode {

int ModeIndicatorBits(TMode mode) {
    switch (mode) {
        case TMode::qmTerminator: return 0x0;
        case TMode::qmNumeric: return 0x1;
        case TMode::qmAlphanumeric: return 0x2;
        case TMode::qmStructuredAppend: return 0x3;
        case TMode::qmByte: return 0x4;
        case TMode::qmECI: return 0x7;
        case TMode::qmKanji: return 0x8;
        case TMode::qmFNC1FirstPosition: return 0x5;
        case TMode::qmFNC1SecondPosition: return 0x9;
        case TMode::qmHanzi: return 0xD;
    }
    return 0;
}

int CharacterCountBits(TMode mode, int version) {
    // ISO/IEC 18004 Table 3, by version range 1-9, 10-26, 27-40.
    static constexpr int kNumeric[] = {10, 12, 14};
    static constexpr int kAlphanumeric[] = {9, 11, 13};
    static constexpr int kByte[] = {8, 16, 16};
    static constexpr int kKanji[] = {8, 10, 12};
    // Version 10 gives range 1, so a numeric count takes 12 bits; version 27 gives range 2, or 14
    // bits.
    const int range = version <= 9 ? 0 : (version <= 26 ? 1 : 2);
    switch (mode) {
        case TMode::qmNumeric: return kNumeric[range];
        case TMode::qmAlphanumeric: return kAlphanumeric[range];
        case TMode::qmByte: return kByte[range];
        case TMode::qmKanji:
        // Hanzi uses the same widths as kanji.
        case TMode::qmHanzi: return kKanji[range];
        // Modes without a count field, such as ECI or the terminator, take 0 bits.
        default: return 0;
    }
}

const char* ModeName(TMode mode) {
    switch (mode) {
        case TMode::qmNumeric: return "numeric";
        case TMode::qmAlphanumeric: return "alphanumeric";
        case TMode::qmByte: return "byte";
        case TMode::qmKanji: return "kanji";
        case TMode::qmHanzi: return "hanzi";
        case TMode::qmECI: return "eci";
        case TMode::qmStructuredAppend: return "structured-append";
        case TMode::qmFNC1FirstPosition: return "fnc1-first";
        case TMode::qmFNC1SecondPosition: return "fnc1-second";
        case TMode::qmTerminator: return "terminator";
    }
    return "";
}

}  // namespace tervona::encode
