/*
 * Builds the files that the workbook tests read from disk. writeZip packs (name, bytes) pairs into
 * a zip through libzip. xlsxParts makes the smallest set of parts for a one-sheet xlsx, ready to
 * hand to writeZip. ScratchFolder gives a test its own folder under the system temp directory, and
 * its operator/ names files inside it for writeFile. When the ScratchFolder object goes out of
 * scope, the folder is removed with everything in it.
 */
#include "tests/batch/workbook/test_workbooks.h"

#include <zip.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace tervona::batch::workbook {

void writeZip(const std::filesystem::path& path, const ZipEntries& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 tells libzip not to free the data, so each source points into the
        // caller's strings and holds no copy.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here
            // before the half-built archive is thrown away.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // The buffers must live until the archive is written here.
    if (zip_close(archive) != 0) {
        // A zip_close that fails leaves the archive open, so it must still be discarded to release
        // it.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Relationship ids are fixed: rId1 is the sheet, rId2 the shared strings and rId3 the styles. A
// relationship is written only when its part is, so the package never points at a part it lacks.
// workbookPr goes in as raw XML before the sheet list.
ZipEntries xlsxParts(const std::string& sheetData, const std::string& sharedStrings, const std::string& styles,
                     const std::string& workbookPr) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string workbookRels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"" + relType + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!sharedStrings.empty())
        workbookRels += "<Relationship Id=\"rId2\" Type=\"" + relType + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!styles.empty()) workbookRels += "<Relationship Id=\"rId3\" Type=\"" + relType + "styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";
    ZipEntries entries = {
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + relType + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns + ">" + workbookPr +
                            "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    if (!sharedStrings.empty()) entries.push_back({"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedStrings + "</sst>"});
    if (!styles.empty()) entries.push_back({"xl/styles.xml", "<styleSheet " + ns + ">" + styles + "</styleSheet>"});
    return entries;
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("tervona-workbook-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tervona::batch::workbook
