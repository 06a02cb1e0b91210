// One label per item as a batch makes it: the default label (pixels, 200 x 200
// symbol, note on, entry "Auto") composed and written to a picture file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/corpus.h"
#include "bench/gui_application.h"
#include "label/create_label.h"
#include "label/label_font.h"

namespace tervona::app {
namespace {

void LabelToFile(benchmark::State& state, label::PictureType type) {
    ensureGuiApplication();
    const std::vector<std::string>& lines = CorpusLines("serial");
    std::vector<QString> contents;
    for (const std::string& line : lines) contents.push_back(QString::fromStdString(line));
    QTemporaryDir folder;
    label::LabelSettings settings;
    settings.cb_pic_type = type;
    // What the batch does once before its first label.
    const int noteGapPx = label::prepareNoteGap(settings);
    const label::LabelGeometry pictureSize =
        label::GetSingleLableSize(settings, label::measureNote(settings));
    std::size_t next = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QString base = folder.filePath(QString::number(next));
        const label::Create1Result result =
            label::Create1(contents[next], settings, label::Destination::LabelFiles, noteGapPx, pictureSize, base,
                           nullptr);
        bytes += std::size_t(QFile(*result.writtenPath).size());
        QFile::remove(*result.writtenPath);  // keeps the folder small over long runs
        if (++next == contents.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytesPerFile"] = double(bytes) / double(state.iterations());
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("label/png/serial", LabelToFile, label::PictureType::Png)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("label/jpg/serial", LabelToFile, label::PictureType::Jpg)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace tervona::app
