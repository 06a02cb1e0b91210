/*
 * Wraps a libzip archive so the parts of an xlsx or ods package can be read by name. open locates
 * a part, refuses encrypted or oversized ones, and hands out a PartStream that inflates the part a
 * megabyte at a time while counting bytes against the ceiling. read drains such a stream into one
 * string. Each PartStream owns its libzip file handle, so the package must outlive it.
 */
#include "batch/workbook/zip_package.h"

#include <zip.h>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
// zip_discard closes the archive without writing anything back to it.
void ZipPackage::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipPackage::ZipPackage(const std::filesystem::path& path) {
    int error = 0;
    // No strict consistency check: some generators write local headers that
    // differ slightly from the directory; a damaged part still fails its CRC.
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    // The libzip error code is dropped, so any failure to open is reported as damaged.
    if (!archive) throw WorkbookError(reason::kDamaged);
    archive_.reset(archive);
}

bool ZipPackage::has(const std::string& name) const {
    return zip_name_locate(archive_.get(), name.c_str(), 0) >= 0;
}

std::optional<ZipPackage::PartStream> ZipPackage::open(const std::string& name, std::size_t limit) const {
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0) throw WorkbookError(reason::kDamaged);
    // Encrypted parts get their own reason rather than failing later as damaged data.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw WorkbookError(reason::kPasswordProtected);
    // A part that says it is too large is refused before inflating anything;
    // one that lies about its size is stopped by the count in readMore.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) throw WorkbookError(reason::kTooLarge);
    zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
    if (!file) throw WorkbookError(reason::kDamaged);
    // statedSize is 0 when the directory gives no size.
    return PartStream(file, limit, (stat.valid & ZIP_STAT_SIZE) ? std::size_t(stat.size) : 0);
}

std::optional<std::string> ZipPackage::read(const std::string& name, std::size_t limit) const {
    std::optional<PartStream> stream = open(name, limit);
    if (!stream) return std::nullopt;
    std::string bytes;
    // Drains the stream; each piece is checked against the limit as it arrives.
    while (stream->readMore(bytes)) {}
    return bytes;
}

bool ZipPackage::PartStream::readMore(std::string& buffer) {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    const std::size_t before = buffer.size();
    // The buffer grows by a full piece for zip_fread to fill, then shrinks to what arrived, so no
    // unused tail stays behind, even when the read fails.
    buffer.resize(before + kPiece);
    const zip_int64_t got = zip_fread(static_cast<zip_file_t*>(file_), buffer.data() + before, kPiece);
    buffer.resize(before + std::size_t(got > 0 ? got : 0));
    if (got < 0) throw WorkbookError(reason::kDamaged);
    read_ += std::size_t(got);
    // The count is checked after the piece has landed, so the buffer can hold up to one piece over
    // the limit before this throws.
    if (read_ > limit_) throw WorkbookError(reason::kTooLarge);
    // Reading zero bytes means the part has ended.
    return got > 0;
}

ZipPackage::PartStream::PartStream(PartStream&& other) noexcept
    : file_(other.file_), limit_(other.limit_), statedSize_(other.statedSize_), read_(other.read_) {
    // The moved-from stream gives up the handle, so only one destructor closes it.
    other.file_ = nullptr;
}

ZipPackage::PartStream::~PartStream() {
    if (file_) zip_fclose(static_cast<zip_file_t*>(file_));
}

}  // namespace tervona::batch::workbook
