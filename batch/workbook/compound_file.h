#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervona::encode {
class RegularFileReader;
}

namespace tervona::batch::workbook {

// One stream of a compound document, read from the file when its bytes are
// asked for: memory holds where its pieces lie, never the stream.
class CompoundStream {
public:
    // How many bytes the stream holds (less than its entry states when the
    // file ends first).
    std::uint64_t size() const { return size_; }
    // Appends the stream's bytes from `at`, at most `count` of them (fewer
    // at its end), to `into`. Throws WorkbookError when the file cannot be
    // read any more.
    void read(std::uint64_t at, std::size_t count, std::string& into) const;

private:
    friend class CompoundFile;
    std::shared_ptr<const encode::RegularFileReader> file_;
    std::vector<std::uint64_t> pieces_;  // where each piece of the stream starts in the file, in order
    std::size_t pieceSize_ = 0;          // a sector, or a sector of the mini stream
    std::uint64_t size_ = 0;
};

// A compound document (the container of xls files and of encrypted xlsx
// files), read from its file a sector at a time: opening reads the header
// and the allocation tables, looking a stream up reads the directory, and
// the stream's bytes are read when asked for. Every sector chain is checked
// when it is first followed: one that loops, meets a sector twice or leaves
// the file makes the document damaged, as does an impossible header.
class CompoundFile {
public:
    // Throws WorkbookError: damaged, or why the file cannot be read.
    explicit CompoundFile(const std::filesystem::path& path);
    ~CompoundFile();

    // The stream of this name in the root storage, its letters in either
    // case; nothing when it is missing. Throws WorkbookError (damaged).
    std::optional<CompoundStream> stream(std::u16string_view name) const;

private:
    // Where a directory entry's chain starts, and the size it states.
    struct Entry {
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };
    std::size_t sectorSize() const { return std::size_t(1) << shift_; }
    std::size_t sectorCount() const;
    std::uint64_t offset(std::uint32_t sector) const;
    std::string sectorBytes(std::uint32_t sector) const;
    std::string bytesAt(std::uint64_t offset, std::size_t count) const;
    std::vector<std::uint64_t> chain(std::uint32_t start, std::uint64_t size, std::uint64_t& length) const;
    std::string chainBytes(std::uint32_t start, std::uint64_t size) const;
    std::optional<Entry> find(std::u16string_view name, Entry& root) const;
    CompoundStream miniStream(const Entry& root, std::uint32_t start, std::uint64_t size) const;

    std::shared_ptr<const encode::RegularFileReader> file_;
    std::string header_;
    unsigned shift_ = 9;
    std::vector<std::uint32_t> fat_;
};

}  // namespace tervona::batch::workbook
