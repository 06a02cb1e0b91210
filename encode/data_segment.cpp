/*
 * Turns a content into the single data segment of a symbol. ChooseMode picks numeric, alphanumeric
 * or byte mode, and for qrAuto also the byte encoding. FromContent filters and converts the
 * content into the payload. DataBitCount and AppendDataBits later size and write that payload in
 * the chosen mode. ForGs1 builds a segment from a GS1 element string instead and marks it to
 * follow an FNC1 indicator. Mode choice, filtering and bit packing share one alphanumeric table,
 * so all three agree on the 45-character set.
 */
#include "encode/data_segment.h"

#include <array>

#include "encode/utf8_text.h"

namespace tervona::encode {

namespace {

// Gives each ASCII code its value in the alphanumeric set, or -1: digits are 0-9, capitals 10-35,
// then the nine symbols 36-44 in the order of the string, so ':' is 44 and lower case is -1.
constexpr std::array<std::int8_t, 128> MakeAlphanumericTable() {
    std::array<std::int8_t, 128> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 26; ++i) table['A' + i] = static_cast<std::int8_t>(10 + i);
    const char symbols[] = " $%*+-./:";
    for (int i = 0; i < 9; ++i) table[static_cast<unsigned char>(symbols[i])] = static_cast<std::int8_t>(36 + i);
    return table;
}

constexpr std::array<std::int8_t, 128> kAlphanumeric = MakeAlphanumericTable();

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Every predicate passed here admits only code units up to 0xFF, so the narrowing cast to char
// loses nothing.
template <typename Keep>
std::string KeepAsBytes(const std::u16string& content, Keep keep) {
    std::string kept;
    kept.reserve(content.size());
    for (const char16_t c : content) {
        if (keep(c)) kept += static_cast<char>(c);
    }
    return kept;
}

// Encodings other than the three handled here give an empty payload.
std::string BytePayload(const std::u16string& content, TQRCodeEncoding encoding) {
    switch (encoding) {
        case qrISO88591: return KeepAsBytes(content, [](char16_t c) { return c <= 0xFF; });
        case qrUTF8NoBOM: {
            std::string bytes = "\xEF\xBB\xBF";
            appendUtf16AsUtf8(content, bytes);
            return bytes;
        }
        case qrUTF8BOM: {
            std::string bytes;
            appendUtf16AsUtf8(content, bytes);
            return bytes;
        }
        default: return {};
    }
}

}  // namespace

// The guard keeps lookups inside the 128-entry table; anything beyond ASCII is outside the set.
int TDataSegment::AlphanumericValue(char16_t c) { return c < 128 ? kAlphanumeric[c] : -1; }

TMode TDataSegment::ChooseMode(const std::u16string& content, TQRCodeEncoding& encoding) {
    if (encoding == qrNumeric) return TMode::qmNumeric;
    if (encoding == qrAlphanumeric) return TMode::qmAlphanumeric;
    if (encoding != qrAuto) return TMode::qmByte;
    // Each flag starts false for empty content, so empty text falls through to byte mode with
    // qrUTF8NoBOM. For example, "0123" is numeric, "AB-12" alphanumeric, "abc" or "é" ISO-8859-1
    // bytes, and any code unit above 0xFF forces UTF-8.
    bool digits = !content.empty(), alphanumeric = !content.empty(), latin1 = !content.empty();
    for (const char16_t c : content) {
        digits = digits && IsDigit(c);
        alphanumeric = alphanumeric && AlphanumericValue(c) >= 0;
        latin1 = latin1 && c <= 0xFF;
    }
    // Numeric is tested first because every digit is also alphanumeric, and numeric packs denser
    // (10 bits per three characters against 11 per two).
    if (digits) return TMode::qmNumeric;
    if (alphanumeric) return TMode::qmAlphanumeric;
    encoding = latin1 ? qrISO88591 : qrUTF8NoBOM;
    return TMode::qmByte;
}

TDataSegment TDataSegment::FromContent(const std::u16string& content, TQRCodeEncoding encoding) {
    const TMode mode = ChooseMode(content, encoding);
    switch (mode) {
        // With an explicit qrNumeric or qrAlphanumeric, characters outside that set are dropped
        // here, so the character count covers only what is kept.
        case TMode::qmNumeric: return {mode, encoding, KeepAsBytes(content, IsDigit)};
        case TMode::qmAlphanumeric:
            return {mode, encoding, KeepAsBytes(content, [](char16_t c) { return AlphanumericValue(c) >= 0; })};
        default: return {mode, encoding, BytePayload(content, encoding)};
    }
}

TDataSegment TDataSegment::ForGs1(const std::string& carried) {
    // alphanumeric starts true even for an empty string, so empty GS1 data gets alphanumeric mode
    // with an empty payload.
    bool digits = !carried.empty(), alphanumeric = true;
    for (const char c : carried) {
        digits = digits && IsDigit(char16_t(c));
        alphanumeric = alphanumeric && (c == '\x1D' || AlphanumericValue(char16_t(c)) >= 0);
    }
    TMode mode = TMode::qmByte;
    std::string payload = carried;
    if (digits) {
        mode = TMode::qmNumeric;
    } else if (alphanumeric) {
        mode = TMode::qmAlphanumeric;
        payload.clear();
        // GS becomes a single "%" and a literal "%" is doubled: "10A%B", GS, "21X" becomes
        // "10A%%B%21X".
        for (const char c : carried) payload += c == '\x1D' ? std::string("%") : c == '%' ? std::string("%%") : std::string(1, c);
    }
    // Byte mode marks its bytes as ISO-8859-1; the other modes carry qrAuto.
    TDataSegment segment(mode, mode == TMode::qmByte ? qrISO88591 : qrAuto, std::move(payload));
    segment.FFnc1First = true;
    return segment;
}

std::int64_t TDataSegment::DataBitCount() const {
    const std::int64_t n = CharacterCount();
    switch (FMode) {
        // Each group of three digits takes 10 bits, a leftover pair 7 and a single digit 4: 8
        // digits give 10*2 + 7 = 27.
        case TMode::qmNumeric: return 10 * (n / 3) + (n % 3 == 2 ? 7 : n % 3 == 1 ? 4 : 0);
        // Each pair takes 11 bits and a lone character 6: 5 characters give 11*2 + 6 = 28.
        case TMode::qmAlphanumeric: return 11 * (n / 2) + 6 * (n % 2);
        default: return 8 * n;
    }
}

void TDataSegment::AppendDataBits(TBitArray& bits) const {
    const int n = static_cast<int>(FPayload.size());  // within a symbol's capacity
    const auto at = [this](int i) { return static_cast<unsigned char>(FPayload[i]); };
    if (FMode == TMode::qmNumeric) {
        int i = 0;
        // Each group is read as a decimal number, so "123" appends 123 in 10 bits. The two tail
        // checks exclude each other because the loop leaves at most two digits.
        for (; i + 2 < n; i += 3) bits.AppendBits((at(i) - '0') * 100 + (at(i + 1) - '0') * 10 + (at(i + 2) - '0'), 10);
        if (n - i == 2) bits.AppendBits((at(i) - '0') * 10 + (at(i + 1) - '0'), 7);
        if (n - i == 1) bits.AppendBits(at(i) - '0', 4);
    } else if (FMode == TMode::qmAlphanumeric) {
        int i = 0;
        // A pair packs as 45 times the first value plus the second: "AC" is 45*10 + 12 = 462 in 11
        // bits.
        for (; i + 1 < n; i += 2) bits.AppendBits(45 * kAlphanumeric[at(i)] + kAlphanumeric[at(i + 1)], 11);
        if (i < n) bits.AppendBits(kAlphanumeric[at(i)], 6);
    } else {
        int i = 0;
        // Four bytes go into one 32-bit value, first byte highest; the second loop writes the
        // remaining zero to three bytes one at a time.
        for (; i + 3 < n; i += 4) bits.AppendBits(at(i) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3), 32);
        for (; i < n; ++i) bits.AppendBits(at(i), 8);
    }
}

}  // namespace tervona::encode
