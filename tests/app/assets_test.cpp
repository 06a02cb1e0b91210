/*
 * Checks the files the build puts in the program folder: the icon, the four illustrations, the two
 * text templates and the workbook template. programFile prefers the TERVONA_BIN_DIR environment
 * variable over the folder compiled into the test. fileBytes gives empty bytes for a file that
 * cannot be opened, so a missing asset fails the comparisons instead of throwing. The workbook is
 * opened with libzip and its first sheet is parsed with pugixml.
 */
#include "tests/settings/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <memory>

namespace tervona::app {
namespace {

// The program folder the build fills: as the test environment names it, else
// as the build that made this test knew it.
QString programFile(const QString& relative) {
    const QString folder = qEnvironmentVariable("TERVONA_BIN_DIR", QStringLiteral(TERVONA_BUILD_BIN_DIR));
    return QDir(folder).filePath(relative);
}

QByteArray fileBytes(const QString& relative) {
    QFile file(programFile(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Assets, TheIconIsASquareEmblemWithTransparentCorners) {
    QImageReader reader(programFile(u"ico/qr.ico"_qs));
    EXPECT_EQ(reader.format(), QByteArray("ico"));
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_GE(icon.width(), 32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // The sampled point lies 8/32 of the width and height in from the top-left corner (5/32 +
    // 3/32). On a 32-pixel icon that is 5 + 3 = 8, so pixel (8, 8).
    const QRgb centreOfFinder = icon.pixel(icon.width() * 5 / 32 + 3 * icon.width() / 32,
                                           icon.height() * 5 / 32 + 3 * icon.height() / 32);
    EXPECT_LT(qGray(centreOfFinder), 128) << "the top-left finder's centre is dark";
}

TEST(Assets, TheFourIllustrationsAreJpegsOfTheIllustrationBoxAndDiffer) {
    QSet<QByteArray> distinct;
    for (int across = 1; across <= 4; ++across) {
        const QString name = u"ico/c%1.jpg"_qs.arg(across);
        QImageReader reader(programFile(name));
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name.toStdString();
        EXPECT_EQ(reader.size(), QSize(314, 300)) << name.toStdString();
        // Distinctness is judged on whole file bytes: two identical pictures under different names
        // count once and fail the count of four.
        distinct.insert(fileBytes(name));
    }
    EXPECT_EQ(distinct.size(), 4);
}

QStringList textLines(const QString& relative) {
    const QByteArray bytes = fileBytes(relative);
    // Each template must start with the byte order mark and end with CR LF. mid(3) drops the mark
    // and chop(2) drops the last break, so split gives no trailing empty line.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << relative.toStdString();
    QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.endsWith(u"\r\n"_qs));
    text.chop(2);
    return text.split(u"\r\n"_qs);
}

TEST(Assets, TheTextTemplatesPairEveryContentLineWithANoteLine) {
    const QStringList contents = textLines(u"template/例子.txt"_qs);
    const QStringList notes = textLines(u"template/备注.txt"_qs);
    EXPECT_GE(contents.size(), 3);
    EXPECT_EQ(contents.size(), notes.size());
    for (const QString& line : contents + notes) {
        EXPECT_FALSE(line.trimmed().isEmpty());
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r'));
    }
}

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which is all a read-only open
    // needs.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

std::string zipEntry(zip_t* archive, const char* name) {
    zip_stat_t stat;
    // Every failure (no such entry, a failed open or a short read) gives an empty string. The
    // callers' find() then returns npos, or the XML parse fails.
    if (zip_stat(archive, name, 0, &stat) != 0) return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen(archive, name, 0), zip_fclose);
    std::string text(stat.size, '\0');
    if (!entry || zip_fread(entry.get(), text.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
        return {};
    return text;
}

TEST(Assets, TheWorkbookTemplateHoldsContentPictureNameAndNoteFromRowOne) {
    const QByteArray path = programFile(u"template/例子.xlsx"_qs).toLocal8Bit();
    int error = 0;
    const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.constData(), ZIP_RDONLY, &error));
    ASSERT_TRUE(archive) << "libzip error " << error;
    EXPECT_NE(zipEntry(archive.get(), "[Content_Types].xml").find("spreadsheetml.sheet.main"),
              std::string::npos);
    EXPECT_NE(zipEntry(archive.get(), "xl/_rels/workbook.xml.rels").find("worksheets/sheet1.xml"),
              std::string::npos);

    pugi::xml_document sheet;
    const std::string xml = zipEntry(archive.get(), "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheet.load_buffer(xml.data(), xml.size()));
    QSet<QString> pictureNames;
    int expectedRow = 1;
    // Rows must be numbered 1, 2, 3… without a gap, each with exactly three inline-string cells,
    // none empty. A cell stored any other way reads as empty here and fails.
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        EXPECT_EQ(row.attribute("r").as_int(), expectedRow++);
        QStringList cells;
        for (pugi::xml_node cell : row.children("c"))
            cells << QString::fromUtf8(cell.child("is").child("t").text().get());
        ASSERT_EQ(cells.size(), 3) << "row " << expectedRow - 1;
        for (const QString& cell : cells) EXPECT_FALSE(cell.isEmpty());
        // The second cell is the picture name; the set must end with one entry per row, so no name
        // may repeat.
        pictureNames.insert(cells[1]);
    }
    // expectedRow ends one past the last row, so expectedRow - 1 is the number of rows.
    EXPECT_GE(expectedRow - 1, 3);
    EXPECT_EQ(pictureNames.size(), expectedRow - 1) << "picture names must not repeat";
}

}  // namespace
}  // namespace tervona::app
