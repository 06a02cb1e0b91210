#include "batch/workbook/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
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

// The sector chains of a compound document, read through its allocation
// table. Every chain (the list of allocation sectors, the allocation table,
// the directory, each stream) must stay inside the file and visit each
// sector once; otherwise the file is damaged.
class Container {
public:
    explicit Container(std::string_view file) : file_(file) {
        shift_ = read16(file, 0x1E);
        if (shift_ != 9 && shift_ != 12) damaged();
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(read32(file, 0x4C + 4 * i));
        Visited difatSectors(sectorCount());
        const std::size_t perSector = sectorSize() / 4 - 1;
        for (std::uint32_t difat = read32(file, 0x44); difat != kEndOfChain && difat != kFreeSector;
             difat = read32(file, offset(difat) + 4 * perSector)) {
            difatSectors.visit(difat);
            for (std::size_t i = 0; i < perSector; ++i) fatSectors.push_back(read32(file, offset(difat) + 4 * i));
        }
        Visited tableSectors(sectorCount());
        for (std::uint32_t sector : fatSectors) {
            if (sector == kFreeSector || sector == kEndOfChain) continue;
            tableSectors.visit(sector);
            for (std::size_t i = 0; i < sectorSize() / 4; ++i) fat_.push_back(read32(file, offset(sector) + 4 * i));
        }
    }

    // The bytes of the chain from `start`, at most `size` of them.
    std::string chain(std::uint32_t start, std::uint64_t size) const {
        std::string bytes;
        std::string_view view = chainView(start, size, bytes);
        return view.data() == bytes.data() ? bytes : std::string(view);
    }

    // The same as a view into the file when the chain's sectors follow each
    // other (as writers lay out a stream), else copied into `copy`.
    std::string_view chainView(std::uint32_t start, std::uint64_t size, std::string& copy) const {
        Visited visited(sectorCount());
        std::size_t length = 0;
        bool adjacent = true;
        // Some writers end a chain with a free mark instead of its end mark.
        for (std::uint32_t sector = start; sector != kEndOfChain && sector != kFreeSector && length < size;
             sector = fat_[sector]) {
            if (sector > kLastRegularSector || sector >= fat_.size()) damaged();
            visited.visit(sector);
            adjacent = adjacent && sector == start + length / sectorSize();
            length += file_.substr(offset(sector), sectorSize()).size();
        }
        length = std::size_t(std::min<std::uint64_t>(length, size));
        if (adjacent) return length == 0 ? std::string_view() : file_.substr(offset(start), length);
        copy.clear();
        for (std::uint32_t sector = start; copy.size() < length; sector = fat_[sector])
            copy.append(file_.substr(offset(sector), sectorSize()));
        copy.resize(length);
        return copy;
    }

    // The same for a small stream, kept in 64-byte sectors of the mini stream.
    std::string miniChain(const std::string& miniStream, std::uint32_t start, std::uint64_t size) const {
        const std::string miniFat = chain(read32(file_, 0x3C), std::uint64_t(read32(file_, 0x40)) * sectorSize());
        std::string bytes;
        const std::size_t sectors = miniStream.size() / kMiniSectorSize;
        Visited visited(sectors);
        for (std::uint32_t sector = start; sector != kEndOfChain && bytes.size() < size;
             sector = read32(miniFat, 4 * std::size_t(sector))) {
            if (std::size_t(sector) >= std::min(sectors, miniFat.size() / 4)) damaged();
            visited.visit(sector);
            bytes.append(std::string_view(miniStream).substr(std::size_t(sector) * kMiniSectorSize, kMiniSectorSize));
        }
        if (bytes.size() > size) bytes.resize(size);
        return bytes;
    }

private:
    std::size_t sectorSize() const { return std::size_t(1) << shift_; }
    std::size_t offset(std::uint32_t sector) const {
        if (sector >= sectorCount()) damaged();
        return (std::size_t(sector) + 1) << shift_;
    }
    // Sectors after the header (a last sector cut short still counts).
    std::size_t sectorCount() const {
        return file_.size() <= sectorSize() ? 0 : (file_.size() - sectorSize() + sectorSize() - 1) >> shift_;
    }

    std::string_view file_;
    unsigned shift_;
    std::vector<std::uint32_t> fat_;
};

bool nameIs(std::string_view entry, std::u16string_view name) {
    const std::size_t length = read16(entry, 0x40);
    if (length != (name.size() + 1) * 2) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (read16(entry, 2 * i) != name[i]) return false;
    return true;
}

}  // namespace

std::optional<std::string_view> compoundStream(std::string_view file, std::u16string_view name, std::string& copy) {
    const Container container(file);
    const std::string directory = container.chain(read32(file, 0x30), file.size());
    if (directory.size() < kEntrySize) return std::nullopt;
    const std::string_view root = std::string_view(directory).substr(0, kEntrySize);
    const std::uint32_t cutoff = read32(file, 0x38);
    for (std::size_t at = kEntrySize; at + kEntrySize <= directory.size(); at += kEntrySize) {
        const std::string_view entry = std::string_view(directory).substr(at, kEntrySize);
        if (entry[0x42] != 2 || !nameIs(entry, name)) continue;
        const std::uint64_t size = read32(entry, 0x78);
        if (size >= cutoff) return container.chainView(read32(entry, 0x74), size, copy);
        const std::string miniStream = container.chain(read32(root, 0x74), read32(root, 0x78));
        copy = container.miniChain(miniStream, read32(entry, 0x74), size);
        return std::string_view(copy);
    }
    return std::nullopt;
}

}  // namespace tervona::batch::workbook
