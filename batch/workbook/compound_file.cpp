#include "batch/workbook/compound_file.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"
#include "batch/workbook/zip_package.h"
#include "encode/regular_file.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;

std::uint32_t read32(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return kEndOfChain;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t read16(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void damaged() { throw WorkbookError(reason::kDamaged); }

// Marks the sectors a chain passes; a sector met twice means the chain loops
// or two chains share a sector, and the container is damaged. Without this
// a looping chain of a small file would be followed until memory runs out.
class Visited {
public:
    explicit Visited(std::size_t count) : seen_(count, false) {}
    void visit(std::uint32_t sector) {
        if (sector >= seen_.size() || seen_[sector]) damaged();
        seen_[sector] = true;
    }

private:
    std::vector<bool> seen_;
};

char16_t upperCase(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// Names of a compound document are compared as their upper case ("WORKBOOK"
// and "Book" are the same names as "Workbook" and "BOOK"); the names looked
// up here are ASCII, so upper case is that of ASCII letters.
bool nameIs(std::string_view entry, std::u16string_view name) {
    const std::size_t length = read16(entry, 0x40);
    if (length != (name.size() + 1) * 2) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperCase(read16(entry, 2 * i)) != upperCase(name[i])) return false;
    return true;
}

// Bytes of the file from `offset`, fewer at its end.
std::size_t readFile(const encode::RegularFileReader& file, std::uint64_t offset, char* into, std::size_t count) {
    try {
        return file.readAt(std::size_t(offset), into, count);
    } catch (const encode::FileError& error) {
        throw WorkbookError(error.what());
    }
}

}  // namespace

void CompoundStream::read(std::uint64_t at, std::size_t count, std::string& into) const {
    if (at >= size_) return;
    count = std::size_t(std::min<std::uint64_t>(count, size_ - at));
    while (count > 0) {
        const std::size_t index = std::size_t(at / pieceSize_), within = std::size_t(at % pieceSize_);
        // Pieces that follow each other in the file (as writers lay a stream out) are read at once.
        std::size_t run = std::min(count, pieceSize_ - within);
        for (std::size_t next = index + 1;
             run < count && next < pieces_.size() && pieces_[next] == pieces_[next - 1] + pieceSize_; ++next)
            run = std::min(count, run + pieceSize_);
        const std::size_t before = into.size();
        into.resize(before + run);
        const std::size_t got = readFile(*file_, pieces_[index] + within, into.data() + before, run);
        into.resize(before + got);
        if (got < run) return;  // the file is shorter than when it was opened
        at += run;
        count -= run;
    }
}

CompoundFile::CompoundFile(const std::filesystem::path& path) {
    try {
        file_ = std::make_shared<const encode::RegularFileReader>(path.string(), ZipPackage::kPartLimit);
    } catch (const encode::FileError& error) {
        throw WorkbookError(error.what());
    }
    header_ = bytesAt(0, kHeaderSize);
    shift_ = read16(header_, 0x1E);
    if (header_.size() < kHeaderSize || (shift_ != 9 && shift_ != 12)) damaged();
    // The allocation table's sectors: 109 listed in the header, the rest in
    // a chain of list sectors, each ending with the next one's number.
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(read32(header_, 0x4C + 4 * i));
    Visited listSectors(sectorCount());
    const std::size_t perSector = sectorSize() / 4 - 1;
    for (std::uint32_t list = read32(header_, 0x44); list != kEndOfChain && list != kFreeSector;) {
        listSectors.visit(list);
        const std::string bytes = sectorBytes(list);
        for (std::size_t i = 0; i < perSector; ++i) fatSectors.push_back(read32(bytes, 4 * i));
        list = read32(bytes, 4 * perSector);
    }
    Visited tableSectors(sectorCount());
    for (std::uint32_t table : fatSectors) {
        if (table == kFreeSector || table == kEndOfChain) continue;
        tableSectors.visit(table);
        const std::string bytes = sectorBytes(table);
        for (std::size_t i = 0; i < sectorSize() / 4; ++i) fat_.push_back(read32(bytes, 4 * i));
    }
}

CompoundFile::~CompoundFile() = default;

// Sectors after the header (a last sector cut short still counts).
std::size_t CompoundFile::sectorCount() const {
    const std::size_t size = file_->size();
    return size <= sectorSize() ? 0 : (size - sectorSize() + sectorSize() - 1) >> shift_;
}

std::uint64_t CompoundFile::offset(std::uint32_t sector) const {
    if (sector >= sectorCount()) damaged();
    return (std::uint64_t(sector) + 1) << shift_;
}

std::string CompoundFile::sectorBytes(std::uint32_t sector) const { return bytesAt(offset(sector), sectorSize()); }

std::string CompoundFile::bytesAt(std::uint64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    bytes.resize(readFile(*file_, offset, bytes.data(), count));
    return bytes;
}

// Where the sectors of the chain from `start` lie, for at most `size` bytes;
// `length` tells how many bytes they hold (a last sector of the file cut
// short holds fewer).
std::vector<std::uint64_t> CompoundFile::chain(std::uint32_t start, std::uint64_t size, std::uint64_t& length) const {
    Visited visited(sectorCount());
    std::vector<std::uint64_t> pieces;
    length = 0;
    // Some writers end a chain with a free mark instead of its end mark.
    for (std::uint32_t sector = start; sector != kEndOfChain && sector != kFreeSector && length < size;
         sector = fat_[sector]) {
        if (sector > kLastRegularSector || sector >= fat_.size()) damaged();
        visited.visit(sector);
        pieces.push_back(offset(sector));
        length += std::min<std::uint64_t>(sectorSize(), file_->size() - pieces.back());
    }
    length = std::min(length, size);
    return pieces;
}

// The bytes of a chain, for the small tables read whole.
std::string CompoundFile::chainBytes(std::uint32_t start, std::uint64_t size) const {
    std::uint64_t length = 0;
    std::string bytes;
    for (const std::uint64_t piece : chain(start, size, length)) bytes += bytesAt(piece, sectorSize());
    bytes.resize(std::min<std::uint64_t>(bytes.size(), length));
    return bytes;
}

// The directory is read a sector at a time; its first entry is the root
// storage, which holds the mini stream.
std::optional<CompoundFile::Entry> CompoundFile::find(std::u16string_view name, Entry& root) const {
    std::uint64_t length = 0;
    bool first = true;
    for (const std::uint64_t piece : chain(read32(header_, 0x30), file_->size(), length)) {
        const std::string bytes = bytesAt(piece, sectorSize());
        for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
            const std::string_view entry = std::string_view(bytes).substr(at, kEntrySize);
            if (first) {
                root = {read32(entry, 0x74), read32(entry, 0x78)};
                first = false;
            } else if (entry[0x42] == 2 && nameIs(entry, name)) {
                return Entry{read32(entry, 0x74), read32(entry, 0x78)};
            }
        }
    }
    return std::nullopt;
}

std::optional<CompoundStream> CompoundFile::stream(std::u16string_view name) const {
    Entry root;
    const std::optional<Entry> entry = find(name, root);
    if (!entry) return std::nullopt;
    if (entry->size < read32(header_, 0x38)) return miniStream(root, entry->start, entry->size);
    CompoundStream stream;
    stream.file_ = file_;
    stream.pieceSize_ = sectorSize();
    stream.pieces_ = chain(entry->start, entry->size, stream.size_);
    return stream;
}

// A small stream lies in 64-byte sectors of the mini stream, which is the
// root storage's chain; the mini allocation table links them.
CompoundStream CompoundFile::miniStream(const Entry& root, std::uint32_t start, std::uint64_t size) const {
    const std::string miniFat = chainBytes(read32(header_, 0x3C), std::uint64_t(read32(header_, 0x40)) * sectorSize());
    std::uint64_t containerLength = 0;
    const std::vector<std::uint64_t> container = chain(root.start, root.size, containerLength);
    const std::size_t sectors = std::size_t(containerLength / kMiniSectorSize);
    Visited visited(sectors);
    CompoundStream stream;
    stream.file_ = file_;
    stream.pieceSize_ = kMiniSectorSize;
    for (std::uint32_t sector = start; sector != kEndOfChain && stream.size_ < size;
         sector = read32(miniFat, 4 * std::size_t(sector))) {
        if (std::size_t(sector) >= std::min(sectors, miniFat.size() / 4)) damaged();
        visited.visit(sector);
        const std::uint64_t at = std::uint64_t(sector) * kMiniSectorSize;
        stream.pieces_.push_back(container[std::size_t(at >> shift_)] + (at & (sectorSize() - 1)));
        stream.size_ += kMiniSectorSize;
    }
    stream.size_ = std::min(stream.size_, size);
    return stream;
}

}  // namespace tervona::batch::workbook
