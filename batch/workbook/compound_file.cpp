#include "batch/workbook/compound_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::size_t kEntrySize = 128;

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

// A sector chain read through an allocation table; every step is checked so
// a damaged or looping chain ends the read instead of running away.
class Container {
public:
    explicit Container(std::string_view file) : FFile(file) {
        FShift = Read16(file, 0x1E);
        if (FShift != 9 && FShift != 12) { FShift = 0; return; }
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < 109; ++i) fatSectors.push_back(Read32(file, 0x4C + 4 * i));
        std::uint32_t difat = Read32(file, 0x44);
        for (std::size_t guard = 0; difat < kEndOfChain - 4 && guard < SectorCount(); ++guard) {
            const std::size_t perSector = SectorSize() / 4 - 1;
            for (std::size_t i = 0; i < perSector; ++i) fatSectors.push_back(Read32(file, Offset(difat) + 4 * i));
            difat = Read32(file, Offset(difat) + 4 * perSector);
        }
        for (std::uint32_t sector : fatSectors) {
            if (sector >= SectorCount()) continue;
            for (std::size_t i = 0; i < SectorSize() / 4; ++i) FFat.push_back(Read32(file, Offset(sector) + 4 * i));
        }
    }

    bool Valid() const { return FShift != 0; }

    std::string Chain(std::uint32_t start, std::uint64_t size) const {
        std::string bytes;
        for (std::uint32_t sector = start; sector < FFat.size() && bytes.size() < size; sector = FFat[sector]) {
            if (bytes.size() > FFile.size()) return {};  // a loop
            bytes.append(FFile.substr(std::min(FFile.size(), Offset(sector)), SectorSize()));
        }
        if (bytes.size() > size) bytes.resize(size);
        return bytes;
    }

    std::string MiniChain(const std::string& miniStream, std::uint32_t start, std::uint64_t size) const {
        const std::string miniFat = Chain(Read32(FFile, 0x3C), std::uint64_t(Read32(FFile, 0x40)) * SectorSize());
        std::string bytes;
        const std::size_t entries = miniFat.size() / 4;
        for (std::uint32_t sector = start; sector < entries && bytes.size() < size; sector = Read32(miniFat, 4 * sector)) {
            if (bytes.size() > miniStream.size()) return {};
            bytes.append(std::string_view(miniStream).substr(std::min(miniStream.size(), std::size_t(sector) * 64), 64));
        }
        if (bytes.size() > size) bytes.resize(size);
        return bytes;
    }

    std::size_t SectorSize() const { return std::size_t(1) << FShift; }

private:
    std::size_t Offset(std::uint32_t sector) const { return (std::size_t(sector) + 1) << FShift; }
    std::size_t SectorCount() const { return FFile.size() >> FShift; }

    std::string_view FFile;
    unsigned FShift = 0;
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

std::optional<std::string> CompoundStream(std::string_view file, std::u16string_view name) {
    const Container container(file);
    if (!container.Valid()) return std::nullopt;
    const std::string directory = container.Chain(Read32(file, 0x30), file.size());
    if (directory.size() < kEntrySize) return std::nullopt;
    const std::string_view root = std::string_view(directory).substr(0, kEntrySize);
    const std::uint32_t cutoff = Read32(file, 0x38);
    for (std::size_t at = kEntrySize; at + kEntrySize <= directory.size(); at += kEntrySize) {
        const std::string_view entry = std::string_view(directory).substr(at, kEntrySize);
        if (entry[0x42] != 2 || !NameIs(entry, name)) continue;
        const std::uint64_t size = Read32(entry, 0x78);
        if (size >= cutoff) return container.Chain(Read32(entry, 0x74), size);
        const std::string miniStream = container.Chain(Read32(root, 0x74), Read32(root, 0x78));
        return container.MiniChain(miniStream, Read32(entry, 0x74), size);
    }
    return std::nullopt;
}

}  // namespace tervona::batch::workbook
