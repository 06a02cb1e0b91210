// Verified rows and sheets: each is read back from the printer's dots while
// the run makes the next, and goes out in order once its labels read; a
// label that does not read back keeps its job and every later one back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "label/cjk_fonts.h"
#include "label/label_error.h"
#include "label/label_font.h"
#include "print/batch_sheet_stage.h"
#include "print/sheet_output.h"
#include "tests/label/symbol_readers.h"
#include "tests/print/fake_printing_system.h"
#include "tests/print/print_runs.h"

namespace tervona::print {
namespace {

using testing::FakePrintingSystem;
using testing::labelPrinterRun;

// Default labels "ITEM-k", item `light` in a grey a thermal head drops.
class Labels {
public:
    explicit Labels(int light = 0) : light_(light) {
        label::installCjkFontSubstitutions();
        gap_ = label::prepareNoteGap(settings_);
        size_ = label::GetSingleLableSize(settings_, label::measureNote(settings_));
    }
    int widthPx() const { return size_.pictureWidthPx; }
    label::ComposedLabel operator()(int k) const {
        label::LabelSettings settings = settings_;
        if (k == light_) settings.paletteColour = {200, 200, 200};
        return *label::composeLabel(content(k), settings, size_, gap_);
    }
    static QString content(int k) { return QStringLiteral("ITEM-%1").arg(k); }

private:
    int light_;
    label::LabelSettings settings_;
    int gap_ = 0;
    label::LabelGeometry size_;
};

// What zbar reads on a job's page, in sorted order, and the items expected.
std::vector<std::string> readOn(const QImage& page) {
    std::vector<std::string> read = label::testing::readQrCodes(page);
    std::sort(read.begin(), read.end());
    return read;
}
std::vector<std::string> contentsOf(const std::vector<int>& items) {
    std::vector<std::string> contents;
    for (int k : items) contents.push_back(Labels::content(k).toStdString());
    std::sort(contents.begin(), contents.end());
    return contents;
}

struct VerifiedRun {
    const char* name;
    int labels;
    bool a4 = false;       // sheets of 2 x 1 cells instead of rows of two
    bool lastFlagged = true;  // the last label is the run's last; else the run stops early (finish())
    int light = 0;            // the item too light to read back; 0: none
    std::vector<std::vector<int>> jobs;  // the items of each job sent, in order
    std::vector<int> sentBy;  // the item whose add() sent each job; 0: finish()
    int failedItem = 0;       // the item the failure names; 0: none
};

class VerifiedJobs : public ::testing::TestWithParam<VerifiedRun> {};

TEST_P(VerifiedJobs, GoOutInOrderOnceTheirLabelsReadBack) {
    const VerifiedRun& c = GetParam();
    const Labels labels(c.light);
    FakePrintingSystem printing({"Label printer"}, {{203, 203}, 10160, true});
    SheetRun run = labelPrinterRun(2);
    if (c.a4) {
        run.layout.a4Sheet = true;
        run.layout.sheetRows = 1;
        run.layout.sheetColumns = 2;
        run.layout.labelWidthMm = 105;
        run.layout.labelHeightMm = 297;
    }
    run.verifyPrinted = true;
    run.minimumGrade = verify::Grade::D;
    std::vector<SheetOutcome> sent;
    std::vector<int> sentBy;
    int adding = 0;
    SheetOutput output(run, labels.widthPx(), {&printing, nullptr, label::systemClock(), [&](const SheetOutcome& outcome) {
                                                   sent.push_back(outcome);
                                                   sentBy.push_back(adding);
                                               }});
    std::optional<QString> failure;
    try {
        for (adding = 1; adding <= c.labels; ++adding)
            output.add(labels(adding), {}, c.lastFlagged && adding == c.labels, adding);
        adding = 0;
        output.finish();
    } catch (const label::LabelError& error) {
        failure = error.message();
    }
    EXPECT_EQ(sentBy, c.sentBy);
    ASSERT_EQ(printing.jobs.size(), c.jobs.size()) << "jobs sent";
    ASSERT_EQ(sent.size(), c.jobs.size());
    for (std::size_t j = 0; j < c.jobs.size(); ++j) {
        EXPECT_EQ(readOn(printing.jobs[j].picture), contentsOf(c.jobs[j])) << "job " << j + 1;
        EXPECT_EQ(sent[j].job, int(j) + 1);
        ASSERT_EQ(sent[j].read.size(), c.jobs[j].size()) << "job " << j + 1;
        for (std::size_t i = 0; i < c.jobs[j].size(); ++i) {
            EXPECT_EQ(sent[j].read[i].itemNumber, c.jobs[j][i]);
            EXPECT_EQ(sent[j].read[i].verdict, verify::Verdict::Passed);
            EXPECT_TRUE(sent[j].read[i].grade.has_value());
        }
    }
    if (c.failedItem == 0) {
        EXPECT_FALSE(failure.has_value()) << failure->toStdString();
    } else {
        ASSERT_TRUE(failure.has_value()) << "a label that does not read back was let out";
        EXPECT_TRUE(failure->startsWith(QStringLiteral("第 %1 个标签").arg(c.failedItem))) << failure->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, VerifiedJobs, ::testing::Values(
    // Row 1 goes out once row 2 is due, the last two with the last label.
    VerifiedRun{"rows_one_behind", 5, false, true, 0, {{1, 2}, {3, 4}, {5}}, {4, 5, 5}, 0},
    VerifiedRun{"sheets_one_behind", 5, true, true, 0, {{1, 2}, {3, 4}, {5}}, {4, 5, 5}, 0},
    // A run that stops early still sends the full row being read; the
    // unfinished row after it stays unprinted, as without verification.
    VerifiedRun{"stopped_early_sends_the_full_row", 5, false, false, 0, {{1, 2}, {3, 4}}, {4, 0}, 0},
    // Item 3 does not read back: row 1 is out, row 2 and row 3 never go.
    VerifiedRun{"failure_keeps_its_row_and_the_next_back", 6, false, true, 3, {{1, 2}}, {4}, 3},
    VerifiedRun{"failure_in_the_last_row", 5, false, true, 5, {{1, 2}, {3, 4}}, {4, 5}, 5},
    VerifiedRun{"failure_found_when_stopping_early", 4, false, false, 4, {{1, 2}}, {4}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The batch stage hands on every job it sends, those that go out when the
// run stops too; after a failure of the stage it drops the row being read.
struct StageEnd {
    const char* name;
    bool abandon;
    std::vector<int> labelsPerJob;
};

class VerifiedBatchStage : public ::testing::TestWithParam<StageEnd> {};

TEST_P(VerifiedBatchStage, TellsEveryJobItSends) {
    const Labels labels;
    FakePrintingSystem printing({"Label printer"}, {{203, 203}, 10160, true});
    SheetRun run = labelPrinterRun(2);
    run.verifyPrinted = true;
    std::vector<int> told;
    BatchSheetStage stage(run, {&printing}, [&told](const SheetOutcome& sent) { told.push_back(sent.labels); });
    stage.prepare(labels.widthPx());
    for (int k = 1; k <= 4; ++k) {
        const label::ComposedLabel made = labels(k);
        stage.put({made.image, k, {}, label::PictureType::Png, false, {}, &made});
    }
    if (GetParam().abandon) stage.abandon();
    else stage.finish();
    EXPECT_EQ(told, GetParam().labelsPerJob);
    EXPECT_EQ(printing.jobs.size(), GetParam().labelsPerJob.size());
}

INSTANTIATE_TEST_SUITE_P(Ends, VerifiedBatchStage, ::testing::Values(
    StageEnd{"finished", false, {2, 2}},
    StageEnd{"abandoned", true, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print
