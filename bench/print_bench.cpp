// What verification and grading cost a batch print: 1,000 default labels in
// rows of two on a 203 dpi black-and-white label printer (4 in media), each
// row drawn at the printer's dots, plain and with every label read back
// from those dots and graded (on the workers while the next row is
// composed, the run's thread helping when it would wait). The
// printer takes the pages without printing and the pace is not waited, so
// the rest of the run is what is measured.
#include <benchmark/benchmark.h>

#include <QString>

#include "bench/corpus.h"
#include "bench/gui_application.h"
#include "batch/run_checks.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "print/printing_system.h"
#include "print/sheet_output.h"

namespace tervona::app {
namespace {

constexpr int kLabels = 1000;

class DiscardingPrinter : public print::PrintingSystem {
public:
    QStringList printerNames() const override { return {QStringLiteral("Bench printer")}; }
    std::optional<print::PrinterPage> printerPage(const QString&) const override {
        return print::PrinterPage{{203, 203}, 10160, true};
    }
    int printDotPage(const QString&, const print::DotPage& page) override {
        benchmark::DoNotOptimize(page.picture.constBits());
        return ++jobs_;
    }
    int printRaw(const QString&, const QByteArray& document) override {
        benchmark::DoNotOptimize(document.constData());
        return ++jobs_;
    }

private:
    int jobs_ = 0;
};

void BatchPrint(benchmark::State& state, bool verify) {
    ensureGuiApplication();
    label::LabelSettings settings;
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    const std::vector<std::string> contents = CorpusLines("serial");
    print::SheetRun run;
    run.destination = label::Destination::Printer;
    run.verifyPrinted = verify;
    run.minimumGrade = verify::Grade::D;
    run.layout.labelWidthMm = 50;
    run.layout.labelHeightMm = 20;
    run.layout.labelColumns = 2;
    run.layout.marginLeftMm = run.layout.marginRightMm = run.layout.marginTopMm = run.layout.marginBottomMm = 0;
    run.printer.cb_printers = QStringLiteral("Bench printer");
    DiscardingPrinter printer;
    for (auto _ : state) {
        // As a print run checks: each label noted as it is made, read back
        // and graded from the printer's dots before its row goes out.
        batch::RunChecks checks(verify, false, run.minimumGrade, batch::ReadBackFrom::PrinterDots);
        print::SheetOutput output(run, size.pictureWidthPx,
                                  {&printer, nullptr, label::systemClock(), [&checks](const print::SheetOutcome& sent) {
                                       checks.placed(sent.labels, {}, sent.printer, sent.systemJob, sent.read);
                                   }});
        for (int k = 1; k <= kLabels; ++k) {
            const QString content = QString::fromStdString(contents[std::size_t(k) % contents.size()]);
            const label::ComposedLabel made = *label::composeLabel(content, settings, size, gap);
            checks.check(k, content, made, settings);
            output.add(made, {}, k == kLabels, k);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("print/batch-1000/plain", BatchPrint, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("print/batch-1000/verify+grade", BatchPrint, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();

}  // namespace
}  // namespace tervona::app
