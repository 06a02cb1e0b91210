#include "cli/commands.h"

#include <zint.h>

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/option_values.h"
#include "batch/verify/print_grade.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"
#include "batch/verify/symbol_text.h"
#include "encode/symbology_table.h"
#include "label/symbol_encoding.h"

namespace tervona::cli {
namespace {

// A picture larger than this is not a label.
constexpr qint64 kMaxPictureBytes = 256 * 1024 * 1024;

struct GradeArguments {
    std::optional<std::string> picture;
    std::optional<std::string> content;
    int entry = 0;
};

CommandSyntax gradeOptions(GradeArguments& into) {
    const auto lastEntry = static_cast<long long>(encode::symbologyEntries().size()) - 1;
    CommandSyntax syntax{"grade", "PICTURE [--content TEXT] [--entry N]",
                         {{"PICTURE", "", "the label picture file (PNG or JPEG)", textInto(into.picture)},
                          {"--content", "TEXT", "the content the symbol must hold, else the content read",
                           textInto(into.content)},
                          {"--entry", "N", "symbology entry 0 to 11 (0 to 5 QR Code, our encoder), default 0",
                           numberInto(into.entry, 0, lastEntry)}},
                         {"Prints one line per parameter, NAME GRADE VALUE, then overall GRADE.",
                          "Exit status: 0 graded (whatever the grade), 1 no symbol found or the",
                          "content differs, 2 bad arguments."}};
    syntax.eachOnce = true;
    syntax.complete = [&into] { return into.picture.has_value(); };
    return syntax;
}

bool usesOurQrEncoder(int entry) { return encode::symbologyEntry(entry)->road == encode::SymbolRoad::Qr; }

bool isDark(const QImage& grey, int x, int y) {
    return grey.rect().contains(x, y) && grey.constScanLine(y)[x] < 128;
}

// The runs of one colour along row y: start and length, dark first or not.
struct Run {
    int start;
    int length;
    bool dark;
};
std::vector<Run> rowRuns(const QImage& grey, int y) {
    std::vector<Run> runs;
    for (int x = 0; x < grey.width(); ++x) {
        const bool dark = isDark(grey, x, y);
        if (runs.empty() || runs.back().dark != dark) runs.push_back({x, 0, dark});
        ++runs.back().length;
    }
    return runs;
}

// Runs i..i+4 in the ratio 1:1:3:1:1, dark first: across a finder pattern.
bool finderAt(const std::vector<Run>& runs, std::size_t i) {
    if (i + 4 >= runs.size() || !runs[i].dark) return false;
    int total = 0;
    for (std::size_t k = i; k < i + 5; ++k) total += runs[k].length;
    const double unit = total / 7.0;
    const double expected[5] = {1, 1, 3, 1, 1};
    for (int k = 0; k < 5; ++k)
        if (std::abs(runs[i + k].length - expected[k] * unit) > unit * 0.6) return false;
    return unit >= 1;
}

// Where our QR Code is: from the first row that crosses finder patterns, the
// left one's left edge and the right one's right edge, then up and down the
// left finders' outer column. Nothing when no finder pattern is seen.
std::optional<QRect> qrBox(const QImage& grey) {
    for (int y = 0; y < grey.height(); ++y) {
        const std::vector<Run> runs = rowRuns(grey, y);
        std::vector<std::size_t> finders;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (finderAt(runs, i)) finders.push_back(i);
        if (finders.size() < 2) continue;
        const Run& first = runs[finders.front()];
        const Run& last = runs[finders.back() + 4];
        const int left = first.start;
        const int right = last.start + last.length;  // outside
        const int ring = left + first.length / 2;
        int top = y;
        while (isDark(grey, ring, top - 1)) --top;
        int bottom = top + (right - left) - 2 * first.length;
        if (!isDark(grey, ring, bottom)) return QRect(QPoint(left, top), QPoint(right - 1, top + right - left - 1));
        while (isDark(grey, ring, bottom + 1)) ++bottom;
        return QRect(QPoint(left, top), QPoint(right - 1, bottom));
    }
    return std::nullopt;
}

// Black and white at the middle between the picture's darkest and lightest
// pixels, so that a faded symbol is found as well as a black one.
QImage binarised(const QImage& grey) {
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            darkest = std::min<int>(darkest, grey.constScanLine(y)[x]);
            lightest = std::max<int>(lightest, grey.constScanLine(y)[x]);
        }
    QImage result = grey.copy();
    const int middle = (darkest + lightest + 1) / 2;
    for (int y = 0; y < result.height(); ++y) {
        uchar* line = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) line[x] = line[x] < middle ? 0 : 255;
    }
    return result;
}

// The smallest rectangle holding every dark pixel.
QRect darkBox(const QImage& grey) {
    QRect box;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (isDark(grey, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The content the symbol of the picture holds, read as the entry writes it.
std::optional<QString> readContent(const QImage& picture, int entry) {
    const batch::GreyPicture grey = batch::readerPicture(picture, picture.rect(), {1, 1}, 4.0);
    const encode::SymbologyEntry* e = encode::symbologyEntry(entry);
    const bool dataMatrix = e->road != encode::SymbolRoad::Qr && e->code == BARCODE_DATAMATRIX;
    const std::optional<std::string> bytes = dataMatrix ? batch::readDataMatrix(grey) : batch::readQrCode(grey);
    if (!bytes) return std::nullopt;
    const batch::SymbolText how =
        batch::symbolTextFor(QString::fromUtf8(*bytes).toStdU16String(), entry, "GBK");
    return QString::fromStdU16String(batch::textOfBytes(*bytes, how));
}

int grade(const GradeArguments& arguments) {
    const std::string& picturePath = *arguments.picture;
    const QString path = QString::fromLocal8Bit(picturePath.c_str());
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > kMaxPictureBytes) {
        std::cerr << "tervona-cli grade: " << picturePath << " 不是可读的图片文件\n";
        return 1;
    }
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB888);
    if (picture.isNull()) {
        std::cerr << "tervona-cli grade: " << picturePath << " 不是可读的图片文件\n";
        return 1;
    }
    const std::optional<QString> found = readContent(picture, arguments.entry);
    if (!found) {
        std::cerr << "tervona-cli grade: 图片中没有识读到条码\n";
        return 1;
    }
    const QString content = arguments.content ? QString::fromUtf8(arguments.content->c_str()) : *found;
    if (*found != content) {
        std::cerr << "tervona-cli grade: 识读出的内容与 --content 不同：" << found->toStdString() << "\n";
        return 1;
    }
    const std::optional<encode::ModuleBitmap> ideal =
        label::encodeContent(content.toStdU16String(), arguments.entry, "GBK");
    if (!ideal || ideal->empty()) {
        std::cerr << "tervona-cli grade: 这个内容无法用所选条码类型编码\n";
        return 1;
    }
    const QImage grey = binarised(picture.convertToFormat(QImage::Format_Grayscale8));
    const bool qr = usesOurQrEncoder(arguments.entry);
    const QRect box = qr ? qrBox(grey).value_or(darkBox(grey)) : darkBox(grey);
    const batch::QualityGrade graded = batch::gradeSymbol(picture, box, *ideal, qr, true);
    for (const batch::GradedParameter& p : graded.parameters) {
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", p.value);
        std::cout << p.name << ' ' << batch::gradeLetter(p.grade).toStdString() << ' ' << value << '\n';
    }
    std::cout << "overall " << batch::gradeLetter(graded.overall).toStdString() << std::endl;
    return 0;
}

}  // namespace

Command gradeCommand() { return commandOf(gradeOptions, grade, Start::Plain); }

}  // namespace tervona::cli
