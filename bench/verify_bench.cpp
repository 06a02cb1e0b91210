// What reading every label back costs: the default label (pixels, 200 x 200
// symbol, note on, entry "Auto") composed alone, composed and verified, and
// the two steps it is weighed against on their own: verification of a
// composed label and the PNG encoding of the same label, and the print
// quality grade of a label read back.
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "bench/corpus.h"
#include "bench/gui_application.h"
#include "batch/verify/label_verifier.h"
#include "batch/verify/print_grade.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/picture_file.h"

namespace tervona::app {
namespace {

// Labels composed once for the steps measured on their own.
constexpr std::size_t kComposedRing = 64;

// The default settings, the picture size measured for them and the corpus lines, prepared once
// before any timing so that only the composing and the later steps are measured.
struct DefaultLabel {
    label::LabelSettings settings;
    label::LabelGeometry pictureSize;
    int noteGapPx = 0;
    std::vector<QString> contents;

    explicit DefaultLabel(const std::string& corpus) {
        ensureGuiApplication();
        noteGapPx = label::prepareNoteGap(settings);
        pictureSize = label::GetSingleLableSize(settings, label::measureNote(settings));
        for (const std::string& line : CorpusLines(corpus)) contents.push_back(QString::fromStdString(line));
    }
    label::ComposedLabel compose(std::size_t i) {
        return *label::composeLabel(contents[i % contents.size()], settings, pictureSize, noteGapPx);
    }
};

// Times one compose per iteration, and with verify also reads that label back against the same
// corpus line. Verdicts other than Passed are counted in the "failed" counter instead of stopping
// the run. Items processed equal the iterations, so the rate is labels per second.
void Compose(benchmark::State& state, const std::string& corpus, bool verify) {
    DefaultLabel label(corpus);
    std::size_t next = 0;
    std::int64_t failed = 0;
    for (auto _ : state) {
        const label::ComposedLabel composed = label.compose(next);
        if (verify &&
            verify::verifyLabel(label.contents[next % label.contents.size()], composed, label.settings).verdict !=
                verify::Verdict::Passed)
            ++failed;
        ++next;
    }
    state.SetItemsProcessed(state.iterations());
    if (verify) state.counters["failed"] = double(failed);
}

enum class Step { PngEncode, Verify, Grade };

// Composes kComposedRing labels before the timed loop, so each iteration times only the chosen
// step on a label already made. DoNotOptimize keeps each result from being discarded.
void StepOnComposed(benchmark::State& state, const std::string& corpus, Step step) {
    DefaultLabel label(corpus);
    std::vector<label::ComposedLabel> composed;
    for (std::size_t i = 0; i < kComposedRing; ++i) composed.push_back(label.compose(i));
    std::size_t next = 0;
    for (auto _ : state) {
        // Cycles through the ring: iteration 65 uses label 1 again.
        const std::size_t i = next++ % kComposedRing;
        const label::ComposedLabel& made = composed[i];
        if (step == Step::Verify)
            benchmark::DoNotOptimize(verify::verifyLabel(label.contents[i], made, label.settings));
        else if (step == Step::Grade)
            benchmark::DoNotOptimize(verify::gradeSymbol(made.image, made.symbolBox, made.parts.symbol, true, true));
        else
            benchmark::DoNotOptimize(label::encodePng(made.image));
    }
    state.SetItemsProcessed(state.iterations());
}

// Runs at static initialization, before the benchmark main, and registers five benchmarks for each
// corpus, all reported in microseconds.
const bool kRegistered = [] {
    for (const std::string corpus : {"serial", "mixed"}) {
        benchmark::RegisterBenchmark(("verify/compose/" + corpus).c_str(), Compose, corpus, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("verify/compose+verify/" + corpus).c_str(), Compose, corpus, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("verify/png-encode/" + corpus).c_str(), StepOnComposed, corpus, Step::PngEncode)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("verify/verify-only/" + corpus).c_str(), StepOnComposed, corpus, Step::Verify)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("verify/grade-only/" + corpus).c_str(), StepOnComposed, corpus, Step::Grade)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace tervona::app
