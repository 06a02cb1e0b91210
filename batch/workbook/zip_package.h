#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct zip;

namespace tervona::batch::workbook {

// A zip file opened for reading the parts of an xlsx or ods package.
// Every part is inflated into memory with a ceiling, so a small file that
// inflates to gigabytes is refused instead of exhausting memory.
class ZipPackage {
public:
    // The ceiling for one inflated part: far above what a sheet of a
    // million rows needs, far below the memory of an office computer.
    static constexpr std::size_t kPartLimit = std::size_t(256) << 20;

    // Throws WorkbookError (damaged) when the file is no readable zip.
    explicit ZipPackage(const std::filesystem::path& path);

    bool has(const std::string& name) const;
    // The part's bytes, or nothing when the package has no such part.
    // Throws WorkbookError when the part is damaged or exceeds the ceiling.
    std::optional<std::string> read(const std::string& name, std::size_t limit = kPartLimit) const;

    // Reads a part piece by piece, for parts parsed as they inflate.
    class PartStream {
    public:
        // Appends the next piece to `buffer`; false when the part has ended.
        // Throws WorkbookError when the part is damaged or exceeds the ceiling.
        bool readMore(std::string& buffer);
        // The inflated size the package states for the part (0 when unknown).
        std::size_t statedSize() const { return statedSize_; }
        ~PartStream();
        PartStream(PartStream&& other) noexcept;
        PartStream(const PartStream&) = delete;
        PartStream& operator=(const PartStream&) = delete;
        PartStream& operator=(PartStream&&) = delete;

    private:
        friend class ZipPackage;
        PartStream(void* file, std::size_t limit, std::size_t statedSize)
            : file_(file), limit_(limit), statedSize_(statedSize) {}
        void* file_;
        std::size_t limit_;
        std::size_t statedSize_;
        std::size_t read_ = 0;
    };

    // The part as a stream, or nothing when the package has no such part.
    std::optional<PartStream> open(const std::string& name, std::size_t limit = kPartLimit) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> archive_;
};

}  // namespace tervona::batch::workbook
