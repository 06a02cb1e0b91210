// tervona-cli batch --print against a private cupsd: one line per job, the
// jobs that arrive, and the labels each job's page carries.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>

#include "tests/cli/cli_with_private_cups.h"

namespace tervona::print {
namespace {

cli::testing::CliRun runBatch(const QStringList& args) { return cli::testing::runCli(QStringList{"batch"} + args); }

using Codes = std::vector<std::string>;

struct BatchPrintCase {
    std::string name;
    QStringList args;
    QString out;                // exactly
    std::vector<Codes> pages;   // the codes on each job's page, sorted
};

class BatchPrintCommand : public cli::testing::CliWithPrivateCups<BatchPrintCase> {};

constexpr int kDpi = 150;

Codes codesOnPage(const QString& pdf) {
    const QImage page = testing::renderPdf(pdf, kDpi);
    const QRectF whole(0, 0, page.width() * 25.4 / kDpi, page.height() * 25.4 / kDpi);
    Codes codes = testing::qrCodesIn(page, kDpi, whole);
    std::sort(codes.begin(), codes.end());
    return codes;
}

TEST_P(BatchPrintCommand, PrintsOneLinePerJobAndEachPageCarriesItsLabels) {
    const BatchPrintCase& c = GetParam();
    const cli::testing::CliRun run = runBatch(c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, c.out);
    const QStringList jobs = cups_->waitForJobs(int(c.pages.size()));
    ASSERT_EQ(jobs.size(), qsizetype(c.pages.size()));
    for (int job = 0; job < jobs.size(); ++job)
        EXPECT_EQ(codesOnPage(jobs[job]), c.pages[job]) << "job " << job + 1;
}

// Fast pace (120 rows a minute) so that the rows' waits stay short.
const QStringList kFast = {"--set", "cb_print_freq=0"};

INSTANTIATE_TEST_SUITE_P(Runs, BatchPrintCommand, ::testing::Values(
    // Two columns, three labels: the last label flushes a half row.
    BatchPrintCase{"label_printer_two_columns_odd_count",
                   QStringList{"--serial", "ROW001", "--qty", "3", "--print", "--set", "cb_cols=1"} + kFast,
                   "job 1 printer Tervona_PDF labels 2\njob 2 printer Tervona_PDF labels 1\nitems 3\n",
                   {{"ROW001", "ROW002"}, {"ROW003"}}},
    // 3 x 2 cells from row 2, column 2: three cells left, then a second sheet.
    BatchPrintCase{"a4_from_mid_sheet_onto_a_second",
                   {"--serial", "A4-01", "--qty", "5", "--print", "--printer", "Tervona_PDF", "--start", "2,2",
                    "--set", "cb_a4=1", "--set", "cb_a4_rows=2", "--set", "cb_a4_cols=1"},
                   "job 1 printer Tervona_PDF labels 3\njob 2 printer Tervona_PDF labels 2\nitems 5\n",
                   {{"A4-01", "A4-02", "A4-03"}, {"A4-04", "A4-05"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BatchPrintCommand, UnknownPrinterStopsBeforeTheFirstLabel) {
    const cli::testing::CliRun run = runBatch({"--serial", "X1", "--qty", "2", "--print", "--printer", "Gone"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("找不到打印机“Gone”")) << run.err.toStdString();
    EXPECT_TRUE(cups_->waitForJobs(0).isEmpty());
}

struct StoppedQueueCase {
    std::string name;
    const char* stop;     // the queue's own tool, on the private cupsd (CUPS_SERVER points at it)
    QStringList reason;   // its options before the queue's name
    const char* restart;
    QString said;         // what stderr says of the queue's state
};

class QueueThatDoesNotPrint : public cli::testing::CliWithPrivateCups<StoppedQueueCase> {};

// A paused queue keeps every job waiting, one refusing jobs drops them: the
// run stops before the first job with the queue's name and state, instead of
// listing jobs as sent and ending with status 0.
TEST_P(QueueThatDoesNotPrint, StopsTheRunBeforeAnyJobWithItsState) {
    const StoppedQueueCase& c = GetParam();
    ASSERT_EQ(QProcess::execute(c.stop, c.reason + QStringList{cups_->queue()}), 0);
    const cli::testing::CliRun run =
        runBatch(QStringList{"--serial", "P1", "--qty", "3", "--print", "--printer", cups_->queue()} + kFast);
    ASSERT_EQ(QProcess::execute(c.restart, {cups_->queue()}), 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("打印机“Tervona_PDF”不能打印")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("还没有发送任何打印任务")) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Queues, QueueThatDoesNotPrint, ::testing::Values(
    StoppedQueueCase{"paused", "cupsdisable", {"-r", "纸张用完"}, "cupsenable", "纸张用完"},
    StoppedQueueCase{"refusing_jobs", "cupsreject", {}, "cupsaccept", "不接收新的打印任务"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tervona::print
