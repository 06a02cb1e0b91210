// tervona-cli grade on pictures the program made and on damaged ones.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "tests/cli/cli_run.h"

namespace {

using tervona::cli::testing::CliRun;

CliRun cli(const QStringList& args) { return tervona::cli::testing::runCli(args); }

class GradeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        ASSERT_EQ(cli({"render", "--text", "GRADE-CLI", "--out", dir_.filePath("label")}).exitCode, 0);
    }
    QString picture() const { return dir_.filePath("label.png"); }
    QTemporaryDir dir_;
};

TEST_F(GradeCommand, CleanLabelIsGradedALineAParameterThenOverall) {
    const CliRun run = cli({"grade", picture(), "--content", "GRADE-CLI"});
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    const char* names[] = {"symbol-contrast", "modulation", "axial-nonuniformity", "grid-nonuniformity",
                           "fixed-pattern-damage", "unused-error-correction"};
    for (int i = 0; i < 6; ++i) {
        const QStringList fields = lines[i].split(' ');
        ASSERT_EQ(fields.size(), 3) << lines[i].toStdString();
        EXPECT_EQ(fields[0], names[i]);
        EXPECT_EQ(fields[1], "A") << lines[i].toStdString();
    }
    EXPECT_EQ(lines[6], "overall A");
}

// A label as large as `render --verify` writes it (6050 x 6078 pixels, more
// than Qt's image reader takes by default) is graded.
TEST_F(GradeCommand, ALabelAboveTheImageReadersDefaultLimitIsGraded) {
    QImage large(6050, 6078, QImage::Format_RGB32);
    large.fill(Qt::white);
    QPainter(&large).drawImage(3000, 3000, QImage(picture()));
    ASSERT_TRUE(large.save(dir_.filePath("large.png")));
    const CliRun run = cli({"grade", dir_.filePath("large.png"), "--content", "GRADE-CLI"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("overall ")) << run.out.toStdString();
}

// libpng's warning about a damaged side chunk, passed on by Qt's image
// reader, is no message for the operator: stderr stays empty.
TEST_F(GradeCommand, ALibrarysWarningStaysOffStderr) {
    QFile file(picture());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray png = file.readAll();
    file.close();
    const qsizetype end = png.lastIndexOf("IEND") - 4;
    ASSERT_GT(end, 8);
    // A text chunk whose check sum is wrong: libpng warns and skips it.
    png.insert(end, QByteArray("\0\0\0\4tEXta\0bc\0\0\0\0", 16));
    QFile damaged(dir_.filePath("damaged.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(png);
    damaged.close();
    const CliRun run = cli({"grade", damaged.fileName(), "--content", "GRADE-CLI"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
}

// A lighter picture is graded lower but still graded: exit 0.
TEST_F(GradeCommand, FadedPictureGradesLowerAndStillSucceeds) {
    QImage faded(picture());
    for (int y = 0; y < faded.height(); ++y)
        for (int x = 0; x < faded.width(); ++x)
            if (qGray(faded.pixel(x, y)) < 128) faded.setPixel(x, y, qRgb(130, 130, 130));
    ASSERT_TRUE(faded.save(dir_.filePath("faded.png")));
    const CliRun run = cli({"grade", dir_.filePath("faded.png")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("symbol-contrast C ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("overall C\n")) << run.out.toStdString();
}

// The symbol is found by its finder pattern, not by where the dark pixels
// end: a note below it and side text beside it leave a clean label A.
struct BesideTheSymbol {
    const char* name;
    const char* entry;  // 0: our QR Code; 7: Data Matrix
    QStringList settings;
};

class GradeBesideTheSymbol : public ::testing::TestWithParam<BesideTheSymbol> {};

TEST_P(GradeBesideTheSymbol, CleanLabelWithTextAroundIsA) {
    QTemporaryDir dir;
    QStringList render{"render", "--text", "GRADE-DM", "--set", QStringLiteral("cb_codetype=") + GetParam().entry};
    for (const QString& setting : GetParam().settings) render << "--set" << setting;
    ASSERT_EQ(cli(render << "--out" << dir.filePath("label")).exitCode, 0);
    const CliRun run = cli({"grade", dir.filePath("label.png"), "--entry", GetParam().entry});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.endsWith("overall A\n")) << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Symbols, GradeBesideTheSymbol, ::testing::Values(
    BesideTheSymbol{"QrWithNote", "0", {"cb_note=1"}},
    BesideTheSymbol{"QrWithNoteAndSideTextRight", "0", {"cb_note=1", "cb_showInfo=1"}},
    BesideTheSymbol{"QrWithLongNoteAndSideTextLeft", "0",
                    {"cb_note=1", "cb_showInfo=2", QStringLiteral("edt_note=一行比符号还宽的备注文字，一直写到边上")}},
    BesideTheSymbol{"DataMatrixWithNote", "7", {"cb_note=1"}},
    BesideTheSymbol{"DataMatrixWithNoteAndSideTextRight", "7", {"cb_note=1", "cb_showInfo=1"}},
    BesideTheSymbol{"DataMatrixWithLongNoteAndSideTextLeft", "7",
                    {"cb_note=1", "cb_showInfo=2", QStringLiteral("edt_note=一行比符号还宽的备注文字，一直写到边上")}},
    BesideTheSymbol{"Pdf417WithNote", "11", {"cb_note=1"}},
    BesideTheSymbol{"Pdf417WithNoteAndSideTextRight", "11", {"cb_note=1", "cb_showInfo=1"}},
    BesideTheSymbol{"Pdf417WithLongNoteAndSideTextLeft", "11",
                    {"cb_note=1", "cb_showInfo=2", QStringLiteral("edt_note=一行比符号还宽的备注文字，一直写到边上")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A PDF417 label is graded by its rows; a picture without a symbol of the
// entry's kind is not graded at all.
TEST_F(GradeCommand, Pdf417IsGradedByItsRowsAndAQrCodeIsNoPdf417) {
    QTemporaryDir dir;
    ASSERT_EQ(cli({"render", "--text", "GRADE-PDF417", "--set", "cb_codetype=11", "--out", dir.filePath("label")}).exitCode, 0);
    const CliRun run = cli({"grade", dir.filePath("label.png"), "--entry", "11", "--content", "GRADE-PDF417"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    const char* names[] = {"symbol-contrast", "modulation", "decodability", "defects", "codeword-yield",
                           "unused-error-correction"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(lines[i].startsWith(QString(names[i]) + " ")) << lines[i].toStdString();
    EXPECT_EQ(lines[6], "overall A");

    const CliRun qrAsPdf417 = cli({"grade", picture(), "--entry", "11"});
    EXPECT_EQ(qrAsPdf417.exitCode, 1);
    EXPECT_EQ(qrAsPdf417.out, "");
    EXPECT_TRUE(qrAsPdf417.err.contains("没有识读到 PDF417 条码")) << qrAsPdf417.err.toStdString();
}

TEST_F(GradeCommand, OtherContentOrNoSymbolFailWithStatusOne) {
    EXPECT_EQ(cli({"grade", picture(), "--content", "SOMETHING ELSE"}).exitCode, 1);
    QImage blank(100, 100, QImage::Format_RGB888);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(dir_.filePath("blank.png")));
    EXPECT_EQ(cli({"grade", dir_.filePath("blank.png")}).exitCode, 1);
    EXPECT_EQ(cli({"grade", dir_.filePath("missing.png")}).exitCode, 1);
    EXPECT_EQ(cli({"grade", picture(), "--entry", "12"}).exitCode, 2);
    EXPECT_EQ(cli({"grade"}).exitCode, 2);
}

}  // namespace
