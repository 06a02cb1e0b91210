// tervona-cli print and batch --print in a printer's own language against a
// private cupsd: --language and --dpi, the choice kept in the --config file,
// and the refusals, each with what arrives at the queue.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/settings_schema.h"
#include "settings/settings_store.h"
#include "tests/cli/cli_with_private_cups.h"
#include "tests/print/label_format_decoder.h"

namespace tervona::print {
namespace {

using Codes = std::vector<std::string>;

// What one job carries, read back as the printer would.
struct Job {
    QString kind;  // "zpl", "tspl" or "pdf"
    testing::DecodedFormat format;
    Codes codes;   // sorted
};

Job readJob(const QString& path) {
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    Job job;
    if (bytes.startsWith("%PDF")) return {QStringLiteral("pdf"), {}, {}};
    job.kind = bytes.startsWith("^XA") ? QStringLiteral("zpl") : QStringLiteral("tspl");
    job.format = job.kind == "zpl" ? testing::decodeZpl(bytes) : testing::decodeTspl(bytes);
    job.codes = testing::qrCodesInDots(testing::dotsToImage(job.format.graphic));
    return job;
}

struct LanguageRun {
    std::string name;
    QString command;
    QStringList args;
    int exitCode;
    QString errPart;
    std::vector<Job> jobs;  // kind, format width (ZPL) and codes
};

class LanguageCommand : public cli::testing::CliWithPrivateCups<LanguageRun> {
protected:
    // A settings file in which the private queue prints in `language`.
    QString configWith(const char* language, int dpi) {
        const QString path = folder_.filePath("config.mdb");
        if (!QFile::exists(path))
            EXPECT_TRUE(settings::createSettingsFile(path.toStdString(), settings::Settings::initial()));
        const settings::StoredPrinterLanguages languages = {{"Tervona_PDF", {language, dpi}}};
        settings::writeSettingsFile(path.toStdString(), settings::Settings::initial(), &languages);
        return path;
    }
    QTemporaryDir folder_;
};

// Fast pace, label printer with two columns of 50 x 20 mm.
const QStringList kTwoAcross = {"--set", "cb_print_freq=0", "--set", "cb_cols=1"};

TEST_P(LanguageCommand, SendsTheRowsInTheChosenLanguage) {
    const LanguageRun& c = GetParam();
    const cli::testing::CliRun run = cli::testing::runCli(QStringList{c.command} + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.errPart)) << run.err.toStdString();
    const QStringList jobs = cups_->waitForJobs(int(c.jobs.size()));
    ASSERT_EQ(jobs.size(), qsizetype(c.jobs.size()));
    for (int i = 0; i < jobs.size(); ++i) {
        const Job job = readJob(jobs[i]);
        EXPECT_EQ(job.kind, c.jobs[i].kind) << "job " << i + 1;
        if (job.kind == "zpl") EXPECT_EQ(job.format.formatDots, c.jobs[i].format.formatDots);
        if (job.kind == "tspl") EXPECT_EQ(job.format.sizeMm, c.jobs[i].format.sizeMm);
        if (job.kind != "pdf") EXPECT_EQ(job.codes, c.jobs[i].codes) << "job " << i + 1;
    }
}

testing::DecodedFormat zplDots(int width, int length) {
    testing::DecodedFormat format;
    format.formatDots = {width, length};
    return format;
}
testing::DecodedFormat tsplSize(const char* size) {
    testing::DecodedFormat format;
    format.sizeMm = QString::fromLatin1(size);
    return format;
}

INSTANTIATE_TEST_SUITE_P(Runs, LanguageCommand, ::testing::Values(
    LanguageRun{"print_zpl_at_300", "print",
                QStringList{"--text", "ZPL-300", "--copies", "3", "--language", "zpl", "--dpi", "300"} + kTwoAcross,
                0, "", {{"zpl", zplDots(1181, 236), {"ZPL-300", "ZPL-300"}}, {"zpl", zplDots(1181, 236), {"ZPL-300"}}}},
    LanguageRun{"batch_tspl_at_203", "batch",
                QStringList{"--serial", "TSPL01", "--qty", "3", "--print", "--language", "tspl", "--dpi", "203"} +
                    kTwoAcross,
                0, "", {{"tspl", tsplSize("100 mm,20 mm"), {"TSPL01", "TSPL02"}}, {"tspl", tsplSize("100 mm,20 mm"), {"TSPL03"}}}},
    LanguageRun{"language_without_dpi_is_203", "print",
                QStringList{"--text", "DEFAULT-DPI", "--language", "zpl"} + kTwoAcross,
                0, "", {{"zpl", zplDots(799, 159), {"DEFAULT-DPI"}}}},
    LanguageRun{"a4_refused", "print", {"--text", "x", "--language", "zpl", "--set", "cb_a4=1"}, 1,
                "A4 版打印纸只能通过系统驱动打印", {}},
    LanguageRun{"zpl_row_too_wide", "batch",
                {"--serial", "W1", "--qty", "2", "--print", "--language", "zpl", "--dpi", "600", "--set",
                 "cb_cols=3", "--set", "edt_print_w=400"},
                1, "超出 ZPL 打印机最大的 32000 点", {}},
    LanguageRun{"unknown_language", "print", {"--text", "x", "--language", "pcl"}, 2, "usage:", {}},
    LanguageRun{"dpi_not_offered", "print", {"--text", "x", "--language", "zpl", "--dpi", "250"}, 2, "usage:", {}},
    LanguageRun{"dpi_without_print", "batch", {"--serial", "X1", "--qty", "1", "--out-dir", "/tmp", "--dpi", "300"},
                2, "usage:", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LanguageCommand, TheSettingsFileKeepsThePrintersLanguageAndTheCommandLineOverridesIt) {
    const QString config = configWith("tspl", 300);
    const QStringList print = QStringList{"--text", "KEPT", "--config", config} + kTwoAcross;
    cli::testing::CliRun run = cli::testing::runCli(QStringList{"print"} + print);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList jobs = cups_->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    Job job = readJob(jobs[0]);
    EXPECT_EQ(job.kind, "tspl");
    EXPECT_EQ(job.format.graphic.height(), 240);  // 20 mm at the stored 300 dpi: TSPL's 12 dots a mm
    EXPECT_EQ(job.codes, Codes{"KEPT"});

    cups_->clearJobs();
    run = cli::testing::runCli(QStringList{"print"} + print + QStringList{"--language", "driver"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    jobs = cups_->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(readJob(jobs[0]).kind, "pdf");
}

// A queue that no longer accepts jobs stops the run at its first row (seen in
// the queue's state, or in the refusal of the raw job), naming the printer; no
// job is reported that the queue did not take.
TEST_F(LanguageCommand, AQueueRefusingTheRawJobStopsTheRun) {
    ASSERT_EQ(QProcess::execute("cupsreject", {"Tervona_PDF"}), 0);
    const cli::testing::CliRun run = cli::testing::runCli(
        QStringList{"batch", "--serial", "R1", "--qty", "4", "--print", "--language", "zpl"} + kTwoAcross);
    QProcess::execute("cupsaccept", {"Tervona_PDF"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.out.contains("job")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("打印机“Tervona_PDF”")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("打印已停止")) << run.err.toStdString();
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

}  // namespace
}  // namespace tervona::print
