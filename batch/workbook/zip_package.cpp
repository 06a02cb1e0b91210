#include "batch/workbook/zip_package.h"

#include <zip.h>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
void ZipPackage::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipPackage::ZipPackage(const std::filesystem::path& path) {
    int error = 0;
    // No strict consistency check: some generators write local headers that
    // differ slightly from the directory; a damaged part still fails its CRC.
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) throw WorkbookError(reason::kDamaged);
    FArchive.reset(archive);
}

bool ZipPackage::Has(const std::string& name) const {
    return zip_name_locate(FArchive.get(), name.c_str(), 0) >= 0;
}

std::optional<ZipPackage::PartStream> ZipPackage::Open(const std::string& name, std::size_t limit) const {
    const zip_int64_t index = zip_name_locate(FArchive.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive.get(), index, 0, &stat) != 0) throw WorkbookError(reason::kDamaged);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw WorkbookError(reason::kPasswordProtected);
    // A part that says it is too large is refused before inflating anything;
    // one that lies about its size is stopped by the count in ReadMore.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) throw WorkbookError(reason::kTooLarge);
    zip_file_t* file = zip_fopen_index(FArchive.get(), index, 0);
    if (!file) throw WorkbookError(reason::kDamaged);
    return PartStream(file, limit, (stat.valid & ZIP_STAT_SIZE) ? std::size_t(stat.size) : 0);
}

std::optional<std::string> ZipPackage::Read(const std::string& name, std::size_t limit) const {
    std::optional<PartStream> stream = Open(name, limit);
    if (!stream) return std::nullopt;
    std::string bytes;
    while (stream->ReadMore(bytes)) {}
    return bytes;
}

bool ZipPackage::PartStream::ReadMore(std::string& buffer) {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    const std::size_t before = buffer.size();
    buffer.resize(before + kPiece);
    const zip_int64_t got = zip_fread(static_cast<zip_file_t*>(FFile), buffer.data() + before, kPiece);
    buffer.resize(before + std::size_t(got > 0 ? got : 0));
    if (got < 0) throw WorkbookError(reason::kDamaged);
    FRead += std::size_t(got);
    if (FRead > FLimit) throw WorkbookError(reason::kTooLarge);
    return got > 0;
}

ZipPackage::PartStream::PartStream(PartStream&& other) noexcept
    : FFile(other.FFile), FLimit(other.FLimit), FStatedSize(other.FStatedSize), FRead(other.FRead) {
    other.FFile = nullptr;
}

ZipPackage::PartStream::~PartStream() {
    if (FFile) zip_fclose(static_cast<zip_file_t*>(FFile));
}

}  // namespace tervona::batch::workbook
