// The workbook source: which rows become items, what each item carries, and
// the messages for a workbook that gives no items.
#include "batch/workbook_source.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "label/label_error.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch {
namespace {

// Fixture files are found under the directory given by the TERVONA_WORKBOOK_FIXTURES compile
// definition.
QString fixture(const char* name) { return QStringLiteral(TERVONA_WORKBOOK_FIXTURES "/") + name; }

class WorkbookSourceTest : public ::testing::Test {
protected:
    // Every call writes the same sheet.csv in the temporary folder, overwriting the last.
    // EXPECT_TRUE is used because ASSERT_* cannot appear in a function returning a value.
    QString csv(const QByteArray& bytes) {
        const QString path = dir.filePath("sheet.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// count is the item count open() must return.
struct RowsCase {
    const char* name;
    QByteArray csv;
    int count;
};

class WorkbookRowsTest : public WorkbookSourceTest, public ::testing::WithParamInterface<RowsCase> {};

// open() returns how many items there are. Items run from row 1 until the first row whose first
// column (content) or second column (name) is empty, and close() is called after.
TEST_P(WorkbookRowsTest, CountsRowsUpToTheFirstEmptyContentOrName) {
    WorkbookSource source(csv(GetParam().csv), "GBK");
    EXPECT_EQ(source.open(), GetParam().count);
    source.close();
}

// Ten contents, eight names: rows 9 and 10 have no name.
const QByteArray kTenAndEight = "c1,n1\nc2,n2\nc3,n3\nc4,n4\nc5,n5\nc6,n6\nc7,n7\nc8,n8\nc9\nc10\n";

// Each case states its rule: ten contents with eight names give 8, an empty name in row 3 gives 2,
// an empty content in row 2 gives 1, and a third column changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sheets, WorkbookRowsTest,
    ::testing::Values(RowsCase{"TenContentsEightNames", kTenAndEight, 8},
                      RowsCase{"EmptyNameAtRowThreeEndsTheItems", "a,1\nb,2\nc,\nd,4\ne,5\n", 2},
                      RowsCase{"EmptyContentEndsTheItems", "a,1\n,2\nc,3\n", 1},
                      RowsCase{"NoteColumnDoesNotCount", "a,1,x\nb,2\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The quoted content loses its outer blanks but keeps the inner CR LF. The '/' and ':' in the name
// become '_'. The third column becomes the note, and an empty third column still gives a set,
// empty note.
TEST_F(WorkbookSourceTest, ItemCarriesContentSafeNameAndTheNoteOrAnEmptyNote) {
    WorkbookSource source(csv("\"  line1\r\nline2 \",a/b:c,备注\n汉字,dup,\n"), "GBK");
    ASSERT_EQ(source.open(), 2);
    EXPECT_EQ(source.item(1), (BatchItem{"line1\r\nline2", "a_b_c", NoteAction::set("备注"), false}));
    EXPECT_EQ(source.item(2), (BatchItem{"汉字", "dup", NoteAction::set(""), false}));
}

// ASSERT_GE because the fixture holds at least 20 items and only these few are checked. Contents
// come out as the displayed text of a formatted cell, with its separators and percent sign.
TEST_F(WorkbookSourceTest, FormattedNumbersGiveTheirDisplayedText) {
    WorkbookSource source(fixture("cases.xlsx"), "GBK");
    ASSERT_GE(source.open(), 20);
    EXPECT_EQ(source.item(2).content, "1,234,567.89");
    EXPECT_EQ(source.item(3).content, "12.34%");
    EXPECT_EQ(source.item(20).content, "1,234");
    EXPECT_EQ(source.item(20).pictureName, "1234567.5");
}

struct CopiesCase {
    const char* name;
    QByteArray csv;
    std::vector<int> copies;  // per item
};

class WorkbookCopiesTest : public WorkbookSourceTest, public ::testing::WithParamInterface<CopiesCase> {};

// The fourth column is the number of copies: empty gives 1, 0 is kept as 0, and up to 9999 is
// allowed. Blanks around the number are ignored, and leading zeros read as decimal (007 gives 7).
TEST_P(WorkbookCopiesTest, FourthColumnGivesEachItemsCopies) {
    WorkbookSource source(csv(GetParam().csv), "GBK");
    ASSERT_EQ(source.open(), int(GetParam().copies.size()));
    for (int k = 1; k <= int(GetParam().copies.size()); ++k)
        EXPECT_EQ(source.item(k).copies, GetParam().copies[std::size_t(k - 1)]) << k;
}

// In the last case row 2 has no content, so items end at row 1 and its "bad" copies are never
// checked.
INSTANTIATE_TEST_SUITE_P(
    Sheets, WorkbookCopiesTest,
    ::testing::Values(CopiesCase{"ThreeColumnsGiveOneEach", "a,1,x\nb,2\n", {1, 1}},
                      CopiesCase{"EmptyIsOneZeroPassesOver", "a,1,,3\nb,2,,\nc,3,n,0\nd,4,,9999\n", {3, 1, 0, 9999}},
                      CopiesCase{"BlanksAroundTheNumber", "a,1,, 2 \nb,2,,007\n", {2, 7}},
                      CopiesCase{"RowsAfterTheItemsAreNotChecked", "a,1,,2\n,,,bad\n", {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// With fixture null, csv is written and read instead. icon and message are what the thrown
// LabelError must carry.
struct RefusalCase {
    const char* name;
    QByteArray csv;  // empty: the fixture below
    const char* fixture;
    label::LabelError::Icon icon;
    QString message;
};

class WorkbookRefusalTest : public WorkbookSourceTest, public ::testing::WithParamInterface<RefusalCase> {};

// open() must throw a LabelError; returning normally fails the test.
TEST_P(WorkbookRefusalTest, EndsTheRunWithItsMessage) {
    const RefusalCase& row = GetParam();
    WorkbookSource source(row.fixture ? fixture(row.fixture) : csv(row.csv), "GBK");
    try {
        source.open();
        FAIL() << "opened";
    } catch (const label::LabelError& error) {
        EXPECT_EQ(error.icon(), row.icon);
        EXPECT_EQ(error.message(), row.message);
    }
}

// row is the 1-based sheet row of the bad copies value, and value is the cell's text as written.
// The \r splits the message into two lines.
QString badCopies(int row, const QString& value) {
    return QStringLiteral("Excel第 %1 行的份数“%2”无效。\r份数应为 0 到 9999 的整数，空着为 1，0 为不生成。")
        .arg(row)
        .arg(value);
}

// Given with the Information icon when row one lacks a content or a name. The read failures below
// all use the Error icon and kCannotRead followed by their reason.
const QString kNoRows = QStringLiteral(
    "无法生成二维码，请检查Excel文件。\rExcel的第一页，第一列为二维码内容，第二列为生成的图片名，都不能空。");
const QString kCannotRead = QStringLiteral("表格调用出错！\r");

// A sheet far longer than one slice of the reader: items come from the slice
// holding them, in any order; a sheet whose rows do not follow each other
// across slices (or an ods table in row groups) is kept whole, as a short
// one is. An xls sheet holds at most 65,536 rows.
struct LongSheetCase {
    const char* name;
    const char* format;  // "xlsx" or "ods"
    int rows;
    // A row number written twice must end up with its later contents.
    int rewrittenRow;  // xlsx: written again at the end with another content, or 0
    int gapRow;        // left without a name, or 0
    bool grouped;      // ods: the first rows in a row group
    // The expected item count: rows, or gapRow - 1 when a gap is set.
    int count;
};

class LongWorkbookTest : public WorkbookSourceTest, public ::testing::WithParamInterface<LongSheetCase> {};

// Row r holds "content r" in A and "name r" in B, with B left out on gapRow. The rewritten row is
// appended after the last row, out of order, with "again" in both cells.
std::string xlsxRows(const LongSheetCase& row) {
    const auto cell = [](const char* column, int r, const std::string& text) {
        return "<c r=\"" + std::string(column) + std::to_string(r) + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    std::string rows;
    for (int r = 1; r <= row.rows; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">" + cell("A", r, "content " + std::to_string(r));
        if (r != row.gapRow) rows += cell("B", r, "name" + std::to_string(r));
        rows += "</row>";
    }
    if (row.rewrittenRow)
        rows += "<row r=\"" + std::to_string(row.rewrittenRow) + "\">" + cell("A", row.rewrittenRow, "again") +
                cell("B", row.rewrittenRow, "again") + "</row>";
    return rows;
}

// A compound file of 512-byte sectors around a workbook stream of LABEL
// cells: the allocation table first, then the directory, then the stream.
std::string xlsFile(const LongSheetCase& row) {
    const auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    const auto u32 = [&](std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const auto record = [&](unsigned type, const std::string& data) { return u16(type) + u16(unsigned(data.size())) + data; };
    // A LABEL record (0x0204) takes a zero-based row (hence r - 1), then column, style 0, length,
    // and a zero flag byte for one byte per character.
    const auto label = [&](int r, unsigned column, const std::string& text) {
        return record(0x0204, u16(unsigned(r - 1)) + u16(column) + u16(0) + u16(unsigned(text.size())) + '\0' + text);
    };
    const std::string bof = record(0x0809, u16(0x0600) + u16(5) + std::string(12, '\0')), eof = record(0x000A, "");
    std::string stream = bof + record(0x0085, u32(0) + '\0' + '\0' + u16(1) + "S") + eof;
    // The BOUNDSHEET offset can only be known once the globals end. It is the stream size so far,
    // where the sheet's BOF starts. bof.size() + 4 skips the BOF record and the BOUNDSHEET header
    // to reach the offset field.
    stream.replace(bof.size() + 4, 4, u32(std::uint32_t(stream.size())));
    stream += record(0x0809, u16(0x0600) + u16(0x10) + std::string(12, '\0'));
    for (int r = 1; r <= row.rows; ++r) {
        stream += label(r, 0, "content " + std::to_string(r));
        if (r != row.gapRow) stream += label(r, 1, "name" + std::to_string(r));
    }
    stream += eof;
    // Padding to 4096 bytes keeps the stream at or over the small-stream cutoff, so it lies in
    // ordinary sectors.
    stream.resize(std::max<std::size_t>(stream.size(), 4096), '\0');
    const std::size_t sectors = (stream.size() + 511) / 512;
    std::size_t fat = 1;
    while (fat * 128 < fat + 1 + sectors) ++fat;
    // The 512-byte header comes before sector 0. Then come the table sectors 0 to fat - 1, the
    // directory in sector fat, and the stream from sector fat + 1.
    std::string file(512 * (1 + fat + 1 + sectors), '\0');
    const auto put = [&](std::size_t at, std::uint32_t value) { file.replace(at, 4, u32(value)); };
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.replace(0x18, 8, u16(0x3E) + u16(3) + u16(0xFFFE) + u16(9));
    file.replace(0x20, 2, u16(6));
    put(0x2C, std::uint32_t(fat));
    put(0x30, std::uint32_t(fat));  // the directory follows the allocation table
    put(0x38, 4096);
    put(0x3C, 0xFFFFFFFE);
    put(0x44, 0xFFFFFFFE);
    for (std::size_t i = 0; i < 109; ++i) put(0x4C + 4 * i, i < fat ? std::uint32_t(i) : 0xFFFFFFFF);
    // The table sectors are consecutive right after the header, so sector n's entry sits at 512 +
    // 4n.
    const auto next = [&](std::size_t sector, std::uint32_t value) { put(512 + 4 * sector, value); };
    // Table sectors get the table-sector mark and every other entry starts free.
    for (std::size_t i = 0; i < fat * 128; ++i) next(i, i < fat ? 0xFFFFFFFD : 0xFFFFFFFF);
    // The directory is a chain of one sector, and the stream's sectors chain one after another to
    // the end mark.
    next(fat, 0xFFFFFFFE);
    for (std::size_t i = 0; i < sectors; ++i)
        next(fat + 1 + i, i + 1 == sectors ? 0xFFFFFFFE : std::uint32_t(fat + 2 + i));
    const std::size_t directory = 512 * (1 + fat);
    // Each directory entry is 128 bytes. Only the low byte of each UTF-16 character is written,
    // since the names are ASCII, and the name length counts the terminator, in bytes.
    const auto entry = [&](std::size_t index, const std::u16string& name, char type, std::uint32_t start,
                           std::uint32_t size) {
        const std::size_t at = directory + 128 * index;
        for (std::size_t i = 0; i < name.size(); ++i) file[at + 2 * i] = char(name[i]);
        file[at + 0x40] = char((name.size() + 1) * 2);
        file[at + 0x42] = type;
        put(at + 0x74, start);
        put(at + 0x78, size);
    };
    // A root entry with an end-mark start and size 0: there is no mini stream.
    entry(0, u"Root Entry", 5, 0xFFFFFFFE, 0);
    entry(1, u"Workbook", 2, std::uint32_t(fat + 1), std::uint32_t(stream.size()));
    // directory + 512 is the start of sector fat + 1, where entry 1 says the stream begins.
    file.replace(directory + 512, stream.size(), stream);
    return file;
}

// A second table, "Other", follows; only the first table's rows may become items. When grouped,
// rows 1 to 10 sit in one table-row-group.
std::string odsContent(const LongSheetCase& row) {
    const auto cell = [](const std::string& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    std::string rows;
    for (int r = 1; r <= row.rows; ++r) {
        if (row.grouped && r == 1) rows += "<table:table-row-group>";
        rows += "<table:table-row>" + cell("content " + std::to_string(r));
        if (r != row.gapRow) rows += cell("name" + std::to_string(r));
        rows += "</table:table-row>";
        if (row.grouped && r == 10) rows += "</table:table-row-group>";
    }
    return "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
           "<table:table table:name=\"T\">" + rows + "</table:table><table:table table:name=\"Other\">" +
           "<table:table-row>" + cell("other") + cell("other") + "</table:table-row></table:table>"
           "</office:spreadsheet></office:body></office:document-content>";
}

// The file type follows row.format, with "xls" built by xlsFile.
TEST_P(LongWorkbookTest, GivesEachItemFromAnyPlaceInTheSheet) {
    const LongSheetCase& row = GetParam();
    const std::string path = dir.filePath(QString("long.") + row.format).toStdString();
    if (std::string(row.format) == "ods")
        workbook::writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                  {"content.xml", odsContent(row)}});
    else if (std::string(row.format) == "xls")
        workbook::writeFile(path, xlsFile(row));
    else
        workbook::writeZip(path, workbook::xlsxParts(xlsxRows(row)));
    WorkbookSource source(QString::fromStdString(path), "GBK");
    ASSERT_EQ(source.open(), row.count);
    // The rewritten row's expected texts are "again". Items are fetched out of order (last, first,
    // middle, then last again) to show any item can be read at any time.
    const auto content = [&](int k) { return k == row.rewrittenRow ? QString("again") : "content " + QString::number(k); };
    const auto name = [&](int k) { return k == row.rewrittenRow ? QString("again") : "name" + QString::number(k); };
    for (const int k : {row.count, 1, row.count / 2, row.count / 2 + 1, 2, row.count})
        EXPECT_EQ(source.item(k).content, content(k)) << k;
    // Every picture name is checked, so each slice's items must line up with their rows.
    for (int k = 1; k <= row.count; ++k) ASSERT_EQ(source.item(k).pictureName, name(k)) << k;
    source.close();
}

// Gap row 50001 lies in a later slice and ends the items at 50000. Sixty thousand rows stay under
// the xls limit.
INSTANTIATE_TEST_SUITE_P(
    Sheets, LongWorkbookTest,
    ::testing::Values(LongSheetCase{"XlsxRowsInOrder", "xlsx", 60000, 0, 0, false, 60000},
                      LongSheetCase{"XlsxRowWrittenAgainAtTheEnd", "xlsx", 60000, 7, 0, false, 60000},
                      LongSheetCase{"XlsxItemsEndAtAGapInALaterSlice", "xlsx", 60000, 0, 50001, false, 50000},
                      LongSheetCase{"OdsRowsInOrder", "ods", 60000, 0, 0, false, 60000},
                      LongSheetCase{"OdsItemsEndAtAGapInALaterSlice", "ods", 60000, 0, 50001, false, 50000},
                      LongSheetCase{"OdsRowsInAGroup", "ods", 60000, 0, 0, true, 60000},
                      LongSheetCase{"XlsRowsInOrder", "xls", 60000, 0, 0, false, 60000},
                      LongSheetCase{"XlsItemsEndAtAGapInALaterSlice", "xls", 60000, 0, 50001, false, 50000}),
    [](const auto& info) { return std::string(info.param.name); });

// The copies errors name the sheet row of the bad value, such as row 3 for "-1". An empty csv or a
// fixture gives an Error-icon read failure, while a missing content or name in row one gives the
// Information icon.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, WorkbookRefusalTest,
    ::testing::Values(
        RefusalCase{"NoNameInRowOne", "a,\nb,2\n", nullptr, label::LabelError::Icon::Information, kNoRows},
        RefusalCase{"NoContentInRowOne", ",1\nb,2\n", nullptr, label::LabelError::Icon::Information, kNoRows},
        RefusalCase{"EmptyFile", "", nullptr, label::LabelError::Icon::Error,
                    kCannotRead + QStringLiteral("该文件是空文件。")},
        RefusalCase{"PasswordProtected", "", "protected.xls", label::LabelError::Icon::Error,
                    kCannotRead + QStringLiteral("该表格文件有密码保护，请先取消密码后再导入。")},
        RefusalCase{"ZipBomb", "", "bomb.xlsx", label::LabelError::Icon::Error,
                    kCannotRead + QStringLiteral("该表格文件解压后过大，无法读取。")},
        RefusalCase{"CopiesNotANumber", "a,1,,2\nb,2,,abc\n", nullptr, label::LabelError::Icon::Error, badCopies(2, "abc")},
        RefusalCase{"CopiesAboveTheLimit", "a,1,,10000\n", nullptr, label::LabelError::Icon::Error, badCopies(1, "10000")},
        RefusalCase{"CopiesNegative", "a,1\nb,2\nc,3,,-1\n", nullptr, label::LabelError::Icon::Error, badCopies(3, "-1")},
        RefusalCase{"CopiesWithAFraction", "a,1,,1.5\n", nullptr, label::LabelError::Icon::Error, badCopies(1, "1.5")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch
