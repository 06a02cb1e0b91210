#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "print/dot_picture.h"

namespace tervona::print::testing {

// A label format read back from the bytes a printer gets: the format's size
// and the one graphic in it.
struct DecodedFormat {
    QSize formatDots;      // ZPL ^PW and ^LL
    QString sizeMm;        // TSPL: the SIZE and GAP arguments as sent
    QString gapMm;
    QPoint origin;         // ^FO, or BITMAP x,y
    DotPicture graphic;    // set bits are black dots
    int quantity = 0;      // ^PQ, or PRINT's first argument
    bool complete = false; // every command in place and nothing after the end
};

// ZPL's compressed hex back into rows of `bytesPerRow` bytes (line breaks
// skipped); throws std::runtime_error on a letter or row ZPL would not take.
DotPicture decodeZplHex(const QByteArray& data, int widthDots, int bytesPerRow, int rows);

// One format of ^XA ... ^XZ with one ^GFA graphic; throws std::runtime_error.
DecodedFormat decodeZpl(const QByteArray& bytes);
// SIZE, GAP, DIRECTION, CLS, one BITMAP, PRINT; throws std::runtime_error.
DecodedFormat decodeTspl(const QByteArray& bytes);

// The graphic as a picture, black on white.
QImage dotsToImage(const DotPicture& dots);

// The QR Codes zbar reads in a picture of printer dots with a white margin
// around it as the scanner's quiet zone, sorted.
std::vector<std::string> qrCodesInDots(const QImage& dots);

}  // namespace tervona::print::testing
