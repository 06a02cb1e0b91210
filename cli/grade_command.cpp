#include "cli/commands.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/option_values.h"
#include "batch/verify/print_grade.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"
#include "batch/verify/symbol_text.h"
#include "batch/verify/symbology_readers.h"
#include "encode/symbology_table.h"
#include "label/label_number_settings.h"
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
                          "Exit status: 0 graded (whatever the grade), 1 no symbol of the entry's",
                          "kind found, no reader for it, or the content differs, 2 bad arguments."}};
    syntax.eachOnce = true;
    syntax.complete = [&into] { return into.picture.has_value(); };
    return syntax;
}

std::string captionOf(int entry) { return std::string(encode::symbologyEntry(entry)->caption); }

// The symbol of the picture as the entry's reader finds it: its content,
// read as the entry writes it, and where the reader located it by its finder
// pattern, in picture pixels. A note or side text beside it does not move it.
struct LocatedSymbol {
    QString content;
    QRect box;
};

std::optional<LocatedSymbol> readSymbol(const QImage& picture, const verify::SymbologyReader& reader, int entry) {
    const verify::GreyPicture grey = verify::readerPicture(picture, picture.rect(), {1, 1}, 4.0);
    const std::optional<verify::FoundSymbol> found = reader.read(grey);
    if (!found) return std::nullopt;
    const verify::SymbolText how =
        verify::symbolTextFor(QString::fromUtf8(found->bytes).toStdU16String(), entry, "GBK");
    // The reader's picture is the picture itself framed by a quiet zone.
    const int quiet = (grey.width - picture.width()) / 2;
    return LocatedSymbol{QString::fromStdU16String(verify::textOfBytes(found->bytes, how)),
                         found->box.translated(-quiet, -quiet)};
}

// The picture as the reader takes it, or a null picture. Any label the
// program writes is read: up to the most pixels a label may have, four bytes
// each as the image reader holds them (above the reader's own 128 MB).
QImage pictureToGrade(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > label::kMaxPicturePixels) return {};
    constexpr qint64 kMegabyte = 1024 * 1024;
    QImageReader::setAllocationLimit(int((label::kMaxPicturePixels * 4 + kMegabyte - 1) / kMegabyte));
    return reader.read().convertToFormat(QImage::Format_RGB888);
}

int grade(const GradeArguments& arguments) {
    const std::string& picturePath = *arguments.picture;
    const QString path = QString::fromLocal8Bit(picturePath.c_str());
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > kMaxPictureBytes) {
        std::cerr << "tervona-cli grade: " << picturePath << " 不是可读的图片文件\n";
        return 1;
    }
    const QImage picture = pictureToGrade(path);
    if (picture.isNull()) {
        std::cerr << "tervona-cli grade: " << picturePath << " 不是可读的图片文件\n";
        return 1;
    }
    const verify::SymbologyReader* reader = verify::symbologyReader(arguments.entry);
    if (!reader) {
        std::cerr << "tervona-cli grade: 条码类型 " << captionOf(arguments.entry) << " 没有识读器，无法评级\n";
        return 1;
    }
    const std::optional<LocatedSymbol> found = readSymbol(picture, *reader, arguments.entry);
    if (!found) {
        std::cerr << "tervona-cli grade: 图片中没有识读到 " << captionOf(arguments.entry) << " 条码\n";
        return 1;
    }
    const QString content = arguments.content ? QString::fromUtf8(arguments.content->c_str()) : found->content;
    if (found->content != content) {
        std::cerr << "tervona-cli grade: 识读出的内容与 --content 不同：" << found->content.toStdString() << "\n";
        return 1;
    }
    const std::optional<encode::ModuleBitmap> ideal =
        label::encodeContent(content.toStdU16String(), arguments.entry, "GBK");
    if (!ideal || ideal->empty()) {
        std::cerr << "tervona-cli grade: 这个内容无法用所选条码类型编码\n";
        return 1;
    }
    const verify::QualityGrade graded =
        verify::gradeOfKind(reader->grade, verify::GreyBox(picture, found->box), *ideal, true);
    for (const verify::GradedParameter& p : graded.parameters) {
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", p.value);
        std::cout << p.name << ' ' << verify::gradeLetter(p.grade).toStdString() << ' ' << value << '\n';
    }
    std::cout << "overall " << verify::gradeLetter(graded.overall).toStdString() << std::endl;
    return 0;
}

}  // namespace

Command gradeCommand() { return commandOf(gradeOptions, grade, Start::Plain); }

}  // namespace tervona::cli
