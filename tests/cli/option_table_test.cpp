// The one parser of the commands' arguments, on a small table: what it takes,
// what it refuses and that a refusal names the argument.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "cli/option_table.h"
#include "cli/option_values.h"

namespace tervona::cli {
namespace {

// Receives whatever the parser stores; each optional starts empty and quiet starts false, so the
// checks can tell an argument that was never given from one that was.
struct Taken {
    std::optional<std::string> picture;
    std::optional<std::string> text;
    std::optional<int> count;
    bool quiet = false;
    std::optional<std::pair<int, int>> cell;
};

// Builds a five-entry table whose writers point into the caller's Taken, so that object must
// outlive the returned syntax. The usage text given here is what every refusal must repeat after
// "usage: tervona-cli toy".
CommandSyntax toyOptions(Taken& into, bool eachOnce) {
    CommandSyntax syntax{"toy", "PICTURE --text TEXT [--count N] [--quiet] [--cell ROW,COLUMN]",
                         {{"PICTURE", "", "a file", textInto(into.picture)},
                          {"--text", "TEXT", "a text", textInto(into.text)},
                          {"--count", "N", "0 to 10", numberInto(into.count, 0, 10)},
                          {"--quiet", "", "a switch", switchInto(into.quiet)},
                          {"--cell", "ROW,COLUMN", "a cell", cellInto(into.cell)}}};
    // With eachOnce set, a repeated option is refused (RepeatRefused). Without it, the later value
    // wins, as the second --text does in StoresEachValueAsItsNumberOrText.
    syntax.eachOnce = eachOnce;
    // The lambda captures into by reference and asks only for --text. So PictureOmitted is taken,
    // while Incomplete, which gives only --quiet, is refused.
    syntax.complete = [&into] { return into.text.has_value(); };
    return syntax;
}

// One row: the arguments, whether repeats are refused, the result parseArguments must return, and
// the expected start of stderr.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    bool eachOnce;
    bool taken;
    const char* message;  // the start of stderr when refused
};

class ParseArguments : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseArguments, TakesOrRefusesNamingTheArgument) {
    const ParseCase& c = GetParam();
    Taken taken;
    std::ostringstream errors;
    // Refusals are written to std::cerr, so its buffer is swapped for the string stream. It is put
    // back before any check, so cerr never keeps pointing at the local stream's buffer.
    std::streambuf* const standardError = std::cerr.rdbuf(errors.rdbuf());
    const bool parsed = parseArguments(toyOptions(taken, c.eachOnce), c.args);
    std::cerr.rdbuf(standardError);
    EXPECT_EQ(parsed, c.taken);
    if (c.taken) {
        EXPECT_EQ(errors.str(), "");
    } else {
        // rfind(prefix, 0) == 0 holds only when stderr starts with the prefix. For UnknownOption,
        // stderr must begin with "tervona-cli toy: " followed by the message naming --colour.
        EXPECT_EQ(errors.str().rfind(std::string("tervona-cli toy: ") + c.message, 0), 0u) << errors.str();
        // Every refusal also carries the usage line, after a line break.
        EXPECT_NE(errors.str().find("\nusage: tervona-cli toy PICTURE --text TEXT"), std::string::npos);
    }
}

// numberInto(count, 0, 10) accepts 10 and refuses 11 and -1. "+1" and "5x" are refused too, so a
// number must be bare digits. Cells need a comma, start at 1 and stop below 1001 columns.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseArguments,
    ::testing::Values(
        ParseCase{"Everything", {"a.png", "--text", "x", "--count", "10", "--quiet", "--cell", "2,3"}, true, true, ""},
        ParseCase{"PictureOmitted", {"--text", "x"}, false, true, ""},
        ParseCase{"UnknownOption", {"--text", "x", "--colour", "red"}, false, false, "参数 --colour 不认识"},
        ParseCase{"SecondPositional", {"a.png", "b.png", "--text", "x"}, false, false, "参数 b.png 不认识"},
        ParseCase{"ValueMissing", {"--text"}, false, false, "参数 --text 不认识、缺少值或值不在范围内（缺少值）"},
        ParseCase{"NumberAboveItsLimit", {"--text", "x", "--count", "11"}, false, false,
                  "参数 --count 不认识、缺少值或值不在范围内"},
        ParseCase{"NumberBelowItsLimit", {"--text", "x", "--count", "-1"}, false, false, "参数 --count"},
        ParseCase{"NumberWithASign", {"--text", "x", "--count", "+1"}, false, false, "参数 --count"},
        ParseCase{"NumberWithText", {"--text", "x", "--count", "5x"}, false, false, "参数 --count"},
        ParseCase{"CellWithoutComma", {"--text", "x", "--cell", "2"}, false, false, "参数 --cell"},
        ParseCase{"CellFromZero", {"--text", "x", "--cell", "0,1"}, false, false, "参数 --cell"},
        ParseCase{"CellBeyondAnySheet", {"--text", "x", "--cell", "1,1001"}, false, false, "参数 --cell"},
        ParseCase{"RepeatTaken", {"--text", "x", "--text", "y"}, false, true, ""},
        ParseCase{"RepeatRefused", {"--text", "x", "--text", "y"}, true, false, "参数 --text 只能给一次"},
        ParseCase{"SwitchTakesNoValue", {"--quiet", "--text", "x"}, true, true, ""},
        ParseCase{"Incomplete", {"--quiet"}, false, false, "参数不全"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks what lands in Taken, not only the result: the count as an int, the cell as a pair, and
// with eachOnce false the second --text replacing the first.
TEST(ParseArguments, StoresEachValueAsItsNumberOrText) {
    Taken taken;
    ASSERT_TRUE(parseArguments(toyOptions(taken, false),
                               {"a.png", "--count", "3", "--text", "x", "--text", "y", "--cell", "2,3"}));
    EXPECT_EQ(taken.picture, "a.png");
    EXPECT_EQ(taken.text, "y");
    EXPECT_EQ(taken.count, 3);
    // --quiet was not given, so the switch keeps its default.
    EXPECT_FALSE(taken.quiet);
    EXPECT_EQ(taken.cell, std::pair(2, 3));
}

}  // namespace
}  // namespace tervona::cli
