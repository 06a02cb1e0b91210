/*
 * Converts between UTF-8 and UTF-16 and tests bytes for well-formed UTF-8. Every path goes through
 * code points: decodeOne reads one UTF-8 sequence at a time or rejects one byte, and
 * appendCodePoint or appendUtf16 writes a code point out. Each conversion turns what it cannot
 * represent into U+FFFD, so it never fails.
 */
#include "encode/utf8_text.h"

#include <cstdint>
#include <optional>

namespace tervona::encode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// For example, U+00E9 gives C3 A9 and U+20AC gives E2 82 AC. The caller must not pass a surrogate
// or anything above U+10FFFF.
void appendCodePoint(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// U+1F600 minus 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D, and its low ten, 0x200, give
// DE00.
void appendUtf16(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

// The code point of the well-formed sequence at bytes[i], advancing i; a
// byte that starts no such sequence gives nothing and is skipped alone.
std::optional<char32_t> decodeOne(std::string_view bytes, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    const std::uint8_t lead = byte(i);
    int length = 0;
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because they could only start overlong two-byte forms. F5 and
        // above are never leads, so length stays 0 for them.
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // A sequence cut short at the end rejects its lead byte alone; the bytes after it are looked
    // at again.
    if (length == 0 || i + length > bytes.size()) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so a byte that broke the sequence can still start the next
            // one.
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong three- and four-byte forms (E0 80 80 decodes to 0, below 0x800), values
    // past U+10FFFF (F4 90 80 80), and the surrogates ED A0 80 to ED BF BF.
    if (cp < minimum || cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp)) {
        ++i;
        return std::nullopt;
    }
    i += length;
    return cp;
}

}  // namespace

void appendUtf16AsUtf8(std::u16string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; ++i uses up
            // the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
            cp = kReplacement;
        }
        appendCodePoint(cp, out);
    }
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // At most three bytes per unit: a lone unit gives three or fewer bytes, and a pair gives four
    // bytes for two units.
    out.reserve(text.size() * 3);
    appendUtf16AsUtf8(text, out);
    return out;
}

std::u16string utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    // Each input byte yields at most one unit: a four-byte sequence gives two units.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) appendUtf16(decodeOne(bytes, i).value_or(kReplacement), out);
    return out;
}

bool isWellFormedUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Stops at the first bad byte; an empty string counts as well-formed.
        if (!decodeOne(bytes, i)) return false;
    }
    return true;
}

}  // namespace tervona::encode
