#include "batch/workbook/zip_package.h"

#include <zip.h>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

void ZipPackage::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipPackage::ZipPackage(const std::filesystem::path& path) {
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) throw WorkbookError(reason::kDamaged);
    FArchive.reset(archive);
}

bool ZipPackage::Has(const std::string& name) const {
    return zip_name_locate(FArchive.get(), name.c_str(), 0) >= 0;
}

std::optional<std::string> ZipPackage::Read(const std::string& name, std::size_t limit) const {
    const zip_int64_t index = zip_name_locate(FArchive.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive.get(), index, 0, &stat) != 0) throw WorkbookError(reason::kDamaged);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw WorkbookError(reason::kPasswordProtected);
    // A part that says it is too large is refused before inflating anything.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) throw WorkbookError(reason::kTooLarge);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(FArchive.get(), index, 0));
    if (!file) throw WorkbookError(reason::kDamaged);
    // The stored size is only a hint: the ceiling is held on what is inflated.
    std::string bytes;
    if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(stat.size);
    char block[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), block, sizeof block);
        if (got < 0) throw WorkbookError(reason::kDamaged);
        if (got == 0) break;
        if (bytes.size() + std::size_t(got) > limit) throw WorkbookError(reason::kTooLarge);
        bytes.append(block, std::size_t(got));
    }
    return bytes;
}

}  // namespace tervona::batch::workbook
