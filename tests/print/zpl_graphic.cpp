#include "tests/print/zpl_graphic.h"

#include <QList>

namespace tervona::print::testing {
namespace {

// How many times the count letter repeats what follows; 0 for other characters.
int repeatCount(char c) {
    if (c >= 'G' && c <= 'Y') return c - 'G' + 1;
    if (c >= 'g' && c <= 'z') return (c - 'g' + 1) * 20;
    return 0;
}

// The hex digits of the rows, expanded; empty when the data does not add up.
QByteArray expandRows(const QByteArray& data, int rowDigits, int rows) {
    QByteArray out;
    QByteArray row;
    int repeat = 0;
    const auto endRow = [&](char fill) {
        row.append(rowDigits - row.size(), fill);
        out += row;
        row.clear();
    };
    for (const char c : data) {
        if (const int count = repeatCount(c)) {
            repeat += count;
        } else if (c == ',' || c == '!') {
            endRow(c == ',' ? '0' : 'F');
        } else if (c == ':') {
            if (out.size() < rowDigits) return {};
            out += out.right(rowDigits);
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            row.append(repeat > 0 ? repeat : 1, c);
            repeat = 0;
            if (row.size() > rowDigits) return {};
            if (row.size() == rowDigits) endRow('0');
        }
    }
    return out.size() == qsizetype(rowDigits) * rows ? out : QByteArray();
}

}  // namespace

QImage zplGraphic(const QByteArray& job) {
    const qsizetype start = job.indexOf("~DG");
    if (start < 0) return {};
    // ~DGname,total bytes,bytes a row,data
    const QList<QByteArray> fields = job.mid(start).split(',');
    if (fields.size() < 4) return {};
    const int total = fields[1].toInt();
    const int rowBytes = fields[2].toInt();
    if (rowBytes <= 0 || total <= 0 || total % rowBytes != 0) return {};
    const qsizetype dataStart = start + fields[0].size() + fields[1].size() + fields[2].size() + 3;
    qsizetype dataEnd = job.indexOf('^', dataStart);
    if (dataEnd < 0) dataEnd = job.size();
    const int rows = total / rowBytes;
    const QByteArray hex = expandRows(job.mid(dataStart, dataEnd - dataStart), rowBytes * 2, rows);
    if (hex.isEmpty()) return {};
    QImage picture(rowBytes * 8, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y) {
        uchar* line = picture.scanLine(y);
        for (int digit = 0; digit < rowBytes * 2; ++digit) {
            const int nibble = QByteArray(1, hex[qsizetype(y) * rowBytes * 2 + digit]).toInt(nullptr, 16);
            for (int bit = 0; bit < 4; ++bit) line[digit * 4 + bit] = (nibble & (8 >> bit)) ? 0 : 255;
        }
    }
    return picture;
}

}  // namespace tervona::print::testing
