// Our QR Code generator against libzint's QR Code on the same corpora.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <memory>
#include <string>

#include "bench/corpus.h"
#include "encode/qr_code_generator.h"

namespace tervona::app {
namespace {

// One line per iteration, the corpus over and over: items are contents.
void EncodeOurs(benchmark::State& state, const std::string& corpus) {
    const std::vector<std::u16string>& lines = CorpusLinesUtf16(corpus);
    std::size_t next = 0;
    for (auto _ : state) {
        encode::TQRCodeGenerator generator;
        generator.SetData(lines[next]);
        generator.SetEncoding(encode::qrAuto);
        generator.SetQuietZone(0);
        benchmark::DoNotOptimize(generator.Rows());  // the module grid is made here
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

struct ZintDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// QR Code at level L, bytes as they are, no raster.
void EncodeZint(benchmark::State& state, const std::string& corpus) {
    const std::vector<std::string>& lines = CorpusLines(corpus);
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    std::size_t next = 0;
    for (auto _ : state) {
        ZBarcode_Clear(symbol.get());
        symbol->symbology = BARCODE_QRCODE;
        symbol->option_1 = 1;
        symbol->input_mode = DATA_MODE;
        const std::string& line = lines[next];
        const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(line.data()),
                                           static_cast<int>(line.size()));
        if (result >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        benchmark::DoNotOptimize(symbol->rows);
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

const bool kRegistered = [] {
    for (const std::string& corpus : CorpusNames()) {
        benchmark::RegisterBenchmark(("encode/ours/" + corpus).c_str(), EncodeOurs, corpus);
        benchmark::RegisterBenchmark(("encode/zint/" + corpus).c_str(), EncodeZint, corpus);
    }
    return true;
}();

}  // namespace
}  // namespace tervona::app
