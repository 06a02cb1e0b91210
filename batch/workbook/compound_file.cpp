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

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return kEndOfChain;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void Damaged() { throw WorkbookError(reason::kDamaged); }

// Marks the sectors a chain passes; a sector met twice means the chain loops
// or two chains share a sector, and the container is damaged. Without this
// a looping chain of a small file would be followed until memory runs out.
class Visited {
public:
    explicit Visited(std::size_t count) : FSeen(count, false) {}
    void Visit(std::uint32_t sector) {
        if (sector >= FSeen.size() || FSeen[sector]) Damaged();
        FSeen[sector] = true;
    }

private:
    std::vector<bool> FSeen;
};

// The sector chains of a compound document, read through its allocation
// table. Every chain (the list of allocation sectors, the allocation table,
// the directory, each stream) must stay inside the file and visit each
// sector once; otherwise the file is damaged.
class Container {
public:
    explicit Container(std::string_view file) : FFile(file) {
        FShift = Read16(file, 0x1E);
        if (FShift != 9 && FShift != 12) Damaged();
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(Read32(file, 0x4C + 4 * i));
        Visited difatSectors(SectorCount());
        const std::size_t perSector = SectorSize() / 4 - 1;
        for (std::uint32_t difat = Read32(file, 0x44); difat != kEndOfChain && difat != kFreeSector;
             difat = Read32(file, Offset(difat) + 4 * perSector)) {
            difatSectors.Visit(difat);
            for (std::size_t i = 0; i < perSector; ++i) fatSectors.push_back(Read32(file, Offset(difat) + 4 * i));
        }
        Visited tableSectors(SectorCount());
        for (std::uint32_t sector : fatSectors) {
            if (sector == kFreeSector || sector == kEndOfChain) continue;
            tableSectors.Visit(sector);
            for (std::size_t i = 0; i < SectorSize() / 4; ++i) FFat.push_back(Read32(file, Offset(sector) + 4 * i));
        }
    }

    // The bytes of the chain from `start`, at most `size` of them.
    std::string Chain(std::uint32_t start, std::uint64_t size) const {
        std::string bytes;
        std::string_view view = ChainView(start, size, bytes);
        return view.data() == bytes.data() ? bytes : std::string(view);
    }

    // The same as a view into the file when the chain's sectors follow each
    // other (as writers lay out a stream), else copied into `copy`.
    std::string_view ChainView(std::uint32_t start, std::uint64_t size, std::string& copy) const {
        Visited visited(SectorCount());
        std::size_t length = 0;
        bool adjacent = true;
        // Some writers end a chain with a free mark instead of its end mark.
        for (std::uint32_t sector = start; sector != kEndOfChain && sector != kFreeSector && length < size;
             sector = FFat[sector]) {
            if (sector > kLastRegularSector || sector >= FFat.size()) Damaged();
            visited.Visit(sector);
            adjacent = adjacent && sector == start + length / SectorSize();
            length += FFile.substr(Offset(sector), SectorSize()).size();
        }
        length = std::size_t(std::min<std::uint64_t>(length, size));
        if (adjacent) return length == 0 ? std::string_view() : FFile.substr(Offset(start), length);
        copy.clear();
        for (std::uint32_t sector = start; copy.size() < length; sector = FFat[sector])
            copy.append(FFile.substr(Offset(sector), SectorSize()));
        copy.resize(length);
        return copy;
    }

    // The same for a small stream, kept in 64-byte sectors of the mini stream.
    std::string MiniChain(const std::string& miniStream, std::uint32_t start, std::uint64_t size) const {
        const std::string miniFat = Chain(Read32(FFile, 0x3C), std::uint64_t(Read32(FFile, 0x40)) * SectorSize());
        std::string bytes;
        const std::size_t sectors = miniStream.size() / kMiniSectorSize;
        Visited visited(sectors);
        for (std::uint32_t sector = start; sector != kEndOfChain && bytes.size() < size;
             sector = Read32(miniFat, 4 * std::size_t(sector))) {
            if (std::size_t(sector) >= std::min(sectors, miniFat.size() / 4)) Damaged();
            visited.Visit(sector);
            bytes.append(std::string_view(miniStream).substr(std::size_t(sector) * kMiniSectorSize, kMiniSectorSize));
        }
        if (bytes.size() > size) bytes.resize(size);
        return bytes;
    }

private:
    std::size_t SectorSize() const { return std::size_t(1) << FShift; }
    std::size_t Offset(std::uint32_t sector) const {
        if (sector >= SectorCount()) Damaged();
        return (std::size_t(sector) + 1) << FShift;
    }
    // Sectors after the header (a last sector cut short still counts).
    std::size_t SectorCount() const {
        return FFile.size() <= SectorSize() ? 0 : (FFile.size() - SectorSize() + SectorSize() - 1) >> FShift;
    }

    std::string_view FFile;
    unsigned FShift;
    std::vector<std::uint32_t> FFat;
};

bool NameIs(std::string_view entry, std::u16string_view name) {
    const std::size_t length = Read16(entry, 0x40);
    if (length != (name.size() + 1) * 2) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Read16(entry, 2 * i) != name[i]) return false;
    return true;
}

}  // namespace

std::optional<std::string_view> CompoundStream(std::string_view file, std::u16string_view name, std::string& copy) {
    const Container container(file);
    const std::string directory = container.Chain(Read32(file, 0x30), file.size());
    if (directory.size() < kEntrySize) return std::nullopt;
    const std::string_view root = std::string_view(directory).substr(0, kEntrySize);
    const std::uint32_t cutoff = Read32(file, 0x38);
    for (std::size_t at = kEntrySize; at + kEntrySize <= directory.size(); at += kEntrySize) {
        const std::string_view entry = std::string_view(directory).substr(at, kEntrySize);
        if (entry[0x42] != 2 || !NameIs(entry, name)) continue;
        const std::uint64_t size = Read32(entry, 0x78);
        if (size >= cutoff) return container.ChainView(Read32(entry, 0x74), size, copy);
        const std::string miniStream = container.Chain(Read32(root, 0x74), Read32(root, 0x78));
        copy = container.MiniChain(miniStream, Read32(entry, 0x74), size);
        return std::string_view(copy);
    }
    return std::nullopt;
}

}  // namespace tervona::batch::workbook
