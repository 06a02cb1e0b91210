#pragma once

#include <string>
#include <vector>

namespace tervona::app {

// The benchmark corpora, one content per line (UTF-8): "serial"
// (ABC0000000000001 counting up, 10,000 lines), "mixed" (URLs, numbers,
// capitals and Chinese, 10,000 lines) and "long" (about 1,500 bytes a line,
// 1,000 lines). Generated the same way every run, or read from
// <dir>/<name>.txt once SetCorpusDirectory has named a folder.
void SetCorpusDirectory(const std::string& directory);
const std::vector<std::string>& CorpusNames();
// Loaded on first use and kept; a line of a read file that no QR Code symbol
// holds is reported on stderr and left out. Throws std::runtime_error when a
// named folder lacks the file or the file has no line that fits a symbol.
const std::vector<std::string>& CorpusLines(const std::string& name);
// The same lines as UTF-16 code units.
const std::vector<std::u16string>& CorpusLinesUtf16(const std::string& name);

// The generated corpora.
std::vector<std::string> MakeSerialCorpus();
std::vector<std::string> MakeMixedCorpus();
std::vector<std::string> MakeLongCorpus();

}  // namespace tervona::app
