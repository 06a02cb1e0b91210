// Files that are no readable workbook: each is refused with a reason for
// the operator, never a crash and never an empty success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/workbook_reader.h"
#include "tests/batch/workbook/fixture_files.h"
#include "tests/batch/workbook/test_workbooks.h"

namespace tervona::batch::workbook {
namespace {

// Reads in binary mode, so the bytes come back unchanged for damaging and truncating.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Writes value little-endian into the four bytes from at; 4096 becomes 00 10 00 00. at + 3 must
// lie inside bytes.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// A compound document as an encrypted xlsx is stored: a root storage with
// an "EncryptedPackage" stream (header, one allocation sector, one directory sector).
std::string encryptedContainer() {
    // A 512-byte header followed by two 512-byte sectors: sector 0 at offset 512 and sector 1 at
    // 1024.
    std::string file(512 * 3, '\0');
    // The compound document signature, which the reader checks before anything else.
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file[0x18] = 0x3E; file[0x1A] = 3; file[0x1C] = char(0xFE); file[0x1D] = char(0xFF);
    file[0x1E] = 9; file[0x20] = 6;
    put32(file, 0x2C, 1);            // one allocation sector
    put32(file, 0x30, 1);            // directory in sector 1
    put32(file, 0x38, 4096);         // small stream cutoff
    put32(file, 0x3C, 0xFFFFFFFE);   // no mini allocation table
    put32(file, 0x44, 0xFFFFFFFE);   // no further allocation sector list
    // Of the header's 109 sector slots, only the first names a sector, sector 0, which matches the
    // count of one written at 0x2C.
    for (std::size_t i = 0; i < 109; ++i) put32(file, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // Entries 0 and 1 of the allocation sector describe sectors 0 and 1; the other 126 entries are
    // set to 0xFFFFFFFF.
    for (std::size_t i = 0; i < 128; ++i) put32(file, 512 + 4 * i, i == 0 ? 0xFFFFFFFD : i == 1 ? 0xFFFFFFFE : 0xFFFFFFFF);
    // Directory entries are 128 bytes each, starting in sector 1 at 1024. Each name is written as
    // the low byte of each UTF-16 unit, and its length counts a terminator, so "Root Entry" (10
    // units) stores 22.
    const auto entry = [&](std::size_t index, const std::u16string& name, char type) {
        const std::size_t at = 1024 + 128 * index;
        for (std::size_t i = 0; i < name.size(); ++i) file[at + 2 * i] = char(name[i]);
        file[at + 0x40] = char((name.size() + 1) * 2);
        file[at + 0x42] = type;
        put32(file, at + 0x74, 0xFFFFFFFE);
    };
    // Only two entries are written; the rest of the directory sector stays zero.
    entry(0, u"Root Entry", 5);
    entry(1, u"EncryptedPackage", 2);
    return file;
}

// One unreadable file: how to make it and which reason its refusal must carry.
struct BadCase {
    const char* name;
    const char* fileName;
    // Creates the file at the given path; the Missing case creates nothing.
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;  // the message, or a part of it
};

const BadCase kBadCases[] = {
    {"EmptyFile", "empty.xlsx", [](const auto& p) { writeFile(p, ""); }, reason::kEmptyFile},
    {"Folder", "folder.xlsx", [](const auto& p) { std::filesystem::create_directory(p); }, reason::kNotAFile},
    {"Missing", "missing.xlsx", [](const auto&) {}, reason::kCannotOpen},
    {"DamagedZip", "damaged.xlsx", [](const auto& p) { writeFile(p, std::string("PK\x03\x04", 4) + std::string(300, 'x')); },
     reason::kDamaged},
    {"TruncatedWorkbook", "truncated.xlsx",
     [](const auto& p) { const std::string b = readBytes(fixturePath("cases.xlsx")); writeFile(p, b.substr(0, b.size() / 2)); },
     reason::kDamaged},
    {"ZipThatIsNoWorkbook", "notes.xlsx", [](const auto& p) { writeZip(p, {{"notes.txt", "hello"}}); }, reason::kNotAWorkbook},
    {"TextDocumentPackage", "letter.ods",
     [](const auto& p) { writeZip(p, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}); },
     reason::kNotAWorkbook},
    {"TextRenamedAsWorkbook", "renamed.xlsx", [](const auto& p) { writeFile(p, "just some text\n"); }, reason::kNotAWorkbook},
    {"UnsupportedFormat", "labels.txt", [](const auto& p) { writeFile(p, "a,b\n"); }, reason::kUnsupported},
    {"EncryptedWorkbook", "secret.xlsx", [](const auto& p) { writeFile(p, encryptedContainer()); }, reason::kPasswordProtected},
    {"PasswordProtectedXls", "protected.xls",
     [](const auto& p) { std::filesystem::copy_file(fixturePath("protected.xls"), p); }, reason::kPasswordProtected},
    {"DamagedXls", "damaged.xls",
     [](const auto& p) { writeFile(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\x01')); },
     reason::kDamaged},
    // Excel 2.x to 4.0 wrote their records straight into the file: a BOF whose id tells the version.
    {"ExcelTwoWorksheet", "old2.xls",
     [](const auto& p) { writeFile(p, std::string("\x09\x00\x04\x00\x02\x00\x10\x00\x0A\x00\x00\x00", 12)); },
     reason::oldExcel("Excel 2.x 版本")},
    {"ExcelThreeWorksheet", "old3.xls",
     [](const auto& p) { writeFile(p, std::string("\x09\x02\x06\x00\x00\x00\x10\x00\x00\x00\x0A\x00\x00\x00", 14)); },
     reason::oldExcel("Excel 3.0 版本")},
    {"ExcelFourWorkbook", "old4.xlw",
     [](const auto& p) { writeFile(p, std::string("\x09\x04\x06\x00\x00\x00\x00\x01\x00\x00\x0A\x00\x00\x00", 14)); },
     reason::oldExcel("Excel 4.0 版本")},
    {"DecompressionBomb", "bomb.xlsx", [](const auto& p) { std::filesystem::copy_file(fixturePath("bomb.xlsx"), p); },
     reason::kTooLarge},
    {"MalformedSheetXml", "malformed.xlsx",
     [](const auto& p) { writeZip(p, xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")); }, "XML 格式错误"},
    {"MalformedWorkbookXml", "malformed-book.xlsx",
     [](const auto& p) {
         // Keeps a valid sheet so that only the workbook part is broken.
         ZipEntries parts = xlsxParts("<row r=\"1\"/>");
         // Replaces the second part's text with XML that is cut off inside an element.
         parts[1].second = "<workbook><sheets><sheet";
         writeZip(p, parts);
     },
     "XML 格式错误"},
    {"MissingSharedStrings", "no-strings.xlsx",
     [](const auto& p) { writeZip(p, xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")); }, "缺少共享字符串"},
    {"SharedStringOutOfRange", "bad-string.xlsx",
     [](const auto& p) { writeZip(p, xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>", "<si><t>a</t></si>")); },
     "共享字符串编号无效"},
    {"MissingStyles", "no-styles.xlsx",
     [](const auto& p) { writeZip(p, xlsxParts("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>1</v></c></row>")); }, "缺少样式"},
    {"NamedPartMissing", "no-sheet.xlsx",
     [](const auto& p) {
         // An empty sheet, whose part is then removed so that the workbook names a part the file
         // lacks.
         ZipEntries parts = xlsxParts("");
         parts.erase(parts.begin() + 3);  // the sheet part
         writeZip(p, parts);
     },
     "缺少 xl/worksheets/sheet1.xml"},
    {"ImpossibleAddress", "address.xlsx",
     [](const auto& p) { writeZip(p, xlsxParts("<row r=\"1\"><c r=\"A99999999\"><v>1</v></c></row>")); }, "单元格地址无效"},
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, IsRefusedWithItsReason) {
    const BadCase& c = GetParam();
    // Each case gets its own scratch folder, so the files cannot collide.
    ScratchFolder folder;
    c.make(folder / c.fileName);
    try {
        const SheetCells cells = readActiveSheet(folder / c.fileName);
        // A read that succeeds fails the case; the cell count shows what was wrongly accepted.
        ADD_FAILURE() << "read " << cells.count() << " cells";
    } catch (const WorkbookError& error) {
        // Matched as a substring, so a case can give just part of a longer message.
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Saved workbooks with a few bytes changed at random (seeded, so a failure
// repeats): each is read or refused with a reason, never a crash (the
// sanitizer build turns any read out of bounds into a failure here).
class RandomDamage : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomDamage, IsReadOrRefusedNeverACrash) {
    // The fixture is read once; each copy below starts from these bytes.
    const std::string original = readBytes(fixturePath(GetParam()));
    // A fixed seed makes every run damage the same bytes.
    std::mt19937 random(20261213);
    ScratchFolder folder;
    const std::filesystem::path path = folder / GetParam();
    int refused = 0;
    for (int copy = 0; copy < 150; ++copy) {
        std::string damaged = original;
        // Changes 1 to 8 bytes, each at a random position with a random low byte; positions can
        // repeat, so fewer bytes may actually differ.
        for (int n = 1 + int(random() % 8); n > 0; --n) damaged[random() % damaged.size()] = char(random());
        writeFile(path, damaged);
        // The result is discarded: a read and a WorkbookError both pass, while any other exception
        // fails the test.
        try {
            readActiveSheet(path);
        } catch (const WorkbookError&) {
            ++refused;
        }
    }
    // The refused count is only recorded for the report; it is never asserted.
    RecordProperty("refused", refused);
}

// Names each test after the fixture's extension ("cases.xlsx" becomes "xlsx"), so the fixtures
// need distinct extensions.
INSTANTIATE_TEST_SUITE_P(Fixtures, RandomDamage, ::testing::Values("cases.xls", "cases.xlsx", "cases.ods"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// Every reason shown to the operator must end with the Chinese full stop "。".
TEST(BadInputReasons, AreChineseSentences) {
    for (const char* text : {reason::kNotAWorkbook, reason::kPasswordProtected, reason::kDamaged, reason::kUnsupported,
                             reason::kTooLarge, reason::kEmptyFile, reason::kNotAFile, reason::kCannotOpen,
                             reason::kFileTooLarge, reason::kOutOfMemory, reason::kNotAWorksheet})
        EXPECT_TRUE(std::string(text).ends_with("。")) << text;
}

}  // namespace
}  // namespace tervona::batch::workbook
