#pragma once

#include <string>

#include "batch/workbook/zip_package.h"

namespace tervona::batch::workbook {

// Where the parts of an xlsx package are and what its workbook part says:
// the sheet the workbook view makes active (the one a spreadsheet opens
// at), its date system and its string and style parts.
struct XlsxParts {
    std::string sheet;          // part name of the active worksheet
    std::string sharedStrings;  // empty when the package has none
    std::string styles;         // empty when the package has none
    bool date1904 = false;
};

// Throws WorkbookError when the package is no spreadsheet workbook or its
// workbook part is damaged.
XlsxParts findXlsxParts(const ZipPackage& package);

// Bytes of a part, with a clear reason when a part the workbook names is missing.
std::string readNamedPart(const ZipPackage& package, const std::string& name, std::size_t limit);
ZipPackage::PartStream openNamedPart(const ZipPackage& package, const std::string& name,
                                     std::size_t limit = ZipPackage::kPartLimit);

}  // namespace tervona::batch::workbook
