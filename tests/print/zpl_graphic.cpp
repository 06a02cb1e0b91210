/*
 * Finds the first ~DG download in a ZPL job, reads its total and per-row byte counts from the
 * comma fields, and hands the hex up to the next caret (or the job's end) to decodeZplHex, turning
 * the dots into a greyscale picture; a bad header or a decode error yields a null image.
 */
#include "tests/print/zpl_graphic.h"

#include <QList>
#include <stdexcept>

#include "tests/print/label_format_decoder.h"

namespace tervona::print::testing {

QImage zplGraphic(const QByteArray& job) {
    const qsizetype start = job.indexOf("~DG");
    if (start < 0) return {};
    // ~DGname,total bytes,bytes a row,data
    const QList<QByteArray> fields = job.mid(start).split(',');
    if (fields.size() < 4) return {};
    const int total = fields[1].toInt();
    const int rowBytes = fields[2].toInt();
    if (rowBytes <= 0 || total <= 0 || total % rowBytes != 0) return {};
    // Data begins after the first three fields and their three commas: for fields "~DGname", "400"
    // and "10" it starts 7 + 3 + 2 + 3 = 15 bytes past start.
    const qsizetype dataStart = start + fields[0].size() + fields[1].size() + fields[2].size() + 3;
    qsizetype dataEnd = job.indexOf('^', dataStart);
    if (dataEnd < 0) dataEnd = job.size();
    // With 400 total bytes and 10 bytes a row, this gives 40 rows, each 80 dots wide.
    const int rows = total / rowBytes;
    try {
        const DotPicture dots =
            decodeZplHex(job.mid(dataStart, dataEnd - dataStart), rowBytes * 8, rowBytes, rows);
        return dotsToImage(dots).convertToFormat(QImage::Format_Grayscale8);
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace tervona::print::testing
