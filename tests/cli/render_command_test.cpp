// tervona-cli render, run as the operator's scripts run it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/label/symbol_readers.h"

namespace {

using tervona::cli::testing::runCli;

// What render printed, as its NAME=VALUE lines.
struct RenderRun {
    // Stays -1 until render copies in the real exit status.
    int exitCode = -1;
    QMap<QString, QString> values;
    QString errors;
};

// Splits each stdout line at its first '='. A line without '=' gives indexOf -1, so left(-1) and
// mid(0) store the whole line as both key and value. A later line with the same name overwrites an
// earlier one.
RenderRun render(const QStringList& args) {
    const tervona::cli::testing::CliRun printed = runCli(QStringList{"render"} + args);
    RenderRun run;
    run.exitCode = printed.exitCode;
    run.errors = printed.err;
    for (const QString& line : printed.lines) {
        const auto equals = line.indexOf('=');
        run.values.insert(line.left(equals), line.mid(equals + 1));
    }
    return run;
}

class RenderCommand : public ::testing::Test {
protected:
    // Each test launches the built binary and needs TERVONA_BIN_DIR set; an empty value stops the
    // test here.
    void SetUp() override { ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR")); }
    // Only regular files, sorted by name, so subfolders never count.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // A fresh temporary folder for each test, removed with the fixture.
    QTemporaryDir dir;
};

// With only --text and --out the defaults apply: a 200 px symbol in a 220 px wide picture, which
// leaves (220 - 200) / 2 = 10 px on each side.
TEST_F(RenderCommand, DefaultsGiveThePixelLabelAndPrintItsGeometry) {
    const RenderRun run = render({"--text", "HELLO WORLD", "--out", dir.filePath("a")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // --out is a base name; the extension follows the picture type, PNG by default.
    EXPECT_EQ(run.values["path"], dir.filePath("a.png"));
    const QImage picture(run.values["path"]);
    EXPECT_EQ(picture.width(), run.values["pictureWidthPx"].toInt());
    EXPECT_EQ(picture.height(), run.values["pictureHeightPx"].toInt());
    EXPECT_EQ(run.values["pictureWidthPx"], "220");
    EXPECT_EQ(run.values["symbolWidthPx"], "200");
    EXPECT_EQ(run.values["symbolHeightPx"], "200");
    EXPECT_EQ(run.values["centreOffsetPx"], "10");
    EXPECT_EQ(run.values["edt_all_w"], "220");
    EXPECT_EQ(run.values["edt_slot"], "10");
    // The note's height decides the picture's: Trunc(230 + 1.2 x Nh).
    const int noteHeight = run.values["noteHeightPx"].toInt();
    EXPECT_GT(noteHeight, 0);
    // For a note 25 px high this gives int(230 + 30) = 260.
    EXPECT_EQ(run.values["edt_all_h"].toInt(), int(230 + 1.2L * noteHeight));
    EXPECT_EQ(run.values["pictureHeightPx"], run.values["edt_all_h"]);
    // Thirteen lines in all, so an added or missing output line fails here.
    EXPECT_EQ(run.values.size(), 13);
}

// Sets apply one after another, so cb_codetype=6 replaces 7. cb_pic_type=0 gives a JPEG, as the
// .jpg path shows, and cb_note=0 removes both the note and its gap.
TEST_F(RenderCommand, SetsApplyInOrderInTheirStoredForms) {
    const RenderRun run = render({"--text", "中文 ABC", "--set", "cb_note=0", "--set", "cb_codetype=7",
                            "--set", "cb_codetype=6", "--set", "cb_pic_type=0", "--set", "edt_all_w=300",
                            "--set", "edt_all_h=300", "--out", dir.filePath("b")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.values["path"], dir.filePath("b.jpg"));
    EXPECT_EQ(run.values["edt_slot"], "0");
    EXPECT_EQ(run.values["noteHeightPx"], "0");
    EXPECT_EQ(run.values["borderPx"], "50");
    // The decoded symbol holds code-page bytes, not the UTF-8 of the argument.
    EXPECT_EQ(tervona::label::testing::readQrCodes(QImage(run.values["path"])),
              std::vector<std::string>{"\xD6\xD0\xCE\xC4 ABC"});
}

TEST_F(RenderCommand, LinesOfTheTextAreSeparatedAsInTheMemo) {
    // A lone LF and CR LF must both end up as CR LF in the symbol.
    for (const char* text : {"L1\nL2", "L1\r\nL2"}) {
        const RenderRun run = render({"--text", text, "--set", "cb_codetype=6", "--set", "cb_showInfo=1",
                                "--set", "edt_all_w=219", "--out", dir.filePath("lines")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(tervona::label::testing::readQrCodes(QImage(run.values["path"])),
                  std::vector<std::string>{"L1\r\nL2"});
        // Two side-text lines share the height between the margins of 20.
        EXPECT_EQ(run.values["linePitchPx"].toInt(), (run.values["pictureHeightPx"].toInt() - 40) / 2);
    }
}

// rg_pix=1 gives sizes in millimetres. At 72 dpi, 20 mm is 56.69 px and must appear as 56, while
// 22 mm (62.36) and 30 mm (85.04) must appear as 63 and 86. So the symbol is truncated and the
// picture rounded up.
TEST_F(RenderCommand, MillimetresAtSeventyTwoDpi) {
    const RenderRun run = render({"--text", "X", "--set", "rg_pix=1", "--set", "edt_size_w=20", "--set",
                            "edt_size_h=20", "--set", "edt_all_w=22", "--set", "edt_all_h=30", "--set",
                            "cb_note=0", "--out", dir.filePath("mm")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.values["symbolWidthPx"], "56");
    EXPECT_EQ(run.values["pictureWidthPx"], "63");
    EXPECT_EQ(run.values["pictureHeightPx"], "86");
    // The stored setting keeps its millimetre value; only the picture is in pixels.
    EXPECT_EQ(run.values["edt_all_h"], "30");
}

// A second render to the same base must not overwrite. It takes a name starting with "a_", and
// both files remain.
TEST_F(RenderCommand, SecondRenderToTheSameBaseKeepsTheFirstFile) {
    ASSERT_EQ(render({"--text", "ONE", "--out", dir.filePath("a")}).exitCode, 0);
    const RenderRun second = render({"--text", "TWO", "--out", dir.filePath("a")});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.values["path"], dir.filePath("a.png"));
    EXPECT_TRUE(second.values["path"].startsWith(dir.filePath("a_")));
    EXPECT_EQ(files().size(), 2);
}

// An 8x8 red JPEG given as --file is drawn into the symbol. x 110 and 100 px below the border is
// the middle of the default 200 px symbol. JPEG is lossy, hence the tolerance of 15.
TEST_F(RenderCommand, FileIsTheLogo) {
    QImage red(8, 8, QImage::Format_RGB888);
    red.fill(QColor(220, 20, 20));
    ASSERT_TRUE(red.save(dir.filePath("logo.jpg"), "JPEG"));
    const RenderRun run = render({"--text", "HELLO", "--file", dir.filePath("logo.jpg"), "--out", dir.filePath("a")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage picture(run.values["path"]);
    EXPECT_NEAR(qRed(picture.pixel(110, run.values["borderPx"].toInt() + 100)), 220, 15);
}

struct FailureCase {
    const char* name;
    QStringList args;
    const char* message;  // part of the text on stderr
};

// Reuses RenderCommand's folder and setup, adding the row as a parameter.
class RenderFailure : public RenderCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RenderFailure, ExitOneWithAMessageAndNothingWritten) {
    // Writes logo.txt for LogoNotAJpeg; the other rows ignore it. Because this file is present,
    // the no-output check looks only for .png and .jpg files rather than an empty folder.
    QFile text(dir.filePath("logo.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QStringList args = GetParam().args;
    // The rows are built before any folder exists, so DIR stands in each argument for the test's
    // folder.
    args.replaceInStrings("DIR", dir.path());
    const RenderRun run = render(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(GetParam().message))) << run.errors.toStdString();
    // Stdout must carry no lines at all, since even a line without '=' would add a key.
    EXPECT_TRUE(run.values.isEmpty());
    EXPECT_TRUE(files().filter(".png").isEmpty() && files().filter(".jpg").isEmpty()) << files().join(",").toStdString();
}

// Rows cover a resolution of zero and one above the limit, bad or missing logos, a missing output
// folder, an unparsable number, symbology positions outside the list, zint's own refusals, and
// sizes at INT_MIN, zero, negative values and INT_MAX.
const FailureCase kFailures[] = {
    {"ZeroDpiInMillimetres", {"--text", "X", "--set", "rg_pix=1", "--set", "edt_dpi=0", "--out", "DIR/a"}, "分辨率"},
    {"LogoNotAJpeg", {"--text", "X", "--file", "DIR/logo.txt", "--out", "DIR/a"}, "JPEG"},
    {"MissingFolder", {"--text", "X", "--out", "DIR/none/a"}, "无法创建文件"},
    {"NotANumber", {"--text", "X", "--set", "edt_all_h=abc", "--out", "DIR/a"}, "abc"},
    // A logo named on the command line must be there.
    {"MissingLogo", {"--text", "X", "--file", "DIR/gone.jpg", "--out", "DIR/a"}, "gone.jpg"},
    // Positions outside the symbology list make no empty QR Code.
    {"SymbologyNone", {"--text", "X", "--set", "cb_codetype=-1", "--out", "DIR/a"}, "类型"},
    {"SymbologyTwelve", {"--text", "X", "--set", "cb_codetype=12", "--out", "DIR/a"}, "类型"},
    {"SymbologyNinetyNine", {"--text", "X", "--set", "cb_codetype=99", "--out", "DIR/a"}, "类型"},
    // zint's refusals carry zint's reason.
    {"DataMatrixEmpty", {"--text", "", "--set", "cb_codetype=7", "--out", "DIR/a"}, "No input data"},
    {"Code49Chinese", {"--text", "中文", "--set", "cb_codetype=10", "--out", "DIR/a"}, "Error"},
    {"CodePageUtf16", {"--text", "AB", "--set", "cb_codetype=6", "--set", "codepage=UTF-16", "--out", "DIR/a"}, "ASCII"},
    // Sizes, gaps, margins and font sizes outside their limits.
    {"WidthLowest", {"--text", "X", "--set", "edt_size_w=-2147483648", "--out", "DIR/a"}, "二维码宽度"},
    {"WidthZero", {"--text", "X", "--set", "edt_size_w=0", "--out", "DIR/a"}, "二维码宽度"},
    {"HeightNegative", {"--text", "X", "--set", "edt_size_h=-1", "--out", "DIR/a"}, "二维码高度"},
    {"GapNegative", {"--text", "X", "--set", "edt_slot=-5", "--out", "DIR/a"}, "备注间距"},
    {"FontSizeLargest", {"--text", "X", "--set", "cb_size=2147483647", "--out", "DIR/a"}, "字号"},
    {"MarginsLargestWithSideText",
     {"--text", "X", "--set", "cb_showInfo=1", "--set", "edt_margin_t=2147483647", "--set",
      "edt_margin_b=2147483647", "--out", "DIR/a"},
     "文字上边距"},
    {"SideTextOutsideTheList", {"--text", "X", "--set", "cb_showInfo=3", "--out", "DIR/a"}, "显示内容"},
    {"ResolutionAboveTheLimit",
     {"--text", "X", "--set", "rg_pix=1", "--set", "edt_dpi=99999", "--out", "DIR/a"},
     "分辨率"},
};

INSTANTIATE_TEST_SUITE_P(Errors, RenderFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// --verify reads the label back before it is written.
struct VerifyCase {
    const char* name;
    QStringList settings;  // --set arguments
    const char* content;
    int exitCode;
    // Compared with values.value("verify"), which returns an empty string when no verify line was
    // printed.
    const char* verdict;  // the verify line; "" when none is printed
    const char* error;    // part of the message on stderr
};

// Text the code page cannot hold reads back with '?' in place of its characters. The read-back
// then differs from the content, so the run stops and nothing is written.
const VerifyCase kVerifyCases[] = {
    {"Passes", {}, "中文内容", 0, "passed", ""},
    {"Pdf417Passes", {"cb_codetype=11"}, "PDF417", 0, "passed", ""},
    {"Pdf417ChinesePasses", {"cb_codetype=11"}, "中文内容 PDF417", 0, "passed", ""},
    {"LightColourStopsBeforeTheFile", {"tb_red=255", "tb_green=255"}, "中文内容", 1, "",
     "没有输出。\n内容：中文内容\n识读结果：未识读到条码\n可能原因：颜色过浅"},
    {"UnheldCharactersStopBeforeTheFile", {"cb_codetype=6"}, "ราคา 100", 1, "", "识读出“???? 100”"},
};

class RenderVerify : public RenderCommand, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(RenderVerify, WritesOnlyLabelsThatReadBack) {
    const VerifyCase& c = GetParam();
    QStringList args{"--text", QString::fromUtf8(c.content), "--verify", "--out", dir.filePath("a")};
    for (const QString& set : c.settings) args << "--set" << set;
    const RenderRun run = render(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
    EXPECT_EQ(run.values.value("verify"), c.verdict);
    // A row with an empty error part accepts any stderr.
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error))) << run.errors.toStdString();
    // Exactly one file after a pass and none after a failure, because the read-back happens before
    // the file is written.
    EXPECT_EQ(files().size(), c.exitCode == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderVerify, ::testing::ValuesIn(kVerifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file named like a JPEG but holding text makes the logo fail with a two-line message. Those
// lines must be separated by LF alone.
TEST_F(RenderCommand, MultiLineMessagesHaveNoCarriageReturnOnTheTerminal) {
    QFile text(dir.filePath("logo.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    const RenderRun run = render({"--text", "X", "--file", dir.filePath("logo.jpg"), "--out", dir.filePath("a")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.errors.contains('\r')) << run.errors.toStdString();
    EXPECT_GE(run.errors.count('\n'), 2) << run.errors.toStdString();  // the message's two lines
}

// Palette values are held to 0..255, not wrapped: -4 becomes 0 rather than 252.
TEST_F(RenderCommand, PaletteValuesAreHeldToTheTrackBarsRange) {
    const RenderRun run = render({"--text", "HELLO", "--set", "tb_red=300", "--set", "tb_green=-4",
                               "--set", "tb_blue=0", "--set", "cb_note=0", "--out", dir.filePath("a")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage picture(run.values["path"]);
    // The finder pattern's corner module takes the palette colour: (255, 0, 0), not 300 - 256 = 44.
    const QRgb corner = picture.pixel(run.values["centreOffsetPx"].toInt() + 1, run.values["borderPx"].toInt() + 1);
    EXPECT_EQ(qRed(corner), 255);
    EXPECT_EQ(qGreen(corner), 0);
}

// Bad arguments: exit 2, nothing written.
class RenderBadArguments : public RenderCommand, public ::testing::WithParamInterface<FailureCase> {};

// Argument errors exit with 2, apart from the 1 of failed renders, and the folder must stay empty.
TEST_P(RenderBadArguments, ExitTwoWithAMessage) {
    QStringList args = GetParam().args;
    args.replaceInStrings("DIR", dir.path());
    const RenderRun run = render(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(GetParam().message))) << run.errors.toStdString();
    EXPECT_TRUE(files().isEmpty());
}

// An unknown setting name, a --set without '=', and no --out; each is named on stderr.
const FailureCase kBadArguments[] = {
    {"UnknownSetting", {"--text", "X", "--set", "no_such=1", "--out", "DIR/a"}, "no_such"},
    {"SetWithoutEquals", {"--text", "X", "--set", "edt_size_w", "--out", "DIR/a"}, "edt_size_w"},
    {"NoOutput", {"--text", "X"}, "usage"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, RenderBadArguments, ::testing::ValuesIn(kBadArguments),
                         [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
    const char* name;
    QStringList args;
};

class CliHelp : public ::testing::TestWithParam<HelpCase> {};

// --help and -h, alone or after a command, must print the usage of every command on stdout, exit
// 0, and leave stderr empty.
TEST_P(CliHelp, PrintsTheUsageOnStandardOutputAndSucceeds) {
    const tervona::cli::testing::CliRun run = runCli(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("tervona-cli render")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("tervona-cli encode")) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Forms, CliHelp, ::testing::Values(
    HelpCase{"Long", {"--help"}}, HelpCase{"Short", {"-h"}},
    HelpCase{"AfterRender", {"render", "--help"}}, HelpCase{"AfterEncode", {"encode", "--help"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
