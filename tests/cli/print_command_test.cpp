// tervona-cli print against a private cupsd: the lines it prints, its exit
// status and the jobs that arrive.
#include <gtest/gtest.h>


#include "tests/cli/cli_with_private_cups.h"

namespace tervona::print {
namespace {

// Runs the CLI with "print" in front of the arguments. The environment defaults to the test
// process's own; NoPrinterEndsWithStatusOne passes one with CUPS_SERVER changed.
cli::testing::CliRun runPrint(const QStringList& args,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    return cli::testing::runCli(QStringList{"print"} + args, environment);
}

// out must match stdout exactly, errPart need only appear inside stderr, and jobs is how many jobs
// the private server must receive.
struct PrintCase {
    std::string name;
    QStringList args;
    int exitCode;
    QString out;        // exactly
    QString errPart;    // contained in stderr
    int jobs;
};

class PrintCommand : public cli::testing::CliWithPrivateCups<PrintCase> {};

// Fast pace (120 rows a minute) so that the rows' waits stay short.
const QStringList kFast = {"--set", "cb_print_freq=0"};

// A run with status 0 prints one "job N printer P labels K" line per job. Status 1 rows are failed
// runs and status 2 rows are refused arguments, and both kinds send no job.
TEST_P(PrintCommand, PrintsOneLinePerJobOrFailsWithItsStatus) {
    const PrintCase& c = GetParam();
    const cli::testing::CliRun run = runPrint(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(run.err.contains(c.errPart)) << run.err.toStdString();
    // The job count is checked at the server, independently of what stdout claims.
    EXPECT_EQ(cups_->waitForJobs(c.jobs).size(), c.jobs);
}

// Copies are split across jobs. Three copies arrive as jobs of 2 and 1 labels, and four A4 copies
// starting at cell 2,2 arrive as 3 and 1. Zero copies print nothing and still exit 0. A start at
// row 21 of an A4 sheet is a usage error naming --start.
INSTANTIATE_TEST_SUITE_P(Runs, PrintCommand, ::testing::Values(
    PrintCase{"two_columns_three_copies",
              QStringList{"--text", "ROW", "--copies", "3", "--set", "cb_cols=1"} + kFast, 0,
              "job 1 printer Tervona_PDF labels 2\njob 2 printer Tervona_PDF labels 1\n", "", 2},
    PrintCase{"a4_from_row_2_column_2",
              {"--text", "A4", "--copies", "4", "--start", "2,2", "--set", "cb_a4=1",
               "--set", "cb_a4_rows=2", "--set", "cb_a4_cols=1", "--printer", "Tervona_PDF"}, 0,
              "job 1 printer Tervona_PDF labels 3\njob 2 printer Tervona_PDF labels 1\n", "", 2},
    PrintCase{"zero_copies", {"--text", "x", "--copies", "0"}, 0, "", "", 0},
    PrintCase{"unknown_printer", {"--text", "x", "--printer", "Gone"}, 1, "", "找不到打印机“Gone”", 0},
    PrintCase{"label_width_zero", {"--text", "x", "--set", "edt_print_w=0"}, 1, "", "标签宽度为 0 毫米", 0},
    PrintCase{"copies_not_whole", {"--text", "x", "--copies", "2.5"}, 2, "", "usage:", 0},
    PrintCase{"start_not_a_cell", {"--text", "x", "--start", "0,1"}, 2, "", "usage:", 0},
    PrintCase{"start_beyond_the_sheet", {"--text", "x", "--set", "cb_a4=1", "--start", "21,1"}, 2, "",
              "--start", 0},
    PrintCase{"no_text", {"--copies", "1"}, 2, "", "usage:", 0},
    PrintCase{"option_without_value", {"--text"}, 2, "", "usage:", 0}),
    [](const auto& info) { return info.param.name; });

// A print system without printers: the message once, status 1.
TEST_F(PrintCommand, NoPrinterEndsWithStatusOne) {
    // A copy of the real environment with only CUPS_SERVER changed, so the CLI is pointed at a
    // socket path that does not exist.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", "/nonexistent/cups.sock");
    const cli::testing::CliRun run = runPrint({"--text", "x", "--copies", "3"}, environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The no-printer message must appear exactly once, though three copies were asked for.
    EXPECT_EQ(run.err.count("没有找到打印机！"), 1) << run.err.toStdString();
}

}  // namespace
}  // namespace tervona::print
