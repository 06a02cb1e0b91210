// tervona-bench [--corpus-dir DIR] [Google Benchmark options]
// Without --corpus-dir the corpora are generated; with it they are read from
// DIR/serial.txt, DIR/mixed.txt and DIR/long.txt.
#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "bench/corpus.h"

int main(int argc, char** argv) {
    // Take our own option out before Google Benchmark sees the arguments.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--corpus-dir" && i + 1 < argc) {
            tervona::app::SetCorpusDirectory(argv[++i]);
        } else if (argument.rfind("--corpus-dir=", 0) == 0) {
            tervona::app::SetCorpusDirectory(argument.substr(std::strlen("--corpus-dir=")));
        } else if (argument == "--corpus-dir") {
            std::cerr << "tervona-bench: --corpus-dir needs a folder\n";
            return 2;
        } else {
            rest.push_back(argv[i]);
        }
    }
    try {
        for (const std::string& name : tervona::app::CorpusNames()) tervona::app::CorpusLines(name);
    } catch (const std::exception& error) {
        std::cerr << "tervona-bench: " << error.what() << '\n';
        return 1;
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
