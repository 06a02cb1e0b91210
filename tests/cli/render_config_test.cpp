// tervona-cli render --config: a render starts from the settings of a settings file.
#include <QDir>
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::cli {
namespace {

using testing::runCli;

// What render printed, and the value of one of its NAME=VALUE lines.
struct RenderRun {
    // Stays -1 until render copies in the real exit status.
    int exitCode = -1;
    QString output;
    QString errors;
    // Returns the rest of the first line that starts with key and '='; a missing key gives an
    // empty string.
    QString value(const QString& key) const {
        for (const QString& line : output.split('\n'))
            if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
        return {};
    }
};

// The settings file, its folder and sql() come from SettingsFileFixture. Every run here starts
// with render --text HELLO.
class RenderConfig : public settings::SettingsFileFixture {
protected:
    RenderRun render(const QStringList& args) const {
        const testing::CliRun run = runCli(QStringList{"render", "--text", "HELLO"} + args);
        return {run.exitCode, run.out, run.err};
    }
    QString config() const { return QString::fromStdString(file().string()); }
    // An output base inside the settings file's folder, so the folder listing shows anything
    // written.
    QString out(const char* base) const { return QString::fromStdString((folder() / base).string()); }
};

TEST_F(RenderConfig, StartsFromTheStoredSettingsWithSetsOnTop) {
    // The stored settings differ from the defaults, so the output shows they were read: a JPEG, no
    // note, a 300 px picture.
    ASSERT_TRUE(sql("UPDATE qrcode SET cb_note='0', cb_pic_type=0, edt_all_w='300', edt_all_h='300'"));
    const RenderRun stored = render({"--config", config(), "--out", out("a")});
    ASSERT_EQ(stored.exitCode, 0) << stored.errors.toStdString();
    EXPECT_EQ(stored.value("path"), out("a") + ".jpg");
    EXPECT_EQ(stored.value("noteHeightPx"), "0");
    EXPECT_EQ(stored.value("pictureWidthPx"), "300");
    // A --set on top of --config wins: PNG now, while the stored 300 px width stays.
    const RenderRun overridden = render({"--config", config(), "--set", "cb_pic_type=1", "--out", out("b")});
    ASSERT_EQ(overridden.exitCode, 0) << overridden.errors.toStdString();
    EXPECT_EQ(overridden.value("path"), out("b") + ".png");
    EXPECT_EQ(overridden.value("pictureWidthPx"), "300");
    // The stored run still has the 200 px symbol.
    EXPECT_EQ(stored.value("symbolWidthPx"), "200");
}

TEST_F(RenderConfig, UnreadableSettingsFileFailsTheRenderWithoutOutput) {
    // A second connection holding an exclusive transaction locks the file, so the render must fail
    // with status 1 and name the file.
    settings::SqliteDatabase other = connect();
    ASSERT_TRUE(settings::executeStatement(other.get(), "BEGIN EXCLUSIVE"));
    const RenderRun held = render({"--config", config(), "--out", out("held")});
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_TRUE(held.errors.contains(config())) << held.errors.toStdString();
    // The lock is released before the second case, so only the missing path causes that failure.
    other.reset();
    const QString missing = QString::fromStdString((folder() / "none.mdb").string());
    const RenderRun absent = render({"--config", missing, "--out", out("absent")});
    EXPECT_EQ(absent.exitCode, 1);
    // Neither failure may leave anything in the folder besides config.mdb.
    EXPECT_EQ(QDir(QString::fromStdString(folder().string())).entryList(QDir::Files),
              QStringList{"config.mdb"});
}

struct PartialCase {
    const char* name;
    const char* damage;  // SQL that makes the file partial
    const char* reason;  // part of stderr after the file's path
};

class PartialSettingsFile : public RenderConfig, public ::testing::WithParamInterface<PartialCase> {};

// Defaults in place of what the file lacks would change the labels without a
// word (PNG instead of JPEG, another note): the command refuses the file.
TEST_P(PartialSettingsFile, IsRefusedWithTheFileAndTheReason) {
    // Makes the file differ from the defaults before it is damaged, so a silent fallback would
    // show up in the output.
    ASSERT_TRUE(sql("UPDATE qrcode SET cb_pic_type=0"));
    ASSERT_TRUE(sql(GetParam().damage));
    // Both commands that read --config must refuse the same file. Each must exit 1, quote the
    // file's path, give the reason and write nothing.
    for (const char* command : {"render", "batch"}) {
        const QStringList args = QString(command) == "render"
                                     ? QStringList{"render", "--text", "A", "--out", out("a")}
                                     : QStringList{"batch", "--serial", "A1", "--qty", "1", "--out-dir",
                                                   QString::fromStdString(folder().string())};
        // --config comes after each command's own arguments.
        const testing::CliRun run = runCli(args + QStringList{"--config", config()});
        const QString& errors = run.err;
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(errors.contains(QStringLiteral("设置文件 “") + config() + "”")) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(GetParam().reason))) << errors.toStdString();
        EXPECT_EQ(QDir(QString::fromStdString(folder().string())).entryList(QDir::Files),
                  QStringList{"config.mdb"});
    }
}

// One row drops the tb_red column; the other moves the only row from id 1 to id 2.
INSTANTIATE_TEST_SUITE_P(
    Files, PartialSettingsFile,
    ::testing::Values(PartialCase{"ColumnDropped", "ALTER TABLE qrcode DROP COLUMN tb_red", "缺少列 “tb_red”"},
                      PartialCase{"NoRowOne", "UPDATE qrcode SET id=2", "里没有设置记录"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::cli
