/*
 * Reads ZPL and TSPL jobs back into a `DotPicture` plus the header values, so tests can check the
 * bytes a printer would get. `decodeZpl` pulls ^PW, ^LL, ^PQ and the single ^FO^GFA graphic, then
 * hands the hex to `decodeZplHex`, which expands repeat counts and the row shortcuts. `decodeTspl`
 * matches a fixed header and copies the raw BITMAP bytes inverted. `dotsToImage` and
 * `qrCodesInDots` then turn the dots into a picture and read its QR Codes. Every malformed input
 * ends in `fail`.
 */
#include "tests/print/label_format_decoder.h"

#include "tests/label/symbol_readers.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace tervona::print::testing {
namespace {

// Every parse error becomes a std::runtime_error carrying its reason.
[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

// Only uppercase hex is accepted; -1 lets `decodeZplHex` reject any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The integer after `command` up to the next non-digit; fails when absent.
int numberAfter(const QByteArray& bytes, const QByteArray& command) {
    // Only the first occurrence of the command counts.
    const qsizetype at = bytes.indexOf(command);
    if (at < 0) fail("missing " + command.toStdString());
    qsizetype end = at + command.size();
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
    bool ok = false;
    const int value = bytes.mid(at + command.size(), end - at - command.size()).toInt(&ok);
    // An empty digit run fails here, as in "^PQ" followed by a letter.
    if (!ok) fail("no number after " + command.toStdString());
    return value;
}

}  // namespace

DotPicture decodeZplHex(const QByteArray& data, int widthDots, int bytesPerRow, int rows) {
    DotPicture picture(widthDots, rows);
    // The given byte count must match the picture's own row length for that width.
    if (picture.bytesPerRow() != bytesPerRow) fail("bytes per row do not fit the width");
    // Two hex digits make one byte.
    const int digitsPerRow = 2 * bytesPerRow;
    // `previous` keeps the last finished row for ':' to repeat.
    QByteArray row, previous;
    int y = 0;
    // Repeat letters add up here until a hex digit consumes them.
    int count = 0;
    // Packs each digit pair into one byte, so "F0" becomes 0xF0, then starts the next row.
    const auto finishRow = [&] {
        if (y >= rows) fail("more rows than the graphic has");
        for (int b = 0; b < bytesPerRow; ++b)
            picture.row(y)[b] = std::uint8_t(hexValue(row[2 * b]) << 4 | hexValue(row[2 * b + 1]));
        previous = row;
        row.clear();
        ++y;
    };
    for (const char c : data) {
        if (c == '\r' || c == '\n') continue;  // line breaks inside the data count for nothing
        if (c >= 'G' && c <= 'Y') {
            // G to Y mean 1 to 19 and g to z mean 20 to 400 in steps of 20, and they add up: "hIF"
            // gives 40 + 3 = 43 copies of F.
            count += c - 'G' + 1;
        } else if (c >= 'g' && c <= 'z') {
            count += (c - 'g' + 1) * 20;
        } else if (c == ',' || c == '!') {
            if (count != 0) fail("a count before , or !");
            // ',' pads the rest of the row with 0 and '!' pads it with F; a pending count is an
            // error.
            row.append(digitsPerRow - row.size(), c == ',' ? '0' : 'F');
            finishRow();
        } else if (c == ':') {
            // ':' copies the whole previous row, so it may only open a row after at least one has
            // finished.
            if (!row.isEmpty() || previous.isEmpty() || count != 0) fail(": not at a row's start");
            row = previous;
            finishRow();
        } else if (hexValue(c) >= 0) {
            // A digit with no count stands for a single copy.
            row.append(count == 0 ? 1 : count, c);
            count = 0;
            // A run may not spill into the next row.
            if (row.size() > digitsPerRow) fail("a run past the row's end");
            if (row.size() == digitsPerRow) finishRow();
        } else {
            fail(std::string("unexpected character ") + c);
        }
    }
    // Every row must be present, with no half row or dangling count left.
    if (y != rows || !row.isEmpty() || count != 0) fail("rows missing at the end");
    return picture;
}

DecodedFormat decodeZpl(const QByteArray& bytes) {
    DecodedFormat format;
    format.formatDots = {numberAfter(bytes, "^PW"), numberAfter(bytes, "^LL")};
    if (!bytes.startsWith("^XA") || !bytes.contains("^LH0,0")) fail("no ^XA or ^LH0,0");
    const QRegularExpression graphic(
        R"(\^FO(\d+),(\d+)\^GFA,(\d+),(\d+),(\d+),([^\^]*)\^FS)");
    const auto match = graphic.match(QString::fromLatin1(bytes));
    if (!match.hasMatch()) fail("no ^FO^GFA graphic");
    format.origin = {match.captured(1).toInt(), match.captured(2).toInt()};
    const int total = match.captured(3).toInt();
    const int perRow = match.captured(5).toInt();
    // Both byte counts must agree and divide into whole rows: 400 bytes at 50 per row gives 8 rows
    // of 400 dots.
    if (perRow <= 0 || total % perRow != 0 || match.captured(4).toInt() != total)
        fail("graphic counts disagree");
    // The graphic is whole bytes wide; the dots past the picture are white.
    format.graphic = decodeZplHex(match.captured(6).toLatin1(), perRow * 8, perRow, total / perRow);
    format.quantity = numberAfter(bytes, "^PQ");
    // Complete only if it ends with ^XZ and holds a single ^XA.
    format.complete = bytes.trimmed().endsWith("^XZ") && bytes.count("^XA") == 1;
    return format;
}

DecodedFormat decodeTspl(const QByteArray& bytes) {
    DecodedFormat format;
    const QRegularExpression head(
        "^SIZE ([^\\r]*)\\r\\nGAP ([^\\r]*)\\r\\nDIRECTION [01]\\r\\nCLS\\r\\nBITMAP "
        "(\\d+),(\\d+),(\\d+),(\\d+),0,");
    const auto match = head.match(QString::fromLatin1(bytes));
    if (!match.hasMatch()) fail("no SIZE, GAP, DIRECTION, CLS, BITMAP");
    format.sizeMm = match.captured(1);
    format.gapMm = match.captured(2);
    format.origin = {match.captured(3).toInt(), match.captured(4).toInt()};
    const int perRow = match.captured(5).toInt();
    const int rows = match.captured(6).toInt();
    const qsizetype start = match.capturedEnd(0);
    // The data is exactly perRow × rows raw bytes, so CRLF and PRINT must follow right after.
    const QByteArray tail = bytes.mid(start + qsizetype(perRow) * rows);
    if (!tail.startsWith("\r\nPRINT ")) fail("BITMAP data of the wrong length");
    format.graphic = DotPicture(perRow * 8, rows);
    for (int y = 0; y < rows; ++y)
        for (int b = 0; b < perRow; ++b)
            format.graphic.row(y)[b] = std::uint8_t(~bytes[start + qsizetype(y) * perRow + b]);
    format.quantity = numberAfter(tail, "PRINT ");
    // Complete only when the tail is exactly one PRINT 1,1 line.
    format.complete = tail == "\r\nPRINT 1,1\r\n";
    return format;
}

QImage dotsToImage(const DotPicture& dots) {
    QImage image(dots.width(), dots.height(), QImage::Format_RGB32);
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            image.setPixel(x, y, dots.black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

std::vector<std::string> qrCodesInDots(const QImage& dots) {
    // Forty white dots on each side act as the scanner's quiet zone.
    constexpr int kMargin = 40;
    QImage padded(dots.width() + 2 * kMargin, dots.height() + 2 * kMargin, QImage::Format_RGB32);
    padded.fill(Qt::white);
    QPainter(&padded).drawImage(kMargin, kMargin, dots);
    std::vector<std::string> codes = label::testing::readQrCodes(padded);
    // Sorted, so tests compare the codes regardless of the order the reader finds them in.
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace tervona::print::testing
