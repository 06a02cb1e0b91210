// tervona-cli encode, run as the operator would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "encode/qr_code_generator.h"
#include "tests/cli/cli_run.h"
#include "tests/encode/zbar_reader.h"

namespace tervona::encode {
namespace {

namespace fs = std::filesystem;

// Shadows cli::testing::CliRun with std::string fields for these tests; status is runCli's
// exitCode, so -1 means the program was killed, crashed or timed out.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class EncodeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        // The process id in the folder name keeps test binaries that run at the same time out of
        // each other's folders.
        folder = fs::temp_directory_path() / ("tervona_encode_command_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    // Removes the folder and everything the tests wrote into it.
    void TearDown() override { fs::remove_all(folder); }

    // `addressSpace` bytes cap the program's memory.
    CliRun Cli(const std::vector<std::string>& args, rlim_t addressSpace = RLIM_INFINITY) const {
        // Every run goes through the encode command, so callers pass only its options.
        QStringList arguments{"encode"};
        for (const std::string& argument : args) arguments << QString::fromStdString(argument);
        const cli::testing::CliRun run =
            cli::testing::runCli(arguments, QProcessEnvironment::systemEnvironment(), addressSpace);
        // Turns the Qt run into this file's std::string form, dropping the signal and the split
        // lines.
        return {run.exitCode, run.out.toStdString(), run.err.toStdString()};
    }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    fs::path folder;
};

// Splits on '\n' only, so a trailing newline adds no empty line and any '\r' stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The bytes zbar reads from the printed grid.
std::string DecodePrinted(const std::vector<std::string>& lines) {
    // The first line is the header; each later line is one row of modules, so the grid is as wide
    // as its row count.
    const int size = static_cast<int>(lines.size()) - 1;
    const std::vector<std::string> found =
        testing::DecodeQrModules(size, [&](int row, int column) { return lines[1 + row][column] == '1'; });
    // When the reader finds no symbol or several, the count is returned in angle brackets, so the
    // failure message says how many were found.
    return found.size() == 1 ? found[0] : "<" + std::to_string(found.size()) + " symbols>";
}

struct PrintCase {
    const char* name;
    std::vector<std::string> args;  // "{file}" stands for the file below
    std::string fileBytes;
    std::string header;  // up to the mask number
    std::string decoded;
};

// Lets gtest show a case by its name rather than by its raw bytes, which can hold NUL and invalid
// UTF-8.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class EncodeCommandPrints : public EncodeCommand, public ::testing::WithParamInterface<PrintCase> {};

INSTANTIATE_TEST_SUITE_P(
    Contents, EncodeCommandPrints,
    ::testing::Values(
        PrintCase{"auto_text", {"--text", "HELLO WORLD"}, "", "version 1 mode alphanumeric mask ", "HELLO WORLD"},
        PrintCase{"chinese_without_mark", {"--entry", "5", "--text", "中文"}, "", "version 1 mode byte mask ",
                  "\xE4\xB8\xAD\xE6\x96\x87"},
        PrintCase{"chinese_auto_gets_the_mark", {"--text", "中文"}, "", "version 1 mode byte mask ",
                  "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87"},
        // A file's bytes are the content, line ends and all.
        PrintCase{"file_kept_whole", {"--entry", "0", "--file", "{file}"}, "12\r\n34\n", "version 1 mode byte mask ",
                  "12\r\n34\n"},
        PrintCase{"numeric_entry", {"--file", "{file}", "--entry", "1"}, "A1B2C3", "version 1 mode numeric mask ",
                  "123"},
        // Awkward contents still give a symbol.
        PrintCase{"empty_text_is_the_mark", {"--text", ""}, "", "version 1 mode byte mask ", "\xEF\xBB\xBF"},
        PrintCase{"empty_file_is_the_mark", {"--file", "{file}"}, "", "version 1 mode byte mask ", "\xEF\xBB\xBF"},
        PrintCase{"nul_bytes_are_carried", {"--file", "{file}"}, std::string("a\0b\0", 4),
                  "version 1 mode byte mask ", std::string("a\0b\0", 4)},
        // Each stray byte is one U+FFFD, which is outside ISO-8859-1.
        PrintCase{"invalid_utf8_becomes_replacement_characters", {"--file", "{file}"}, "\xFF\xC3" "A",
                  "version 1 mode byte mask ", "\xEF\xBB\xBF\xEF\xBF\xBD\xEF\xBF\xBD" "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EncodeCommandPrints, HeaderThenOneLineOfModulesPerRow) {
    const PrintCase& c = GetParam();
    const fs::path file = Write("content.txt", c.fileBytes);
    std::vector<std::string> args = c.args;
    // Replaces each "{file}" placeholder with the path that was just written; every other argument
    // stays as it is.
    for (std::string& argument : args) argument = argument == "{file}" ? file.string() : argument;
    const CliRun run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    // At least a header plus the 21 rows of the smallest symbol.
    ASSERT_GE(lines.size(), 22u);
    // rfind at position 0 returns 0 only when the line starts with the header, up to the mask
    // number.
    EXPECT_EQ(lines[0].rfind(c.header, 0), 0u) << lines[0];
    const int size = static_cast<int>(lines.size()) - 1;
    // Eight characters is the length of " size 21", the width of the version-1 grid that every
    // case here prints.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " size " + std::to_string(size));
    for (int row = 1; row <= size; ++row) {
        ASSERT_EQ(lines[row].size(), static_cast<std::size_t>(size)) << "row " << row - 1;
        // Every row holds only '0' and '1' characters.
        EXPECT_EQ(lines[row].find_first_not_of("01"), std::string::npos) << "row " << row - 1;
    }
    EXPECT_EQ(DecodePrinted(lines), c.decoded);
}

TEST_F(EncodeCommand, PrintsTheGeneratorsGridAndMask) {
    // The expected text is built from the generator set to ISO-8859-1 with no quiet zone, so
    // --entry 3 must print exactly that grid, its mask number and the size 21.
    const CliRun run = Cli({"--entry", "3", "--text", "Tervona 2026"});
    ASSERT_EQ(run.status, 0);
    TQRCodeGenerator generator;
    generator.SetData(u"Tervona 2026");
    generator.SetEncoding(qrISO88591);
    generator.SetQuietZone(0);
    std::string expected = "version 1 mode byte mask " + std::to_string(generator.MaskPattern()) + " size 21\n";
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) expected += generator.IsBlack(row, column) ? '1' : '0';
        expected += '\n';
    }
    EXPECT_EQ(run.out, expected);
}

TEST_F(EncodeCommand, TooLongForTheEntryFailsWithStatus1AndPrintsNothing) {
    // 2954 bytes: one more than version 40 holds; as digits they would fit.
    const fs::path file = Write("long.txt", std::string(2954, '7') + "x");
    // The file holds 2954 sevens and one 'x'; taken whole as bytes, it is too long.
    const CliRun tooLong = Cli({"--entry", "3", "--file", file.string()});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.out, "");
    EXPECT_NE(tooLong.err.find("内容太长"), std::string::npos) << tooLong.err;
    // With --entry 1, which keeps only the digits (as in numeric_entry), the 2954 sevens fit, so
    // the same file encodes.
    EXPECT_EQ(Cli({"--entry", "1", "--file", file.string()}).status, 0);
}

TEST_F(EncodeCommand, AFileThatCantBeReadFailsWithStatus1) {
    const CliRun run = Cli({"--file", (folder / "missing.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only a non-empty stderr is checked; the wording of the message is not.
    EXPECT_NE(run.err, "");
}

TEST_F(EncodeCommand, AFolderGivenAsTheFileFailsWithStatus1) {
    // A folder opens for reading, but every read fails.
    const CliRun run = Cli({"--file", folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
}

TEST_F(EncodeCommand, AHugeFileIsReadWhole) {
    // 8 MiB of letters with six digits somewhere inside: far too long for
    // any byte symbol, but the numeric entry keeps only the digits.
    std::string bytes(8 << 20, 'x');
    // 8 << 20 is 8388608 bytes; "123" goes in the middle and "456" in the last three bytes, so the
    // digits read in file order are 123456.
    bytes.replace(bytes.size() / 2, 3, "123");
    bytes.replace(bytes.size() - 3, 3, "456");
    const fs::path file = Write("huge.txt", bytes);
    // With no entry given, the whole file is the content and far too long for any symbol.
    const CliRun tooLong = Cli({"--file", file.string()});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.out, "");
    const CliRun digits = Cli({"--entry", "1", "--file", file.string()});
    ASSERT_EQ(digits.status, 0) << digits.err;
    EXPECT_EQ(DecodePrinted(Lines(digits.out)), "123456");
}

TEST_F(EncodeCommand, AFileWithoutEndRunsOutOfMemoryWithStatus1) {
    // Address space capped at 512 MiB: the endless file can't be held.
    const CliRun run = Cli({"--file", "/dev/zero"}, rlim_t{512} << 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("not enough memory"), std::string::npos) << run.err;
}

TEST_F(EncodeCommand, BadArgumentsPrintTheUsageWithStatus2) {
    // The cases, in order: no arguments, --text without a value, entries 6 and -1 outside the
    // range, an entry that is not a number, an entry with no content, both --text and --file,
    // --text given twice, an unknown option, and a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--text"},
        {"--entry", "6", "--text", "x"},
        {"--entry", "-1", "--text", "x"},
        {"--entry", "one", "--text", "x"},
        {"--entry", "1"},
        {"--text", "x", "--file", "y"},
        {"--text", "x", "--text", "y"},
        {"--colour", "red", "--text", "x"},
        {"x"},
    };
    for (const std::vector<std::string>& args : bad) {
        const CliRun run = Cli(args);
        std::string shown;
        // Joins the arguments so that a failing case names which argument list it was.
        for (const std::string& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err.find("usage: tervona-cli encode"), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace tervona::encode
