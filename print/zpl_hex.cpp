/*
 * Turns a DotPicture into ZPL's ^GFA compressed hex. zplCompressedHex writes each row's bytes as
 * hex digits, high nibble first, into one reused buffer, and appendRow splits that buffer into
 * runs of one digit. appendRow ends the row early with "," or "!", and appendRun writes each run's
 * count letters. A row whose bytes equal the previous row's is written as ":" alone.
 */
#include "print/zpl_hex.h"

#include <algorithm>
#include <cstring>

namespace tervona::print {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A run of `count` equal digits: its count in letters (none for a single
// digit), then the digit.
void appendRun(QByteArray& out, int count, char digit) {
    if (count > 1) {
        while (count >= 20) {
            // One letter holds at most 400 ("z"), so a longer run takes several: 45 gives "h" (40)
            // then "K" (5), and 820 gives "z", "z", "g".
            const int twenties = std::min(count / 20, 20);
            out.append(char('g' + twenties - 1));
            count -= twenties * 20;
        }
        if (count > 0) out.append(char('G' + count - 1));
    }
    out.append(digit);
}

void appendRow(QByteArray& out, const QByteArray& digits) {
    const int n = int(digits.size());
    int i = 0;
    while (i < n) {
        const char digit = digits[i];
        int end = i;
        while (end < n && digits[end] == digit) ++end;
        if (end == n && digit == '0') return void(out.append(','));
        if (end == n && digit == 'F') return void(out.append('!'));
        appendRun(out, end - i, digit);
        i = end;
    }
}

}  // namespace

QByteArray zplCompressedHex(const DotPicture& picture) {
    QByteArray out;
    QByteArray digits(picture.bytesPerRow() * 2, '0');
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.row(y);
        if (y > 0 && std::memcmp(row, picture.row(y - 1), picture.bytesPerRow()) == 0) {
            out.append(':');
            continue;
        }
        for (int b = 0; b < picture.bytesPerRow(); ++b) {
            digits[2 * b] = kHexDigits[row[b] >> 4];
            digits[2 * b + 1] = kHexDigits[row[b] & 0x0F];
        }
        appendRow(out, digits);
    }
    return out;
}

}  // namespace tervona::print
