#include "batch/workbook/xls_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_strings.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kWindow1 = 0x003D, kFilePass = 0x002F,
                        kBoundSheet = 0x0085, kDateMode = 0x0022, kFormat = 0x041E, kXf = 0x00E0, kSst = 0x00FC,
                        kFormula = 0x0006, kString = 0x0207, kBoolErr = 0x0205, kLabelSst = 0x00FD, kLabel = 0x0204,
                        kRichLabel = 0x00D6, kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD, kBlank = 0x0201,
                        kMulBlank = 0x00BE, kSharedFormula = 0x04BC, kArray = 0x0221, kTableOp = 0x0236;
// Some writers still store a formula under the id of older versions; its cached result lies where FORMULA's does.
constexpr std::uint16_t kOldFormula = 0x0406;
constexpr std::uint16_t kBiff8 = 0x0600, kChartSubstream = 0x0020;
// Records are read from the stream in pieces of at least this many bytes.
constexpr std::size_t kReadAhead = std::size_t(1) << 13;

std::uint16_t read16(std::string_view bytes, std::size_t at) {
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t read32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(read16(bytes, at)) | std::uint32_t(read16(bytes, at + 2)) << 16;
}

double readDouble(std::string_view bytes, std::size_t at) {
    double number = 0;
    std::memcpy(&number, bytes.data() + at, sizeof number);
    return number;
}

// A number packed into 32 bits: an integer or the high half of a double,
// divided by 100 when its lowest bit says so.
double rkNumber(std::uint32_t rk) {
    double number = 0;
    if (rk & 0x02) {
        number = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&number, &bits, sizeof number);
    }
    return rk & 0x01 ? number / 100 : number;
}

enum class Place { Own, Embedded, End };

// Where a record lies in the nesting of substreams (BOF ... EOF) that
// `depth` counts, the substream's own BOF making it 1: in the substream
// read, in one embedded in it (a chart's inside a worksheet's, whose
// NUMBER records are the chart's data and not cells), or at its end.
Place place(std::uint16_t type, std::uint32_t& depth) {
    if (type == kBof) return ++depth > 1 ? Place::Embedded : Place::Own;
    if (type == kEof) {
        if (depth <= 1) return Place::End;
        --depth;
        return Place::Embedded;
    }
    return depth > 1 ? Place::Embedded : Place::Own;
}

// Reads whole records from `at`, where substreams are nested `depth` deep,
// into `run`: those starting within the next `bytes`, then those after them
// that belongs(type, data, past) keeps (it sees every record of the
// substream's own, `past` telling those at or after `bytes`; a run ends
// past `bytes` at the first record of an embedded substream). Returns
// where the run's records end, npos when the stream or its substream ended
// within them (a record cut short is where the stream ends).
template <typename Belongs>
std::size_t readRun(const XlsStreamReader& stream, std::uint64_t at, std::size_t bytes, Belongs belongs,
                    std::uint32_t depth, std::string& run) {
    run.clear();
    run.reserve(bytes + 2 * kReadAhead);  // the run and a row or two past its end, without growing by doubling
    const auto fill = [&](std::size_t size) {
        if (run.size() < size) stream(at + run.size(), std::max(size - run.size(), kReadAhead), run);
        return run.size() >= size;
    };
    fill(bytes);
    for (std::size_t pos = 0;;) {
        if (!fill(pos + 4)) return std::string_view::npos;
        const std::uint16_t type = read16(run, pos), length = read16(run, pos + 2);
        if (!fill(pos + 4 + length)) return std::string_view::npos;
        const Place where = place(type, depth);
        if (where == Place::End) return std::string_view::npos;
        const bool past = pos >= bytes;
        if (where == Place::Own ? !belongs(type, std::string_view(run).substr(pos + 4, length), past) : past)
            return pos;
        pos += 4 + length;
    }
}

// Calls visit(type, data offset, length, next record) for each whole record
// of the substream's own from `at` (where substreams are nested `depth`
// deep, which it follows) until the end of the substream, or until the
// record that starts at or after `stop`; returns where it stopped (npos at
// the end).
template <typename Visit>
std::size_t forEachRecord(std::string_view stream, std::size_t at, Visit visit, std::uint32_t& depth,
                          std::size_t stop = std::string_view::npos) {
    while (at + 4 <= stream.size() && at < stop) {
        const std::uint16_t type = read16(stream, at), length = read16(stream, at + 2);
        const std::size_t next = at + 4 + length;
        if (next > stream.size()) return std::string_view::npos;
        const Place where = place(type, depth);
        if (where == Place::End) return std::string_view::npos;
        if (where == Place::Own) visit(type, at + 4, std::size_t(length), next);
        at = next;
    }
    return at < stop ? std::string_view::npos : at;
}

// The record's data and that of the CONTINUE records after it.
XlsRecordData continued(std::string_view stream, std::size_t at, std::size_t length, std::size_t next) {
    XlsRecordData data(std::string_view(stream).substr(at, length));
    while (next + 4 <= stream.size() && read16(stream, next) == kContinue) {
        const std::size_t size = read16(stream, next + 2);
        if (next + 4 + size > stream.size()) break;
        data.continueWith(std::string_view(stream).substr(next + 4, size));
        next += 4 + size;
    }
    return data;
}

std::string errorText(unsigned code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

}  // namespace

// Cells of one sheet as their records come, each through its cell style.
class SheetReader {
public:
    SheetReader(const XlsGlobals& globals, std::uint32_t columns, SheetCells& cells)
        : globals_(globals), columns_(columns), cells_(&cells) {}
    // The cells of the records read next go to `cells`.
    void into(SheetCells& cells) { cells_ = &cells; }

    void record(std::string_view stream, std::uint16_t type, std::size_t at, std::size_t length, std::size_t next) {
        if (length < 6) return;
        const std::uint32_t row = read16(stream, at) + 1u, column = read16(stream, at + 2) + 1u;
        const std::uint16_t style = read16(stream, at + 4);
        if (type == kMulRk) return multipleNumbers(stream, at, length, row, column);
        if (column > columns_) return;
        if (type == kLabelSst && length >= 10) {
            const std::uint32_t index = read32(stream, at + 6);
            if (index >= globals_.sharedStrings.size()) throw WorkbookError(reason::damaged("共享字符串编号无效"));
            return string(globals_.sharedStrings[index], style, row, column, true);
        }
        if ((type == kLabel || type == kRichLabel) && length >= 9)
            return string(continued(stream, at + 6, length - 6, next).string(), style, row, column);
        if (type == kNumber && length >= 14) return number(readDouble(stream, at + 6), style, row, column);
        if (type == kRk && length >= 10) return number(rkNumber(read32(stream, at + 6)), style, row, column);
        if (type == kBoolErr && length >= 8) return constant(stream[at + 7] != 0, stream[at + 6], row, column);
        if ((type == kFormula || type == kOldFormula) && length >= 14) return formula(stream, at, style, row, column);
    }

    // The text result of the formula before it.
    void formulaString(std::string_view stream, std::size_t at, std::size_t length, std::size_t next) {
        if (pendingRow_ == 0) return;
        string(continued(stream, at, length, next).string(), pendingStyle_, pendingRow_, pendingColumn_);
        pendingRow_ = 0;
    }

private:
    const NumberFormat& formatOf(std::uint16_t style) const {
        static const NumberFormat general;
        return style < globals_.cellFormats.size() ? globals_.cellFormats[style] : general;
    }

    // `kept`: the text lies in the shared strings' store, which the sheet adopts.
    void string(std::string_view text, std::uint16_t style, std::uint32_t row, std::uint32_t column, bool kept = false) {
        const NumberFormat& format = formatOf(style);
        if (format.changesText()) return cells_->add(row, column, text, format.text(text));
        if (kept) return cells_->addKept(row, column, text, text);
        cells_->add(row, column, text, text);
    }

    void number(double number, std::uint16_t style, std::uint32_t row, std::uint32_t column) {
        if (!std::isfinite(number)) return cells_->add(row, column, "#NUM!", "#NUM!");
        cells_->add(row, column, generalNumber(number), formatOf(style).number(number, globals_.date1904));
    }

    void constant(bool isError, char datum, std::uint32_t row, std::uint32_t column) {
        const std::string text = isError ? errorText(static_cast<unsigned char>(datum)) : (datum ? "TRUE" : "FALSE");
        cells_->add(row, column, text, text);
    }

    void multipleNumbers(std::string_view stream, std::size_t at, std::size_t length, std::uint32_t row,
                         std::uint32_t first) {
        // Column of the first cell, then style and number of each, then the last column.
        for (std::size_t i = 0; 6 * i + 12 <= length; ++i) {
            const std::uint32_t column = first + std::uint32_t(i);
            if (column > columns_) return;
            number(rkNumber(read32(stream, at + 6 + 6 * i)), read16(stream, at + 4 + 6 * i), row, column);
        }
    }

    // The cached result: a number, or a mark in the top two bytes saying it is
    // a text (in the STRING record that follows), a boolean or an error.
    void formula(std::string_view stream, std::size_t at, std::uint16_t style, std::uint32_t row, std::uint32_t column) {
        if (read16(stream, at + 12) != 0xFFFF) return number(readDouble(stream, at + 6), style, row, column);
        switch (static_cast<unsigned char>(stream[at + 6])) {
            case 0:
                pendingRow_ = row;
                pendingColumn_ = column;
                pendingStyle_ = style;
                return;
            case 1: return constant(false, stream[at + 8], row, column);
            case 2: return constant(true, stream[at + 8], row, column);
            default: return;  // an empty text
        }
    }

    const XlsGlobals& globals_;
    std::uint32_t columns_;
    SheetCells* cells_;
    std::uint32_t pendingRow_ = 0, pendingColumn_ = 0;
    std::uint16_t pendingStyle_ = 0;
};

namespace {

// The code of a FORMAT record; one that cannot be read (its string cut
// short) is the General format, shown as such rather than refusing the file.
std::string formatCode(std::string_view stream, std::size_t at, std::size_t length, std::size_t next) {
    try {
        return continued(stream, at + 2, length - 2, next).string();
    } catch (const WorkbookError&) {
        return {};
    }
}

// The number format of each cell style, one NumberFormat per format id.
std::vector<NumberFormat> cellFormats(const std::vector<std::uint16_t>& styleFormats,
                                      const std::map<std::uint16_t, std::string>& codes) {
    std::map<std::uint16_t, NumberFormat> byId;
    std::vector<NumberFormat> formats;
    formats.reserve(styleFormats.size());
    for (const std::uint16_t id : styleFormats) {
        auto found = byId.find(id);
        if (found == byId.end()) {
            const auto code = codes.find(id);
            found = byId.emplace(id, NumberFormat(code != codes.end() ? std::string_view(code->second) : builtinFormatCode(id))).first;
        }
        formats.push_back(found->second);
    }
    return formats;
}

}  // namespace

namespace {

// The shared strings: the SST record's data, then that of the CONTINUE
// records from `continuesAt` on, read from the stream as the strings need
// them, so that memory holds the strings and never the records as well.
void readSharedStrings(const XlsStreamReader& reader, std::string_view first, std::uint64_t continuesAt,
                       XlsGlobals& globals) {
    XlsRecordData data(first);
    std::string piece;
    data.continueFrom([&]() -> std::optional<std::string_view> {
        piece.clear();
        reader(continuesAt, 4, piece);
        if (piece.size() < 4 || read16(piece, 0) != kContinue) return std::nullopt;
        const std::size_t size = read16(piece, 2);
        piece.clear();
        reader(continuesAt + 4, size, piece);
        if (piece.size() < size) return std::nullopt;
        continuesAt += 4 + size;
        return piece;
    });
    data.skip(4);  // how often strings are used
    const std::uint32_t unique = data.read32();
    // The count is the file's word: the strings end where the data does.
    for (std::uint32_t i = 0; i < unique && !data.atEnd(); ++i)
        globals.sharedStrings.add(globals.store, data.string(true));
}

}  // namespace

XlsGlobals readXlsGlobals(const XlsStreamReader& reader) {
    // A run ends after the CONTINUE records of its last record, which its
    // data goes on in; the shared strings read theirs as they go. The record
    // continued is remembered from run to run.
    std::uint16_t last = 0;
    const auto withContinues = [&last](std::uint16_t type, std::string_view, bool past) {
        if (type != kContinue) last = type;
        return !past || (type == kContinue && last != kSst);
    };
    std::string run;
    std::uint32_t depth = 0;
    std::size_t end = readRun(reader, 0, kXlsRunBytes, withContinues, depth, run);
    if (run.size() < 8 || read16(run, 0) != kBof) throw WorkbookError(reason::damaged("缺少工作簿的开始记录"));
    if (read16(run, 4) != kBiff8) throw WorkbookError(reason::oldExcel("Excel 95 或更早版本"));
    XlsGlobals globals;
    std::vector<std::uint16_t> styleFormats;
    std::map<std::uint16_t, std::string> codes;
    for (std::uint64_t base = 0;;) {
        const std::string_view stream = run;
        const auto visit = [&](std::uint16_t type, std::size_t at, std::size_t length, std::size_t next) {
            // What follows FILEPASS is encrypted and not read.
            if (globals.encrypted) return;
            if (type == kFilePass) globals.encrypted = true;
            if (type == kWindow1 && length >= 12) globals.activeSheet = read16(stream, at + 10);
            if (type == kBoundSheet && length >= 4) globals.sheetOffsets.push_back(read32(stream, at));
            if (type == kDateMode && length >= 2) globals.date1904 = read16(stream, at) != 0;
            if (type == kXf && length >= 4) styleFormats.push_back(read16(stream, at + 2));
            if (type == kFormat && length >= 2) codes[read16(stream, at)] = formatCode(stream, at, length, next);
            if (type == kSst && length >= 8) readSharedStrings(reader, stream.substr(at, length), base + next, globals);
        };
        const std::size_t next = forEachRecord(stream, 0, visit, depth, end);
        if (next == std::string_view::npos) break;
        base += next;
        end = readRun(reader, base, kXlsRunBytes, withContinues, depth, run);
    }
    globals.cellFormats = cellFormats(styleFormats, codes);
    return globals;
}

XlsSheetRows::XlsSheetRows(XlsStreamReader stream, std::uint32_t offset, const XlsGlobals& globals,
                           std::uint32_t columns)
    : stream_(std::move(stream)), reader_(std::make_unique<SheetReader>(globals, columns, none_)) {
    stream_(offset, 8, run_);
    if (run_.size() < 4 || read16(run_, 0) != kBof) throw WorkbookError(reason::damaged("工作表的位置无效"));
    // The substream's kind follows its version: a chart sheet has no cells to show.
    if (run_.size() >= 8 && read16(run_, 2) >= 4 && read16(run_, 6) == kChartSubstream)
        throw WorkbookError(reason::kNotAWorksheet);
    at_ = std::uint64_t(offset) + 4 + read16(run_, 2);
}

XlsSheetRows::~XlsSheetRows() = default;

namespace {

bool isCell(std::uint16_t type) {
    for (const std::uint16_t cell : {kFormula, kOldFormula, kBoolErr, kLabelSst, kLabel, kRichLabel, kNumber, kRk,
                                     kMulRk, kBlank, kMulBlank})
        if (type == cell) return true;
    return false;
}

// Records that go with the cell before them: the rest of its data, a
// formula's shared part and its text result.
bool followsItsCell(std::uint16_t type) {
    return type == kContinue || type == kString || type == kSharedFormula || type == kArray || type == kTableOp;
}

}  // namespace

bool XlsSheetRows::next(SheetCells& cells, std::size_t bytes) {
    if (at_ == std::string_view::npos) return false;
    // Past its end, a run goes on to the last row's end.
    long lastRow = -1;
    const auto rowGoesOn = [&lastRow](std::uint16_t type, std::string_view data, bool past) {
        if (!isCell(type)) return !past || followsItsCell(type);
        const long row = data.size() >= 2 ? long(read16(data, 0)) : -1;
        if (past && row != lastRow) return false;
        lastRow = row;
        return true;
    };
    const std::size_t end = readRun(stream_, at_, bytes, rowGoesOn, depth_, run_);
    const std::string_view run = run_;
    reader_->into(cells);
    const std::size_t next = forEachRecord(
        run, 0,
        [&](std::uint16_t type, std::size_t at, std::size_t length, std::size_t after) {
            if (type == kString) reader_->formulaString(run, at, length, after);
            else reader_->record(run, type, at, length, after);
        },
        depth_, end);
    reader_->into(none_);
    at_ = next == std::string_view::npos ? next : at_ + next;
    return true;
}

void readXlsCells(const XlsStreamReader& stream, std::uint32_t offset, const XlsGlobals& globals,
                  std::uint32_t columns, SheetCells& cells) {
    XlsSheetRows rows(stream, offset, globals, columns);
    while (rows.next(cells)) {
    }
}

}  // namespace tervona::batch::workbook
