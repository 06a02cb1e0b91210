/*
 * Supplies the benchmark corpora by name, each either generated from a fixed seed or read from a
 * text file in the folder SetCorpusDirectory names. CorpusLines loads a corpus on its first
 * request through LoadCorpus and keeps it for the rest of the process, and CorpusLinesUtf16
 * converts that kept copy once and caches the result apart. The folder must be set before a corpus
 * is first requested, since a loaded corpus is never loaded again.
 */
#include "bench/corpus.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include "encode/content_too_long.h"
#include "encode/qr_code_generator.h"
#include "encode/utf8_text.h"

namespace tervona::app {

namespace {

// A function-local static, empty until set; while empty, LoadCorpus generates the corpora.
std::string& CorpusDirectory() {
    static std::string directory;
    return directory;
}

// A fixed generator and plain modulo, so every platform makes the same lines.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : FEngine(seed) {}
    // Between(40, 80) takes the engine's value modulo 41, giving one of the 41 lengths from 40 to
    // 80 inclusive.
    int Between(int low, int high) { return low + static_cast<int>(FEngine() % (high - low + 1)); }
    char From(const std::string& alphabet) { return alphabet[FEngine() % alphabet.size()]; }

private:
    std::mt19937 FEngine;
};

std::string MakeUrl(Draw& draw) {
    static const std::string kPath = "abcdefghijklmnopqrstuvwxyz0123456789-_/";
    std::string url = "https://www.example.com/";
    // The fixed prefix is 24 characters, so a drawn length of 40 adds 16 path characters and a
    // length of 80 adds 56.
    const int length = draw.Between(40, 80);
    while (static_cast<int>(url.size()) < length) url += draw.From(kPath);
    return url;
}

std::string MakeWord(Draw& draw, const std::string& alphabet, int low, int high) {
    std::string word;
    for (int i = draw.Between(low, high); i > 0; --i) word += draw.From(alphabet);
    return word;
}

std::string MakeChinese(Draw& draw) {
    std::u16string text;
    // Each drawn character is a single UTF-16 unit, and the text is turned into UTF-8 before it is
    // returned.
    for (int i = draw.Between(5, 30); i > 0; --i) text += static_cast<char16_t>(draw.Between(0x4E00, 0x9FA5));
    return encode::utf16ToUtf8(text);
}

std::string MakeLongLine(Draw& draw) {
    static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
    std::string line;
    const int length = draw.Between(1450, 1550);
    while (static_cast<int>(line.size()) < length) {
        line += MakeWord(draw, kLetters, 2, 9);
        line += draw.Between(0, 9) == 0 ? ", " : " ";
    }
    // Words are appended until the line reaches the drawn length, then the last word or separator
    // is cut, so every line is exactly 1450 to 1550 bytes.
    line.resize(length);
    return line;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read corpus file " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Drops the carriage return of CRLF files, so they give the same lines; empty lines are
        // kept as empty contents.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty()) throw std::runtime_error("corpus file " + path + " has no lines");
    return lines;
}

bool FitsAQrCode(const std::string& line) {
    encode::TQRCodeGenerator generator;
    generator.SetData(encode::utf8ToUtf16(line));
    try {
        // Rows builds the module grid and throws ContentTooLong when no symbol size holds the
        // data; the grid itself is not kept.
        generator.Rows();
    } catch (const encode::ContentTooLong&) {
        return false;
    }
    return true;
}

// A line that no QR Code symbol holds would stop every benchmark of its
// corpus: it is reported on stderr and left out.
std::vector<std::string> SymbolLines(std::vector<std::string> lines, const std::string& path) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (FitsAQrCode(lines[i])) {
            kept.push_back(std::move(lines[i]));
        } else {
            // The line is reported by its 1-based position in the file.
            std::cerr << "tervona-bench: " << path << " line " << i + 1 << " (" << lines[i].size()
                      << " bytes) is too long for a QR Code symbol and is skipped\n";
        }
    }
    if (kept.empty()) throw std::runtime_error("corpus file " + path + " has no line that fits a symbol");
    return kept;
}

std::vector<std::string> LoadCorpus(const std::string& name) {
    if (!CorpusDirectory().empty()) {
        // With a folder set, the file is required: a missing file throws instead of falling back
        // to the generated corpus.
        const std::string path = CorpusDirectory() + "/" + name + ".txt";
        return SymbolLines(ReadLines(path), path);
    }
    if (name == "serial") return MakeSerialCorpus();
    if (name == "mixed") return MakeMixedCorpus();
    if (name == "long") return MakeLongCorpus();
    throw std::runtime_error("unknown corpus " + name);
}

}  // namespace

void SetCorpusDirectory(const std::string& directory) { CorpusDirectory() = directory; }

const std::vector<std::string>& CorpusNames() {
    static const std::vector<std::string> names = {"serial", "mixed", "long"};
    return names;
}

const std::vector<std::string>& CorpusLines(const std::string& name) {
    static std::map<std::string, std::vector<std::string>> loaded;
    auto found = loaded.find(name);
    // A failed load throws before emplace, so nothing is cached and the next call tries again;
    // std::map keeps earlier returned references valid as other corpora are added.
    if (found == loaded.end()) found = loaded.emplace(name, LoadCorpus(name)).first;
    return found->second;
}

const std::vector<std::u16string>& CorpusLinesUtf16(const std::string& name) {
    static std::map<std::string, std::vector<std::u16string>> converted;
    auto found = converted.find(name);
    if (found == converted.end()) {
        std::vector<std::u16string> lines;
        for (const std::string& line : CorpusLines(name)) lines.push_back(encode::utf8ToUtf16(line));
        found = converted.emplace(name, std::move(lines)).first;
    }
    return found->second;
}

std::vector<std::string> MakeSerialCorpus() {
    std::vector<std::string> lines;
    char line[32];
    for (int serial = 1; serial <= 10000; ++serial) {
        std::snprintf(line, sizeof line, "ABC%013d", serial);
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> MakeMixedCorpus() {
    static const std::string kDigits = "0123456789";
    static const std::string kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
    Draw draw(20261213);
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        // Rotating on i % 4 gives 2,500 lines of each kind, interleaved.
        switch (i % 4) {
            case 0: lines.push_back(MakeUrl(draw)); break;
            case 1: lines.push_back(MakeWord(draw, kDigits, 6, 40)); break;
            case 2: lines.push_back(MakeWord(draw, kCapitals, 6, 40)); break;
            default: lines.push_back(MakeChinese(draw)); break;
        }
    }
    return lines;
}

std::vector<std::string> MakeLongCorpus() {
    Draw draw(1500);
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back(MakeLongLine(draw));
    return lines;
}

}  // namespace tervona::app
