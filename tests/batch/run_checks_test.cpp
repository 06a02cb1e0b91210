// What a run checks beside its labels: the grades it counts for the
// completion message, where it reads labels back, and the minimum grade
// that stops it.
#include "batch/run_checks.h"

#include <gtest/gtest.h>

#include "label/label_composer.h"
#include "label/label_error.h"
#include "label/label_font.h"

namespace tervona::batch {
namespace {

label::ComposedLabel compose(const QString& content, label::LabelSettings settings) {
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    return *label::composeLabel(content, settings, size, gap);
}

// A run counts its verified labels per grade for the completion message.
TEST(RunChecks, RunCountsVerifiedLabelsPerGrade) {
    RunChecks checks(true, false);
    label::LabelSettings grey;
    grey.paletteColour = {140, 140, 140};
    const label::LabelSettings black;
    checks.check(1, "GRADE-1", compose("GRADE-1", black), black);
    checks.check(2, "GRADE-2", compose("GRADE-2", grey), grey);
    checks.check(3, "GRADE-3", compose("GRADE-3", black), black);
    EXPECT_EQ(checks.completionNote(), QStringLiteral("打印质量等级：A 级 2 个，C 级 1 个"));
}

// A print run reads its labels from the printer's dots only: the picture
// made is not read (a label too light to read there is not refused by it),
// and the grades counted and recorded are those the print stage tells.
TEST(RunChecks, PrintRunCountsThePrintedGradesAndReadsNoPicture) {
    RunChecks checks(true, false, verify::Grade::D, ReadBackFrom::PrinterDots);
    label::LabelSettings light;
    light.paletteColour = {230, 230, 230};
    EXPECT_NO_THROW(checks.check(1, "PRINTED-1", compose("PRINTED-1", light), light));
    const label::LabelSettings black;
    checks.check(2, "PRINTED-2", compose("PRINTED-2", black), black);
    checks.check(3, "PRINTED-3", compose("PRINTED-3", black), black);
    EXPECT_EQ(checks.completionNote(), QString());
    using verify::Grade;
    using verify::Verdict;
    checks.placed(2, {}, "Label printer", 1, {{1, Verdict::Passed, Grade::B}, {2, Verdict::Passed, Grade::A}});
    checks.placed(1, {}, "Label printer", 2, {{3, Verdict::Passed, Grade::B}});
    EXPECT_EQ(checks.completionNote(), QStringLiteral("打印质量等级：A 级 1 个，B 级 2 个"));
}

// "最低等级": a label graded below it stops the run, naming the parameter.
TEST(RunChecks, LabelBelowTheMinimumGradeStopsTheRunNamingTheParameter) {
    RunChecks checks(true, false, verify::minimumGradeAt(1));  // B
    label::LabelSettings grey;
    grey.paletteColour = {140, 140, 140};
    try {
        checks.check(4, "GRADE-4", compose("GRADE-4", grey), grey);
        ADD_FAILURE() << "a label graded C passed a minimum of B";
    } catch (const label::LabelError& failed) {
        EXPECT_EQ(failed.kind(), label::LabelError::Kind::Check);
        EXPECT_TRUE(failed.message().startsWith(QStringLiteral("第 4 个标签的打印质量等级 C 低于最低等级 B")))
            << failed.what();
        EXPECT_TRUE(failed.message().contains("symbol-contrast C")) << failed.what();
    }
}

}  // namespace
}  // namespace tervona::batch
